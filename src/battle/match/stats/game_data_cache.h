#pragma once

#include "battle/match/stats/stat_value.h"
#include "utilities/component_filters.h"

namespace tarnex {

class PlayerEntry;
class StatLoader;

namespace BattleData {

/// A participant's own numbers.
struct PlayerData {
    PlayerData(const PlayerEntry& entry, const StatCollectionPtr& parentStats);

    StatCollectionPtr Stats;
};

}  // namespace BattleData

/// The numbers of the match and of its participants. Only the server has one; it is a service while it lives.
class GameDataCache : public Referable, public Singleton {
public:
    /// By backend player id.
    using PlayerDefinitions = OrderedMap<std::string, BattleData::PlayerData>;

    GameDataCache(PlayerDefinitions playerDefinitions, StatCollectionPtr stats);

    StatCollectionPtr Stats;
    PlayerDefinitions Players;
};

/// Loads its object's `StatLoader` with the numbers of the match.
class GameStatLoader : public ZBBehaviour {
    using Filters = ComponentFilters<StatLoadingTag>;

public:
    static void Describe(Type<GameStatLoader>& type);

private:
    void OnStart() override;

    Ref<StatLoader> stats;
};

}  // namespace tarnex
