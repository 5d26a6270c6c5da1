/*
 * Runs a missile's physics steps in a plain loop and reports each one to a callback, until the
 * steps are used up or something clears ShouldContinue. Each run first restarts the sweep and the
 * missile's components.
 */
#include "battle/towers/missiles/missile_drawer.h"

#include "battle/entities/movement.h"
#include "battle/towers/missiles/missile_collision.h"

namespace tarnex {

TARNEX_REGISTER(MissileDrawer);

void MissileDrawer::Describe(Type<MissileDrawer>& type) {
    type.ComponentRef<&MissileDrawer::collision>("collision").ComponentRef<&MissileDrawer::physics>("physics");
}

void MissileDrawer::OnCreate() {
    ZBBehaviour::OnCreate();
    missileComponents = GetObject().GetComponents<MissileComponent>();
    collision->OnReset.Add(this, [this] { jumped = true; });
}

void MissileDrawer::SetDrawer(const Ref<ArcDrawer>& owner) {
    drawer = owner;
    OnDrawerSet.Fire();
}

int MissileDrawer::Simulate(int steps, float dt, const SampleCallback& callback) {
    PreSim();
    int sample = 0;
    for (; sample < steps && ShouldContinue; ++sample) {
        // Cleared before each step, so the reset in PreSim doesn't make the first sample look like
        // a jump.
        jumped = false;
        physics->RaiseOnPhysicsStep(dt);
        callback(sample, GetObject().Position().XY(), jumped, collision->HitsThisSample());
    }
    return sample;
}

void MissileDrawer::PreSim() {
    // Takes the current position as the start, so the missile has to be placed before Simulate is
    // called.
    collision->Reset();
    collision->PrepareForSimulation();
    for (const Ref<MissileComponent>& component : missileComponents) component->BeginFlight();
    ShouldContinue = true;
}

}  // namespace tarnex
