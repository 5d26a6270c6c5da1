#pragma once

#include <span>
#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

struct CastHit;
class LineRenderer;
class ShootAbility;

/// Turns a tower's shot into a beam: every peer runs the shot's whole flight in one frame and draws the way it took.
class LaserAbility : public ZBNetworkBehaviour {
public:
    static void Describe(Type<LaserAbility>& type);

    void OnShootNew(Ref<Object> projectile);

    /// Only there to be wired: the laser doesn't raise it.
    EmptyEvent OnActivate;
    /// Once the lines show the new beam.
    EmptyEvent OnShoot;

private:
    void OnStart() override;
    void RpcOnShootNew(const Ref<Object>& projectile) { OnShootNew(projectile); }
    Sequence Beam(Ref<Object> projectile);
    void SampleCallback(int sample, Vec2 position, bool jump, std::span<const CastHit> hits);

    /// In steps.
    int laserLength = 250;
    /// Each bounce or teleport begins the next. The beam flies on past the last, unseen.
    std::vector<Ref<LineRenderer>> lines;
    Ref<ShootAbility> shoot;
    std::size_t curLine = 0;
};

}  // namespace tarnex
