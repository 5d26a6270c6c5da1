#pragma once

#include <vector>

#include "base/curve.h"
#include "battle/match/stats/stat_value.h"
#include "battle/match/sync_earners.h"

namespace tarnex {

class Aimer;
class Animator;
class SpineAnimationState;
class SpineSequencer;
class StatLoader;
class Team;

/// Marks the part of a flame that goes with its tower.
class FlameVisual : public ZBBehaviour {};

/// A second after each activation, the enemies that stand along the aim catch fire for two seconds.
class FlameThrowerAbility : public ZBNetworkBehaviour {
public:
    static void Describe(Type<FlameThrowerAbility>& type);

    void OnAbilityActivate();
    /// Health per second.
    [[nodiscard]] float CalculateDamage(const Object& target) const;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnStatsLoaded();
    void Aim(Object& area) const;
    Sequence BurnCheck();
    Sequence FlameOut();
    [[nodiscard]] std::vector<Ref<Object>> FindTargets() const;
    void Ignite(Object& target);

    Ref<SpineAnimationState> cooldownState;
    float rotationOffset = 45;
    float timeToShowFlame = 3;
    Ref<Stat> rangeStat;
    Ref<Stat> damageStat;
    /// From the share of the range that is left behind the target to a factor. It applies beyond half the range.
    Curve damageCurve;
    /// Both are 1 long, along their x axis.
    Ref<Object> previewRangeClone;
    Ref<Object> flameObjectClone;
    bool showDebugDraw = true;
    Ref<Aimer> aimer;
    Ref<StatLoader> statLoader;
    Ref<Team> team;
    Ref<SpineSequencer> spine;

    std::vector<SyncEarners::EarnerPtr> activeDamageEarners;
    Ref<Object> previewRange;
    Ref<Object> flameObject;
    Ref<FlameVisual> flameVisual;
    Ref<Animator> flameAnimator;
    bool statsLoaded = false;
    StatValuePtr range;
    StatValuePtr damage;
    float minDamage = 0;
};

}  // namespace tarnex
