#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/match/play_fab_players.h"
#include "battle/match/stats/game_data_cache.h"
#include "server/computer_player.h"

namespace tarnex {

class GameMode;
class TutorialId;

/// Gathers all that a battle needs to know of its participants.
class BattleDataLoader : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<BattleDataLoader>& type);

    /// Fetches a human's account from the backend. The entry stays without a player if that fails.
    Sequence LoadPlayer(PlayerEntryPtr entry);
    /// An opponent for `human`, in an ordinary match or, given one, in a battle of the campaign.
    [[nodiscard]] PlayerEntryPtr MakeComputer(const PlayerEntry& human, const GameMode& mode,
                                              const Ref<TutorialId>& campaign);
    /// Builds the chains of stats, from the match through each participant to their cards.
    void LoadBattleData(const GameMode& mode, const std::vector<PlayerEntryPtr>& participants);

    /// How well the computer is to play.
    [[nodiscard]] const LerpedAIDifficulty& Difficulty() const { return difficulty; }

private:
    void OnCreate() override;

    int attempts = 5;
    std::vector<std::string> computerNames;
    std::string campaignOpponentName;
    LerpedAIDifficulty difficulty;
    std::unique_ptr<GameDataCache> dataCache;
};

}  // namespace tarnex
