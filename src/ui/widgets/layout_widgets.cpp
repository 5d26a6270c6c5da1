/*
 * Widgets that derive a size, an anchor or a position from a rectangle. SubContentSizeFitter is
 * called by the layout, one axis at a time. The followers do their work in ForceUpdate, which
 * RectFollower calls on enabling, starting and rectangle, parent or animation changes, so it has
 * to give the same result when repeated.
 */
#include "ui/widgets/layout_widgets.h"

#include "engine/canvas/layout_groups.h"
#include "engine/canvas/ui_text.h"

namespace tarnex {

TARNEX_REGISTER(SubContentSizeFitter);

void SubContentSizeFitter::Describe(Type<SubContentSizeFitter>& type) {
    type.Field<&SubContentSizeFitter::horizontalFit>("horizontalFit")
        .Field<&SubContentSizeFitter::verticalFit>("verticalFit")
        .Field<&SubContentSizeFitter::target>("target")
        .Field<&SubContentSizeFitter::padding>("padding");
}

void SubContentSizeFitter::Fit(int axis, FitMode mode) const {
    if (mode == FitMode::Unconstrained) return;
    const LayoutSize size = Layout::Measure(*target, axis);
    // The size measured is the target's, but the one driven is this object's own. A preferred
    // width of 100 with a padding of 20 gives 120.
    GetRect().DriveSize(axis, (mode == FitMode::MinSize ? size.min : size.preferred) + padding[axis]);
}

TARNEX_REGISTER(RectFollower);

void RectFollower::Describe(Type<RectFollower>& type) { type.Method<&RectFollower::ForceUpdate>("ForceUpdate"); }

TARNEX_REGISTER(VerticalAnchorGroup);

void VerticalAnchorGroup::ForceUpdate() {
    // A float, so that the divisions below keep their fractions. Without children the loop does
    // not run and zero is never a divisor.
    const auto count = static_cast<float>(GetObject().ChildCount());
    float band = 0;
    for (const Ref<Object>& child : GetObject().CopyOfChildren()) {
        const Ref<UiRect> rect = UiRect::Of(*child);
        rect->SetAnchorMax({1, 1 - band / count});
        // The increment makes this the band's lower edge, so it must follow the upper one. The
        // second of four children spans 0.75 down to 0.5.
        rect->SetAnchorMin({0, 1 - ++band / count});
        rect->SetAnchoredPosition({});
        // With no offset and no extra size, the child fills exactly the space between its anchors.
        rect->SetSizeDelta({});
    }
}

TARNEX_REGISTER(VerticalTextFit);

void VerticalTextFit::Describe(Type<VerticalTextFit>& type) {
    type.Field<&VerticalTextFit::ratio>("ratio").Field<&VerticalTextFit::scaleAxis>("scaleAxis");
}

void VerticalTextFit::SetRatio(float value) {
    ratio = value;
    ForceUpdate();
}

void VerticalTextFit::ForceUpdate() {
    const int size = RoundToInt((scaleAxis == ScaleAxis::Vertical ? GetRect().Height() : GetRect().Width()) * ratio);
    // Rebuilding the parent can change this rectangle and lead back here. Stopping at an unchanged
    // size ends that circle and saves needless rebuilds.
    if (std::exchange(previousSize, size) == size) return;
    GetComponent<UiText>()->SetFontSize(static_cast<float>(size));
    if (const Ref<Object> parent = GetObject().Parent()) Layout::RebuildNow(*parent);
}

TARNEX_REGISTER(GridScaler);

void GridScaler::Describe(Type<GridScaler>& type) {
    type.Field<&GridScaler::aspect>("aspect")
        .Field<&GridScaler::spacing>("spacing")
        .Field<&GridScaler::paddingRatio>("paddingRatio")
        .Field<&GridScaler::extraPadding>("extraPadding")
        .Field<&GridScaler::columnCount>("columnCount");
}

void GridScaler::ForceUpdate() {
    const float width = GetRect().Width();
    const float gap = width * spacing;
    const Vec2 margin = paddingRatio * gap;
    const auto columns = static_cast<float>(columnCount);
    // A width of 1000 with a gap of 20, margins of 20 and 4 columns leaves 900, so each cell is
    // 225 wide. The column count is a divisor and must not be zero.
    const float cellWidth = (width - 2 * margin.x - gap * (columns - 1)) / columns;

    const Ref<GridLayout> grid = GetComponent<GridLayout>();
    if (grid->FixedColumns() != columnCount) grid->SetFixedColumns(columnCount);
    grid->SetCellSize({cellWidth, aspect * cellWidth});
    grid->SetSpacing({gap, gap});
    grid->SetPadding({Round(margin.x + extraPadding.left), Round(margin.y + extraPadding.bottom),
                      Round(margin.x + extraPadding.right), Round(margin.y + extraPadding.top)});
}

TARNEX_REGISTER(RatioMove);

void RatioMove::Describe(Type<RatioMove>& type) {
    type.Field<&RatioMove::targetOverride>("targetOverride")
        .Field<&RatioMove::ratioOffset>("ratioOffset")
        .Property<&RatioMove::RatioOffset, &RatioMove::SetRatioOffset>("RatioOffset");
}

void RatioMove::OnStart() {
    ForceUpdate();
    // The rectangle's size may not be settled yet at the start, so the position is worked out
    // again one frame later.
    StartSequence(UpdateAfterLayout());
}

Sequence RatioMove::UpdateAfterLayout() {
    co_await NextFrame();
    ForceUpdate();
}

void RatioMove::SetRatioOffset(Vec2 value) {
    ratioOffset = value;
    ForceUpdate();
}

void RatioMove::ForceUpdate() {
    // In a rectangle of 200 by 100, an offset of (0.5, -1) becomes the position (100, -100).
    GetRect().SetAnchoredPosition((targetOverride ? *targetOverride : GetRect()).Size() * ratioOffset);
}

Tween RatioMove::DOMove(Vec2 newOffset, float duration) {
    // Two tweens running at once would both write the offset, so the earlier one is stopped first.
    DOKill();
    return tweener = Tweens::To(
               this, [this] { return ratioOffset; }, [this](Vec2 value) { SetRatioOffset(value); }, newOffset,
               duration);
}

TARNEX_REGISTER(RectOffsetSetter);

void RectOffsetSetter::Describe(Type<RectOffsetSetter>& type) { type.Method<&RectOffsetSetter::SetRect>("SetRect"); }

void RectOffsetSetter::SetRect(float left, float top, float right, float bottom) {
    const Ref<UiRect> rect = UiRect::Of(GetObject());
    // The minimum corner is the lower left and the maximum the upper right, hence the pairing of
    // the arguments.
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({right, top});
}

}  // namespace tarnex
