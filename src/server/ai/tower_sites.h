#pragma once

#include "battle/entities/entity_fwd.h"
#include "server/ai/battlefield.h"

namespace tarnex {

class SimpleAiShooting;
class SimpleAiTurretPlacement;

/// Judges one tower card, by the tastes in its template. Both verdicts are about 1 for an ordinary case.
class TowerSites {
public:
    /// `front` is the side's furthest foothold on the path that it follows; `skill` the computer's decision making.
    TowerSites(const EntityPtr& card, const Battlefield& field, Vec2 front, float skill);

    /// How much the side wants such a tower at all.
    [[nodiscard]] float Need() const;
    [[nodiscard]] float Rate(Vec2 site) const;
    /// Whether the computer would build there at all.
    [[nodiscard]] bool Allows(Vec2 site) const;

private:
    [[nodiscard]] float NeedForRole() const;
    /// Whether a gun would have anything to shoot at from there.
    [[nodiscard]] float RateFieldOfFire(Vec2 site) const;
    [[nodiscard]] bool CouldHit(Vec2 site, Vec2 target) const;
    /// Whether a tower there would catch shots that come down on its own ship.
    [[nodiscard]] bool ScreensTheShip(Vec2 site) const;

    EntityPtr card;
    const Battlefield& field;
    Vec2 front;
    float skill;
    Ref<SimpleAiTurretPlacement> tastes;
    Ref<SimpleAiShooting> shooting;
    /// Roughly, on level ground.
    float reach = kInfinity;
};

}  // namespace tarnex
