#pragma once

#include <vector>

#include "engine/canvas/layout.h"
#include "engine/text/align.h"

namespace tarnex {

/// Places the active children that have a rectangle.
class LayoutGroup : public LayoutComponent, public LayoutSource, public LayoutController {
public:
    static void Describe(Type<LayoutGroup>& type);

    /// Whether a group places this rectangle.
    [[nodiscard]] static bool Places(const UiRect& rect);

    [[nodiscard]] const Edges& Padding() const { return padding; }
    void SetPadding(const Edges& value) { Change(padding, value); }
    [[nodiscard]] Align Alignment() const { return align; }
    void SetAlignment(Align value) { Change(align, value); }

    void SetLayoutHorizontal() override { Arrange(kHorizontal); }
    void SetLayoutVertical() override { Arrange(kVertical); }

protected:
    explicit LayoutGroup(Align align) : align(align) {}

    void OnChildrenChanged() override { MarkDirty(); }
    virtual void Arrange(int axis) = 0;

    [[nodiscard]] std::vector<Ref<UiRect>> Items() const;
    /// The length inside the padding.
    [[nodiscard]] float Room(int axis) const;
    /// Where something of this length starts when aligned, counted from the left or the top.
    [[nodiscard]] float StartFor(int axis, float length) const;

private:
    Edges padding;
    Align align;
};

/// Children in one line. Each keeps its own size, or where that is 0 gets what its content prefers.
class LineLayout : public LayoutGroup {
public:
    static void Describe(Type<LineLayout>& type);

    [[nodiscard]] float Spacing() const { return spacing; }
    void SetSpacing(float value) { Change(spacing, value); }

    [[nodiscard]] LayoutSize Measure(int axis) const override;

protected:
    explicit LineLayout(int lineAxis) : LayoutGroup(Align::Center), lineAxis(lineAxis) {}

private:
    void Arrange(int axis) override;
    void ArrangeAlong();
    void ArrangeAcross(int axis);

    int lineAxis;
    float spacing = 0;
    /// Children fill the group across the line.
    bool stretch = false;
    /// Children share the line equally, whatever they ask for.
    bool equal = false;
};

/// From left to right.
class HorizontalLayout final : public LineLayout {
public:
    HorizontalLayout() : LineLayout(kHorizontal) {}
};

/// From top to bottom.
class VerticalLayout final : public LineLayout {
public:
    VerticalLayout() : LineLayout(kVertical) {}
};

/// Children in equal cells, row by row; or column by column when the number of rows is fixed.
class GridLayout final : public LayoutGroup {
public:
    static void Describe(Type<GridLayout>& type);

    GridLayout() : LayoutGroup(Align::TopLeft) {}

    [[nodiscard]] Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value) { Change(cellSize, value); }
    [[nodiscard]] Vec2 Spacing() const { return spacing; }
    void SetSpacing(Vec2 value) { Change(spacing, value); }
    /// With neither fixed, a row takes as many cells as fit.
    [[nodiscard]] int FixedColumns() const { return columns; }
    void SetFixedColumns(int count);
    void SetFixedRows(int count);

    [[nodiscard]] LayoutSize Measure(int axis) const override;

private:
    void Arrange(int axis) override;
    /// Columns and rows.
    [[nodiscard]] std::array<int, 2> CellCounts(int items) const;
    [[nodiscard]] float Length(int axis, int cells) const;

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int columns = 0;
    int rows = 0;
};

}  // namespace tarnex
