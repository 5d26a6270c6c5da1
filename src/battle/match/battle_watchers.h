#pragma once

#include <string>

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class GameLifeCycle;
class GameMode;
class GameModeSync;
class PlayerCurrency;

/// Offers to give up when no opponent has come for a while.
class BattleTimeOutPrompt : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<BattleTimeOutPrompt>& type);

    void StartCantFindOpponentPrompt();
    void OnOpponentReady();
    void CancelMatchMakeAttempt();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Sequence PromptLater();

    float timeBeforeShowingOpponentPrompt = 30;
    /// The only mode with a prompt.
    Ref<GameMode> multiplayerGameModeId;
    Ref<GameModeSync> gameMode;
    bool opponentReady = false;
    bool prompting = false;
};

/// Samples a participant's energy during the match. It sits on the player object.
class BattleEnergyTracker : public ZBBehaviour {
public:
    static void Describe(Type<BattleEnergyTracker>& type);

    void Sample();
    /// 0 before the first sample.
    [[nodiscard]] float CalculateAverage() const { return samples == 0 ? 0 : total / static_cast<float>(samples); }

private:
    void OnStart() override { StartSequence(KeepSampling()); }
    Sequence KeepSampling();

    float sampleRate = 1;
    Ref<PlayerCurrency> currency;
    Ref<GameLifeCycle> game;
    int samples = 0;
    float total = 0;
};

/// Counts a participant's actions on the server. It sits on the user object.
class ApmTracker : public ZBBehaviour {
public:
    void Action(std::string_view name);
    /// Per minute, from the clock's start to the last action: each name's rate, and their sum as "Total".
    [[nodiscard]] OrderedMap<std::string, float> CalculateAPM() const;

private:
    OrderedMap<std::string, int> actions;
    float previousActionTime = 0;
};

}  // namespace tarnex
