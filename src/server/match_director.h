#pragma once

#include <vector>

#include "battle/match/play_fab_players.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class BattleDataLoader;
class GameLifeCycle;
class GameModeSync;
class PlayerSpawner;

/// Runs the match once the seats are full: sets it up, and deals with players who leave and come back.
class MatchDirector : public ZBBehaviour {
public:
    static void Describe(Type<MatchDirector>& type);

    void Begin(bool againstComputer);

    /// The player loses unless they are back in time.
    void OnPlayerLeft(const PlayerEntryPtr& entry);
    [[nodiscard]] bool CanRejoin(const PlayerEntry& entry) const;
    /// Brings the entry's new connection up to date. Nobody else notices.
    void Rejoin(const PlayerEntryPtr& entry);

private:
    Sequence SetUp(bool againstComputer);
    void Prepare(bool againstComputer);
    void WakeComputer(const PlayerEntry& entry) const;
    void SendNames() const;
    Sequence AwaitReturn(PlayerEntryPtr entry);
    void CatchUp(const PlayerEntry& entry) const;
    [[nodiscard]] std::vector<PlayerEntryPtr>& Participants() const;

    /// Seconds by the wall's clock, from when the server notices that a player is gone.
    float graceTime = 30;
    Ref<BattleDataLoader> loader;
    Ref<GameModeSync> gameModeSync;
    Ref<GameLifeCycle> match;
    Ref<PlayerSpawner> spawner;
};

}  // namespace tarnex
