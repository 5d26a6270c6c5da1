/*
 * Places the children of an object in a line or a grid, and works out the size that the group
 * itself asks for. Both kinds start from `Items`, get lengths from the children or from cell
 * counts, and hand each child its place through `DrivePlace`. Widths have to be settled first,
 * since a grid with nothing fixed counts its columns from its current width. `Room` and `StartFor`
 * bring padding and alignment into both.
 */
#include "engine/canvas/layout_groups.h"

#include <algorithm>

#include "engine/canvas/enabled_components.h"

namespace tarnex {

TARNEX_REGISTER(LayoutGroup);
TARNEX_REGISTER(LineLayout);
TARNEX_REGISTER(HorizontalLayout);
TARNEX_REGISTER(VerticalLayout);
TARNEX_REGISTER(GridLayout);

void LayoutGroup::Describe(Type<LayoutGroup>& type) {
    type.Field<&LayoutGroup::padding>("padding").Field<&LayoutGroup::align>("align");
}

bool LayoutGroup::Places(const UiRect& rect) {
    const Object& object = rect.GetObject();
    const LayoutElement* element = FindEnabled<LayoutElement>(object);
    return object.ActiveSelf() && object.Parent() && FindEnabled<LayoutGroup>(*object.Parent()) &&
           !(element && element->Ignored());
}

std::vector<Ref<UiRect>> LayoutGroup::Items() const {
    std::vector<Ref<UiRect>> items;
    for (const Object* child : GetObject().Children()) {
        const Ref<UiRect> rect = child->GetComponent<UiRect>();
        if (rect && Places(*rect)) items.push_back(rect);
    }
    return items;
}

float LayoutGroup::Room(int axis) const { return GetRect().Size()[axis] - padding.Sum()[axis]; }

// Spare room turns negative when the content is too long, so centred content then overflows on
// both sides. The vertical fraction counts upwards, hence the flip to get a distance from the top.
float LayoutGroup::StartFor(int axis, float length) const {
    const Vec2 place = AlignFractions(align);
    const float spare = Room(axis) - length;
    return axis == kHorizontal ? padding.left + spare * place.x : padding.top + spare * (1 - place.y);
}

void LineLayout::Describe(Type<LineLayout>& type) {
    type.Field<&LineLayout::spacing>("spacing")
        .Field<&LineLayout::stretch>("stretch")
        .Field<&LineLayout::equal>("equal")
        .Property<&LineLayout::Spacing, &LineLayout::SetSpacing>("Spacing");
}

LayoutSize LineLayout::Measure(int axis) const {
    const std::vector<Ref<UiRect>> items = Items();
    LayoutSize sum;
    LayoutSize largest;
    for (const Ref<UiRect>& item : items) {
        const LayoutSize size = Layout::MeasureChild(*item, axis);
        sum = {sum.min + size.min, sum.preferred + size.preferred};
        largest = {std::max(largest.min, size.min), std::max(largest.preferred, size.preferred)};
    }
    const auto count = static_cast<float>(items.size());
    // Equal shares must each hold the largest child: preferred lengths of 30 and 50 ask for 100.
    if (equal) sum = {0, largest.preferred * count};

    const LayoutSize& inner = axis == lineAxis ? sum : largest;
    const float around = Padding().Sum()[axis] + (axis == lineAxis ? spacing * std::max(count - 1, 0.0f) : 0);
    return {inner.min + around, inner.preferred + around};
}

void LineLayout::Arrange(int axis) { axis == lineAxis ? ArrangeAlong() : ArrangeAcross(axis); }

void LineLayout::ArrangeAlong() {
    const std::vector<Ref<UiRect>> items = Items();
    std::vector<LayoutSize> sizes;
    LayoutSize total;
    for (const Ref<UiRect>& item : items) {
        const LayoutSize& size =
            sizes.emplace_back(equal ? LayoutSize{.flexible = 1} : Layout::MeasureChild(*item, lineAxis));
        total = {total.min + size.min, total.preferred + size.preferred, total.flexible + size.flexible};
    }
    const float gaps = spacing * (static_cast<float>(items.size()) - 1);
    const float room = Room(lineAxis) - gaps;
    // Short of room, all give up the same part of what they could do without. Spare room goes to the flexible ones.
    const float granted = InverseLerp(total.min, total.preferred, room);
    const float share = DivideOrZero(std::max(room - total.preferred, 0.0f), total.flexible);
    // With minimums of 20 and 40, preferred lengths of 100 and 60, and a room of 110, `granted` is
    // 0.5 and the lengths are 60 and 50. In a room of 200 both get what they prefer, and 40 is
    // left for the flexible shares.
    const auto lengthOf = [&](const LayoutSize& size) {
        return Lerp(size.min, size.preferred, granted) + share * size.flexible;
    };

    // `lengthOf` is linear, so applied to the totals it gives the sum of the children's lengths.
    float start = StartFor(lineAxis, lengthOf(total) + gaps);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->DrivePlace(lineAxis, start, lengthOf(sizes[i]));
        start += lengthOf(sizes[i]) + spacing;
    }
}

