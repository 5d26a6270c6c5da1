#pragma once

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Aimer;
class Movement;
class SpineAnimationState;
class SpineColouring;
class SpineSequencer;
class StatLoader;
class TowerSpineController;
class WorldSkeleton;

/// A cone of wind, on from the first activation and turned by each later one. Every peer pushes its own missiles.
class FanAbility : public ZBBehaviour {
public:
    static void Describe(Type<FanAbility>& type);

    void OnAbilityActivate();
    /// One step's push, for a missile that touches the cone's collider.
    void TryPush(Vec2 position, Movement& movement) const;
    [[nodiscard]] bool IsInRange(Vec2 position) const;

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnStatsLoaded();
    void OnPressed(bool pressed) { previewFanConeObj->SetActive(pressed); }
    void SpineIdleHandler();
    void TurnToAim(Object& cone) const;

    Ref<SpineAnimationState> idleState;
    Ref<SpineAnimationState> activeIdleState;
    Ref<WorldSkeleton> fanConeSkeleton;
    Ref<SpineColouring> previewSpineColor;
    /// Both are 1 long, along their y axis.
    Ref<Object> previewFanConeObj;
    Ref<Object> fanConeObj;
    /// An acceleration.
    Ref<Stat> velocityStat;
    Ref<Stat> rangeStat;
    /// The cone's whole width.
    Ref<Stat> angleStat;
    Ref<TowerSpineController> spine;
    Ref<SpineSequencer> sequencer;
    Ref<Aimer> aimer;
    Ref<StatLoader> stats;

    bool ready = false;
    bool fanIsActive = false;
    StatValuePtr range;
    StatValuePtr angle;
    StatValuePtr velocity;
};

}  // namespace tarnex
