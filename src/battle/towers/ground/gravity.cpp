/*
 * Accelerates an object's Movement on each movement step while Gravity is enabled. GravityIfNoLand
 * tests for land on each physics step and switches both components off while it finds some. The
 * death of the object disables Gravity too.
 */
#include "battle/towers/ground/gravity.h"

#include "battle/entities/health.h"
#include "battle/entities/movement.h"
#include "battle/match/stats/stat_loader.h"
#include "engine/physics/physics.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

TARNEX_REGISTER(Gravity);
TARNEX_REGISTER(GravityIfNoLand);
TARNEX_REGISTER(PullCollider);

void Gravity::Describe(Type<Gravity>& type) {
    type.Field<&Gravity::gravityStat>("gravityStat")
        .ComponentRef<&Gravity::movement>("movement")
        .ComponentRef<&Gravity::stats>("stats");
}

void Gravity::OnCreate() {
    ZBBehaviour::OnCreate();
    if (const auto health = GetComponent<HealthProxy>()) {
        health->Origin()->OnDeathEvt += {this, [this] { SetEnabled(false); }};
    }
}

void Gravity::OnEnable() {
    movement->OnMovementStep += {this, &Gravity::ApplyGravity};
    // Fired after the subscription, so listeners find gravity already taking part in the movement
    // step.
    OnEnabled.Fire();
}

void Gravity::OnDisable() { movement->OnMovementStep -= {this, &Gravity::ApplyGravity}; }

Vec2 Gravity::Force() const {
    // A value from SetForce takes the place of the stat. If the stat is missing, force stays
    // empty, the result is zero and the next call looks again.
    if (!force) {
        if (const StatValuePtr strength = stats->Get(gravityStat, true)) force = Vec2::Up() * strength->Value();
    }
    return force.value_or(Vec2::Zero());
}

// With a force of (0, 10) and a dt of 0.02, each step takes 0.2 off the vertical velocity.
void Gravity::ApplyGravity(float dt) { movement->MoveDirection -= Force() * dt; }

void GravityIfNoLand::Describe(Type<GravityIfNoLand>& type) {
    type.Field<&GravityIfNoLand::radius>("radius")
        .Field<&GravityIfNoLand::hitMask>("hitMask")
        .ComponentRef<&GravityIfNoLand::movement>("movement")
        .ComponentRef<&GravityIfNoLand::gravity>("gravity")
        .ComponentRef<&GravityIfNoLand::physics>("physics");
}

void GravityIfNoLand::OnEnable() { physics->OnPhysicsStep += {this, &GravityIfNoLand::OnStep}; }

void GravityIfNoLand::OnDisable() { physics->OnPhysicsStep -= {this, &GravityIfNoLand::OnStep}; }

void GravityIfNoLand::OnStep(float) {
    // Hooked to the physics step and not to the movement it disables, so it can notice that the
    // land has gone.
    const bool landed = Physics::AnyInCircle(GetObject().Position().XY(), radius, hitMask->Value());
    movement->SetEnabled(!landed);
    gravity->SetEnabled(!landed);
    if (landed) movement->MoveDirection = Vec2::Zero();
}

}  // namespace tarnex