void LineLayout::ArrangeAcross(int axis) {
    const float room = std::max(Room(axis), 0.0f);
    for (const Ref<UiRect>& item : Items()) {
        const LayoutSize size = Layout::MeasureChild(*item, axis);
        // A minimum of 20 and a preferred length of 80 give 50 in a room of 50, 80 in 200, and 20
        // in 10, which overflows.
        const float length = stretch || size.flexible > 0 ? room : Clamp(room, size.min, size.preferred);
        item->DrivePlace(axis, StartFor(axis, length), length);
    }
}

void GridLayout::Describe(Type<GridLayout>& type) {
    type.Field<&GridLayout::cellSize>("cellSize")
        .Field<&GridLayout::spacing>("spacing")
        .Field<&GridLayout::columns>("columns")
        .Field<&GridLayout::rows>("rows");
}

void GridLayout::SetFixedColumns(int count) {
    // `CellCounts` looks at the rows first, so a leftover row count would override the columns.
    Change(columns, count);
    Change(rows, 0);
}

void GridLayout::SetFixedRows(int count) {
    Change(rows, count);
    Change(columns, 0);
}

std::array<int, 2> GridLayout::CellCounts(int items) const {
    const auto linesOf = [&](int perLine) { return (items + perLine - 1) / perLine; };
    if (rows > 0) return {linesOf(rows), rows};
    constexpr float kSlack = 0.01f;
    // Each cell is counted with a gap, so the room gets one more gap too: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The slack keeps a rounding error from costing a
    // column.
    const int fitting = FloorToInt(DivideOrZero(Room(kHorizontal) + spacing.x + kSlack, cellSize.x + spacing.x));
    // At least 1, even without items, because `linesOf` and `Arrange` divide by it.
    const int across = columns > 0 ? columns : std::max(std::min(fitting, items), 1);
    return {across, linesOf(across)};
}

float GridLayout::Length(int axis, int cells) const {
    return cells > 0 ? static_cast<float>(cells) * (cellSize[axis] + spacing[axis]) - spacing[axis] : 0;
}

LayoutSize GridLayout::Measure(int axis) const {
    const int items = static_cast<int>(Items().size());
    const float around = Padding().Sum()[axis];
    // The width asked for must not depend on the current width, so it ranges from one column to
    // all items in one row.
    if (axis == kHorizontal && columns <= 0 && rows <= 0)
        return {Length(axis, 1) + around, Length(axis, items) + around};
    const float length = Length(axis, CellCounts(items)[axis]) + around;
    return {length, length};
}

void GridLayout::Arrange(int axis) {
    const std::vector<Ref<UiRect>> items = Items();
    const std::array<int, 2> counts = CellCounts(static_cast<int>(items.size()));
    const int fillAxis = rows > 0 ? kVertical : kHorizontal;
    const float start = StartFor(axis, Length(axis, counts[axis]));
    for (int i = 0; i < std::ssize(items); ++i) {
        // Counting from 0, item 5 lands in column 2 of row 1 with three fixed columns, and in
        // column 1 of row 2 with three fixed rows.
        const int cell = axis == fillAxis ? i % counts[fillAxis] : i / counts[fillAxis];
        items[i]->DrivePlace(axis, start + static_cast<float>(cell) * (cellSize[axis] + spacing[axis]), cellSize[axis]);
    }
}

}  // namespace tarnex
