#pragma once

#include <cstdint>

#include "engine/canvas/ui_rect.h"

namespace tarnex {

/// What an element asks for along one axis.
struct LayoutSize {
    float min = 0;
    float preferred = 0;
    /// Its share of the room that is left over.
    float flexible = 0;
};

/// A component whose content has a size. Call `Layout::MarkDirty` when the answer changes.
class LayoutSource {
public:
    /// Widths are settled before heights are asked for.
    [[nodiscard]] virtual LayoutSize Measure(int axis) const = 0;

protected:
    ~LayoutSource() = default;
};

/// A component that sizes its own rectangle, or places its children, whenever the layout is rebuilt.
class LayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    ~LayoutController() = default;
};

class Layout {
public:
    /// Has the layouts that depend on this object rebuilt before the next drawing.
    static void MarkDirty(Object& object);
    /// Rebuilds every layout on and below the object at once.
    static void RebuildNow(Object& object);
    /// Does all that was marked.
    static void Flush();

    /// What the rectangle's content asks for, as amended by its `LayoutElement`.
    [[nodiscard]] static LayoutSize Measure(const UiRect& rect, int axis);
    /// What it asks of the group it is in: its own size where it has one, and else as `Measure`.
    [[nodiscard]] static LayoutSize MeasureChild(const UiRect& rect, int axis);

    /// How many rebuilds there have been, for checking that a steady canvas costs nothing.
    [[nodiscard]] static std::uint64_t RebuildCount();
};

/// A base that has the layout rebuilt when it comes, goes or is resized.
class LayoutComponent : public UiComponent {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override { MarkDirty(); }

    void MarkDirty() const { Layout::MarkDirty(GetObject()); }
    template <class T>
    void Change(T& member, const T& value) {
        if (member == value) return;
        member = value;
        MarkDirty();
    }
};

/// Amends what its object asks of a layout. A negative number changes nothing.
class LayoutElement final : public LayoutComponent {
public:
    static void Describe(Type<LayoutElement>& type);

    /// Whether the parent's group leaves this object alone.
    [[nodiscard]] bool Ignored() const { return ignore; }
    [[nodiscard]] Vec2 Preferred() const { return preferred; }

    [[nodiscard]] LayoutSize Amend(LayoutSize size, int axis) const;

private:
    Vec2 min{-1, -1};
    Vec2 preferred{-1, -1};
    Vec2 max{-1, -1};
    Vec2 flexible{-1, -1};
    bool ignore = false;
};

/// Gives its rectangle the size that its content prefers.
class SizeFitter final : public LayoutComponent, public LayoutController {
public:
    static void Describe(Type<SizeFitter>& type);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis) const;

    bool width = false;
    bool height = false;
};

}  // namespace tarnex
