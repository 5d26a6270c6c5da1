/*
 * Queues the roots of changed layouts and rebuilds them in rounds. MarkDirty finds the root, Flush
 * empties the queue, and RebuildNow sends a horizontal and then a vertical pass down the tree.
 * Sizes come from Measure, where a group outranks other sources and a LayoutElement can amend the
 * result. One flag guards against rebuilds within rebuilds.
 */
#include "engine/canvas/layout.h"

#include <algorithm>

#include "engine/canvas/enabled_components.h"
#include "engine/canvas/layout_groups.h"

namespace tarnex {
namespace {

/// A rebuild that resizes something marks it again, until nothing moves. What is left then waits for the next frame.
constexpr int kMostLayoutRounds = 8;

std::vector<Ref<Object>> dirtyLayouts;
std::uint64_t layoutRebuilds = 0;
bool rebuildingLayout = false;

void ApplyLayout(const Object& object, int axis) {
    // An object gets its own size before it places its children.
    for (const bool groups : {false, true}) {
        ForEachEnabled<LayoutController>(object, [&](LayoutController& controller) {
            if ((dynamic_cast<LayoutGroup*>(&controller) != nullptr) != groups) return;
            try {
                axis == kHorizontal ? controller.SetLayoutHorizontal() : controller.SetLayoutVertical();
            } catch (...) {
                LogCurrentException(object.Path());
            }
        });
    }
    // Children follow their parent, so they work with the size it has just given them. An inactive
    // child is skipped with all below it.
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (object.Children()[i]->ActiveSelf()) ApplyLayout(*object.Children()[i], axis);
    }
}

}  // namespace

TARNEX_REGISTER(LayoutElement);
TARNEX_REGISTER(SizeFitter);

void Layout::MarkDirty(Object& object) {
    Ref<Object> root = object;
    while (root && root->Parent() && FindEnabled<LayoutController>(*root->Parent())) root = root->Parent();
    // The climb stops at the first parent without an enabled controller. With groups A over B over
    // a plain label, a change to the label queues A; with a plain object between A and B, it
    // queues B.
    if (!root || !root->ActiveInHierarchy() || !FindEnabled<LayoutController>(*root)) return;
    if (std::ranges::find(dirtyLayouts, root) == dirtyLayouts.end()) dirtyLayouts.push_back(root);
}

void Layout::RebuildNow(Object& object) {
    // A call from inside a rebuild is only queued, and a later round of Flush picks it up.
    if (rebuildingLayout) return MarkDirty(object);
    rebuildingLayout = true;
    ++layoutRebuilds;
    // All widths are settled before the first height, so a height can depend on a width, as that
    // of wrapped text does.
    ApplyLayout(object, kHorizontal);
    ApplyLayout(object, kVertical);
    rebuildingLayout = false;
}

void Layout::Flush() {
    if (rebuildingLayout) return;
    static std::vector<Ref<Object>> batch;
    for (int round = 0; round < kMostLayoutRounds && !dirtyLayouts.empty(); ++round) {
        // Marks made during the round land in the emptied queue and not in the vector being
        // walked. The guard above keeps a nested Flush away from the static batch.
        batch.swap(dirtyLayouts);
        for (const Ref<Object>& root : batch) {
            if (root && root->ActiveInHierarchy()) RebuildNow(*root);
        }
        batch.clear();
    }
}

std::uint64_t Layout::RebuildCount() { return layoutRebuilds; }

LayoutSize Layout::Measure(const UiRect& rect, int axis) {
    LayoutSize size;
    if (const LayoutGroup* group = FindEnabled<LayoutGroup>(rect.GetObject())) {
        size = group->Measure(axis);
    } else {
        ForEachEnabled<LayoutSource>(rect.GetObject(), [&](const LayoutSource& source) {
            const LayoutSize asked = source.Measure(axis);
            // The source with the largest preferred size wins with its whole answer, minimum
            // included; on a tie the later one does.
            if (asked.preferred >= size.preferred) size = asked;
        });
    }
    const LayoutElement* element = FindEnabled<LayoutElement>(rect.GetObject());
    return element ? element->Amend(size, axis) : size;
}

LayoutSize Layout::MeasureChild(const UiRect& rect, int axis) {
    const float own = rect.OwnSize()[axis];
    // A positive size of its own stands in for measuring the contents, as both minimum and
    // preferred size.
    if (own <= 0) return Measure(rect, axis);
    const LayoutElement* element = FindEnabled<LayoutElement>(rect.GetObject());
    return element ? element->Amend({own, own}, axis) : LayoutSize{own, own};
}

void LayoutComponent::OnEnable() {
    UiRect::Of(GetObject());
    MarkDirty();
}

void LayoutComponent::OnDisable() { MarkDirty(); }

void LayoutElement::Describe(Type<LayoutElement>& type) {
    type.Field<&LayoutElement::min>("min")
        .Field<&LayoutElement::preferred>("preferred")
        .Field<&LayoutElement::max>("max")
        .Field<&LayoutElement::flexible>("flexible")
        .Field<&LayoutElement::ignore>("ignore");
}

LayoutSize LayoutElement::Amend(LayoutSize size, int axis) const {
    // A negative setting means unset. The minimum is applied last and beats the maximum: preferred
    // 100, max 80 and min 90 give 90. With no minimum set, the measured one is lowered to the
    // preferred size if it is larger.
    if (preferred[axis] >= 0) size.preferred = preferred[axis];
    if (max[axis] >= 0) size.preferred = std::min(size.preferred, max[axis]);
    size.min = min[axis] >= 0 ? min[axis] : std::min(size.min, size.preferred);
    size.preferred = std::max(size.preferred, size.min);
    if (flexible[axis] >= 0) size.flexible = flexible[axis];
    return size;
}

void SizeFitter::Describe(Type<SizeFitter>& type) {
    type.Field<&SizeFitter::width>("width").Field<&SizeFitter::height>("height");
}

void SizeFitter::SetLayoutHorizontal() {
    if (width) Fit(kHorizontal);
}

void SizeFitter::SetLayoutVertical() {
    if (height) Fit(kVertical);
}

void SizeFitter::Fit(int axis) const {
    // A group above has the last word on its children's sizes.
    if (!LayoutGroup::Places(GetRect())) GetRect().DriveSize(axis, Layout::Measure(GetRect(), axis).preferred);
}

}  // namespace tarnex
