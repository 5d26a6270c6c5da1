#pragma once

#include <string>
#include <vector>

#include "battle/entities/entity_fwd.h"
#include "battle/entities/team_id.h"
#include "metagame/analytics/bi_manager.h"

namespace tarnex {

class EntityId;
class EntitySpawner;
struct GetUserDataResult;

/// Reports a battle to analytics, as the client saw it.
class BattleStatusTracker : public ZBBehaviour {
private:
    void OnCreate() override;
    void WatchMatch();
    void WatchConnection();
    void OnAllPlayersSpawned();
    void OnMatchStart();
    void OnNewHand(const std::vector<EntityPtr>& cards);
    void OnEntitySpawned(const Ref<Object>& spawned);
    void OnMatchEnd(TeamID winner);
    [[nodiscard]] Ref<BIManager> BI() const { return Singletons().Get<BIManager>(); }

    bool matchHasStarted = false;
    bool overtimeTriggered = false;
    float battleStartTime = 0;
    OrderedMap<std::string, CardUsageStat> cardStats;
    float sceneLoadTime = 0;
};

struct CardEntryHistory {
    std::string name;
    int count = 0;

    void Fields(auto&& field) { field("name", name)("count", count); }
};

struct MatchCardHistory {
    /// 1 for the latest match.
    int age = 0;
    std::vector<CardEntryHistory> entries;

    void Fields(auto&& field) { field("age", age)("entries", entries); }
};

/// The cards that a player placed in their last few matches.
struct MatchesCardHistory {
    /// An empty history for a text that isn't one.
    [[nodiscard]] static MatchesCardHistory Parse(std::string_view text);
    void Add(std::vector<CardEntryHistory> entries, int maxMatches);

    std::vector<MatchCardHistory> matches;

    void Fields(auto&& field) { field("matches", matches); }
};

/// Adds each match's cards to the history that the profile's favourite card comes from. It sits on the player object.
class CardPopularityTracker : public ZBBehaviour {
public:
    static constexpr const char* CARD_HISTORY_KEY = "CardHistory";

    static void Describe(Type<CardPopularityTracker>& type);

private:
    void OnStart() override;
    void OnEntityDropped(const Ref<Object>& entity);
    void OnMatchEnd();
    void OnHistory(const GetUserDataResult& result);

    std::vector<CardEntryHistory> cardUsageCount;
    std::vector<Ref<EntityId>> blacklist;
    int maxMatchEntries = 10;
    Ref<EntitySpawner> spawner;
};

}  // namespace tarnex
