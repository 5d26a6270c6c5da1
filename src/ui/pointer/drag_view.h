#pragma once

#include "ui/pointer/pointer_handlers.h"

namespace tarnex {

/// A component of an item that others can be dropped on.
class SnapTarget {
public:
    virtual ~SnapTarget() = default;
    [[nodiscard]] virtual bool AcceptsSnap(const Ref<Object>& item) = 0;
    /// In the world.
    [[nodiscard]] virtual Vec2 Position() const = 0;
    /// What the drop events are given: the component's own object, unless overridden.
    [[nodiscard]] virtual Ref<Object> SnapObject() const;
};

/// The ghost of the item being dragged. It is pulled towards a target that would take it, and on release glides there
/// or flies back.
class DragView : public ZBBehaviour {
public:
    static void Describe(Type<DragView>& type);

    void RegisterItem(const Ref<Object>& item, bool snapTarget);
    void BeginDrag(const PointerInfo& pointer);
    void Drag(const PointerInfo& pointer);
    void TryEndDrag(const PointerInfo& pointer);

    [[nodiscard]] float HideAnimationTime() const { return hideAnimationTime; }
    /// The item of the current or last drag.
    [[nodiscard]] const Ref<Object>& Origin() const { return origin; }
    /// The last drag was let go over no target that would take it, so the ghost flies back to its item.
    [[nodiscard]] bool Refused() const { return refused; }

    GameObjectEvent OnBeginDrag;
    /// With the target, or with the item itself once it has flown back.
    GameObjectEvent OnEndDrag;
    /// With the same, as the ghost hides.
    GameObjectEvent OnEndDragAnimation;

private:
    enum class SnapState { Dragging, SnapPreviewing, Snapping };

    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

    [[nodiscard]] Vec2 GetMouse(const PointerInfo& pointer) const;
    [[nodiscard]] Ref<Object> NearestTarget(Vec2 point) const;
    void MoveTo(Vec2 point) const;
    void EndDrag(const Ref<Object>& endObject);
    void FinishOrigin() const;
    Sequence FlyBack();
    Sequence HideLater(Ref<Object> endObject);

    /// In world units.
    float snapRadius = 1;
    float lerpSpeed = 18;
    float snappingControlFade = 0.6f;
    float controlFadeLerp = 18;
    float hideAnimationTime = 0.25f;

    std::vector<Ref<SnapTarget>> snapTargets;
    std::vector<Ref<SnapTarget>> currentSnapTargets;
    Ref<Object> origin;
    Vec2 offset;
    Vec2 positionTarget;
    Vec2 currentMouse;
    Vec2 lerpedTarget;
    /// From 0, under the pointer, to 1, at `lerpedTarget`.
    float controlFade = 0;
    SnapState snapState = SnapState::Dragging;
    bool refused = false;
};

}  // namespace tarnex
