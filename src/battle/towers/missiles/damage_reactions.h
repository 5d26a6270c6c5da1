#pragma once

#include <vector>

#include "battle/match/stats/stat_value.h"
#include "battle/towers/missiles/missile_reaction.h"

namespace tarnex {

class DestructionHandler;
class ScriptableLayerMask;
class StatLoader;

/// Damages each object once in a flight.
class DamageReaction : public CollisionReaction {
public:
    static void Describe(Type<DamageReaction>& type);

    void BeginFlight() override;

    /// With the hit object. The time to add to `OneTimeDamageModifiers`.
    Signal<Ref<Object>> OnBeforeDamage;
    /// Factors for the rest of the flight.
    std::vector<float> DamageModifiers;
    /// Factors for the present hit.
    std::vector<float> OneTimeDamageModifiers;

private:
    bool IsValid(const CastHit& hit) override;
    void React(const CastHit& hit, bool simulating, bool isAoe) override;
    [[nodiscard]] int Damage() const;

    Vec2 markerScale{1, 1};
    Ref<Sprite> damageMarkerSprite;
    /// Even so the missile flies on through a lantern.
    bool destroyAfter = true;
    Ref<Stat> damageStat;
    Ref<StatLoader> stats;
    Ref<DestructionHandler> destructionHandler;
    std::vector<Ref<Object>> hitObjects;
};

/// Runs its reactions, at full strength, on everything within a radius of the missile.
class AoeReaction : public MissileReaction {
public:
    static void Describe(Type<AoeReaction>& type);

    void BeginFlight() override;

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    /// Of radius 1.
    Ref<Sprite> aoeMarkerSprite;
    Color aoeMarkerColor = Color::White();
    Ref<Stat> radiusStat;
    MissileReactions reactions;
    Ref<ScriptableLayerMask> hitMask;
    Ref<StatLoader> stats;
    StatValuePtr radius;
};

/// Leaves a picture of an area's size where the missile is.
class AoeVisualReaction : public MissileReaction {
public:
    static void Describe(Type<AoeVisualReaction>& type);

    void BeginFlight() override;
    void ShowVisual(Vec2 position, float size);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Ref<Object> visualPrefab;
    Ref<Stat> sizeStat;
    float duration = 10;
    Ref<StatLoader> stats;
    StatValuePtr visualSize;
};

}  // namespace tarnex
