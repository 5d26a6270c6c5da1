#pragma once

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Aimer;
class BootstrapId;
class Bootstrapper;
class GroundChecker;
class StatLoader;

/// Stands a tower's base up from the point where it touches the ground.
class BaseRotator : public ZBBehaviour {
public:
    static void Describe(Type<BaseRotator>& type);

private:
    void OnCreate() override;
    void LeanAwayFrom(Vec2 point);

    Ref<BootstrapId> baseId;
    Ref<Bootstrapper> boot;
    Ref<GroundChecker> ground;
};

/// Shows the cone within which a tower's shots spread.
class MachineGunAimer : public ZBBehaviour {
public:
    static void Describe(Type<MachineGunAimer>& type);

private:
    void OnStart() override;
    void SetAngle(float degrees);
    void Show(bool show);
    void FollowAim();

    Ref<StatLoader> statLoader;
    Ref<Aimer> aimer;
    Ref<Stat> angleStat;
    Ref<Object> aimerPrefab;
    Ref<Object> cone;
};

}  // namespace tarnex
