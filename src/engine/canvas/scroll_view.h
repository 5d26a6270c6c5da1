#pragma once

#include "engine/canvas/event_system.h"
#include "engine/canvas/ui_rect.h"
#include "engine/scene/wired_event.h"

namespace tarnex {

enum class ScrollDirection { Vertical, Horizontal, Both };
TARNEX_ENUM(ScrollDirection, Vertical, Horizontal, Both);

/// Moves its content under a clipping viewport, by drag, wheel or code. A child that takes drags itself can hand them
/// over by calling the drag functions.
class ScrollView : public UiComponent, public DragListener, public WheelListener {
public:
    static void Describe(Type<ScrollView>& type);

    /// This object's own rectangle, unless another was set.
    [[nodiscard]] UiRect& Viewport() const;
    /// The viewport's first child, unless another was set.
    [[nodiscard]] UiRect& ContentRect() const;

    /// (0, 0) shows the content's lower left corner and (1, 1) its upper right. Beyond that while it is overdrawn.
    [[nodiscard]] Vec2 NormalizedPosition() const;
    [[nodiscard]] float HorizontalPosition() const { return NormalizedPosition().x; }
    [[nodiscard]] float VerticalPosition() const { return NormalizedPosition().y; }
    /// These do pending layout first, and stop the movement.
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalPosition(float value) { ScrollTo(kHorizontal, value); }
    void SetVerticalPosition(float value) { ScrollTo(kVertical, value); }

    /// In canvas units per second.
    [[nodiscard]] Vec2 Velocity() const { return velocity; }
    void StopMovement();

    void OnInitializePotentialDrag(const PointerInfo& pointer) override;
    void OnBeginDrag(const PointerInfo& pointer) override;
    void OnDrag(const PointerInfo& pointer) override;
    void OnEndDrag(const PointerInfo& pointer) override;
    void OnWheel(Vec2 notches) override;

    /// With the normalised position, late in every frame in which it changed for whatever reason.
    WiredEvent<Vec2> onValueChanged;
    ScrollDirection direction = ScrollDirection::Vertical;
    /// The seconds that overdrawn content takes to spring back. With 0 it stops dead at its ends.
    float elasticity = 0.1f;
    /// The part of its speed that flung content keeps after a second. With 0 it can't be flung.
    float inertia = 0.135f;
    /// Canvas units per notch.
    float wheelStep = 140;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    /// The anchored positions of the content at the normalised positions 0 and 1.
    struct Travel {
        float atZero = 0;
        float atOne = 0;

        [[nodiscard]] float Clamped(float position) const { return Clamp(position, atOne, atZero); }
    };

    void OnLateFrame() override;

    [[nodiscard]] bool Scrolls(int axis) const;
    [[nodiscard]] Travel TravelAlong(int axis) const;
    [[nodiscard]] float Coast(int axis, float position, float seconds);
    void ScrollTo(int axis, float normalized);

    Ref<UiRect> viewport;
    Ref<UiRect> content;

    Vec2 velocity;
    Vec2 wheelDistance;
    std::optional<int> dragPointer;
    Vec2 grabPoint;
    Vec2 grabPosition;
    Vec2 lastPosition;
    std::optional<Vec2> reported;
};

}  // namespace tarnex
