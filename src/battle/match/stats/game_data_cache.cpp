/*
 * Gathers the numbers of a match for the server. PlayerData turns a participant's backend stats
 * into a collection with the given parent, GameDataCache offers itself as a singleton, and
 * GameStatLoader hands the match's numbers to its StatLoader once that singleton is there.
 */
#include "battle/match/stats/game_data_cache.h"

#include "battle/match/play_fab_players.h"
#include "battle/match/stats/stat_loader.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

TARNEX_REGISTER(GameStatLoader);

BattleData::PlayerData::PlayerData(const PlayerEntry& entry, const StatCollectionPtr& parentStats) {
    try {
        Check(entry.Player(), "The participant has no player state.");
        OrderedMap<std::string, float> numbers;
        for (const auto& [name, number] : entry.Player()->UserReadOnlyData.BattleStats.Value.GetAll()) {
            numbers.Add(name, number->Get());
        }
        Stats = std::make_shared<StatCollection>(numbers, parentStats);
    } catch (...) {
        // Logs whose stats failed, then passes the failure on, so no half-built PlayerData comes
        // about.
        ZBLog::LogError("Error loading stats on player: '%'", entry.PlayFabId());
        throw;
    }
}

GameDataCache::GameDataCache(PlayerDefinitions playerDefinitions, StatCollectionPtr stats)
    : Stats(std::move(stats)), Players(std::move(playerDefinitions)) {
    // Both members are filled by now, so whoever finds the cache through the singletons gets it
    // complete.
    Singletons::MainInstance().Register(this);
}

void GameStatLoader::Describe(Type<GameStatLoader>& type) { type.ComponentRef<&GameStatLoader::stats>("stats"); }

void GameStatLoader::OnStart() {
    if (!NetServer::Active()) return;
    Singletons().Depend<GameDataCache>(this, [this](const Ref<GameDataCache>& cache) { stats->Load(cache->Stats); });
}

}  // namespace tarnex
