#include "battle/entities/movement.h"

#include "services/framerate_manager.h"

namespace tarnex {

TARNEX_REGISTER(LocalPhysicsStep);
TARNEX_REGISTER(Movement);

void LocalPhysicsStep::OnEnable() {
    if (!framerate) framerate = Singletons().Get<FramerateManager>();
    framerate->OnPhysicsStep += {this, &LocalPhysicsStep::OnClockStep};
}

void LocalPhysicsStep::OnDisable() {
    if (framerate) framerate->OnPhysicsStep -= {this, &LocalPhysicsStep::OnClockStep};
}

void LocalPhysicsStep::OnClockStep(float dt) {
    // An object made in one step of a long frame would otherwise fly in the next before its flight has begun.
    if (HasStarted()) RaiseOnPhysicsStep(dt);
}

void LocalPhysicsStep::RaiseOnPhysicsStep(float dt) {
    try {
        OnPhysicsStep.Fire(dt);
    } catch (const std::exception& failure) {
        LogError("Exception in physics step for %\n%", ObjectName(), failure);
    }
}

void Movement::Describe(Type<Movement>& type) {
    type.ComponentRef<&Movement::physics>("physics");
    Networked(type).Rpc<&Movement::RpcSetMoveDirection>("RpcSetMoveDirection");
}

void Movement::OnEnable() { physics->OnPhysicsStep += {this, &Movement::Step}; }

void Movement::OnDisable() { physics->OnPhysicsStep -= {this, &Movement::Step}; }

void Movement::Step(float dt) {
    OnMovementStep.Fire(dt);
    OnBeforeTranslate.Fire(MoveDirection);
    // Even a move by nothing would make the colliders and the children work out their poses again.
    if (MoveDirection != Vec2()) GetObject().SetPosition(GetObject().Position() + Vec3(MoveDirection * dt));
}

}  // namespace tarnex
