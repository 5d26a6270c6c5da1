#pragma once

#include <span>
#include <vector>

#include "foundation/zb_behaviour.h"
#include "foundation/zb_event.h"

namespace tarnex {

class ArcDrawer;
struct CastHit;
class LocalPhysicsStep;
class MissileCollision;
class MissileComponent;

/// After each step: its index, the position, whether the missile jumped or bounced, and the latest hits.
using SampleCallback = Callback<int, Vec2, bool, std::span<const CastHit>>;

/// Flies a missile through many steps in one call. Its step relay is to be disabled, so that the clock leaves it alone.
class MissileDrawer : public ZBBehaviour {
public:
    static void Describe(Type<MissileDrawer>& type);

    /// Gives the number of steps that ran: fewer than `steps` when the flight ended.
    int Simulate(int steps, float dt, const SampleCallback& callback);

    /// The preview that owns this copy.
    [[nodiscard]] const Ref<ArcDrawer>& Drawer() const { return drawer; }
    void SetDrawer(const Ref<ArcDrawer>& owner);

    OneTimeEvent<> OnDrawerSet;
    /// Reactions only draw markers. Without it they act, which is how a beam works.
    bool Simulating = false;
    bool ShouldContinue = false;

private:
    void OnCreate() override;
    void PreSim();

    Ref<MissileCollision> collision;
    Ref<LocalPhysicsStep> physics;
    Ref<ArcDrawer> drawer;
    std::vector<Ref<MissileComponent>> missileComponents;
    bool jumped = false;
};

}  // namespace tarnex
