#pragma once

#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class FramerateManager;

/// Passes the battle clock's steps on to one object's components. Disabled, it is cut off the clock and can be
/// stepped by hand, which is how a trajectory is previewed.
class LocalPhysicsStep : public ZBBehaviour {
public:
    /// A subscriber's failure is logged, and costs those after it this one step.
    void RaiseOnPhysicsStep(float dt);

    ZBEvent<float> OnPhysicsStep;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClockStep(float dt);

    Ref<FramerateManager> framerate;
};

/// Moves its object by a velocity on every battle step.
class Movement : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<MotionTag>;

public:
    static void Describe(Type<Movement>& type);

    void RpcSetMoveDirection(Vec2 direction) { MoveDirection = direction; }

    /// With the step's length. Handlers add their forces to `MoveDirection`.
    Signal<float> OnMovementStep;
    /// With the velocity as those left it. Handlers may still overwrite it.
    Signal<Vec2> OnBeforeTranslate;
    /// World units a second.
    Vec2 MoveDirection;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Step(float dt);

    Ref<LocalPhysicsStep> physics;
};

}  // namespace tarnex
