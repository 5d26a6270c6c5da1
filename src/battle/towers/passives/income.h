#pragma once

#include "battle/match/stats/stat_value.h"
#include "battle/match/sync_earners.h"

namespace tarnex {

class BuildTimer;
class GameLifeCycle;
class PlayerID;
class StatLoader;

/// Adds to its owner's energy every second, from the start of the match for as long as it stands.
class GoldEarner : public ZBNetworkBehaviour {
public:
    static void Describe(Type<GoldEarner>& type);

private:
    void OnStart() override;
    void OnDestroy() override;
    void Setup();
    void Earn(float perSecond);
    void Retire();

    Ref<Stat> goldPerIntervalStat;
    Ref<StatLoader> stats;
    Ref<PlayerID> playerId;
    Ref<GameLifeCycle> lifeCycle;
    StatValuePtr goldPerSecond;
    Ref<SyncEarners> currency;
    SyncEarners::EarnerPtr earner;
};

/// Gives its owner one energy as soon as it is built, and another after each delay.
class MinerGoldGeneration : public ZBNetworkBehaviour {
public:
    static void Describe(Type<MinerGoldGeneration>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float dt);

    Ref<Stat> delayStat;
    Ref<StatLoader> stats;
    Ref<PlayerID> playerId;
    Ref<BuildTimer> build;
    float curDelay = 0;
    StatValuePtr delay;
};

}  // namespace tarnex
