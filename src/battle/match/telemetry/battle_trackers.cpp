/*
 * Follows a battle on the client through events of the match, the spawners and the connection,
 * with two separate trackers. `BattleStatusTracker` notes times and card usage while the battle
 * runs, and hands them to analytics when it ends. `CardPopularityTracker` counts the cards dropped
 * through its spawner. At the match's end it downloads the stored history, adds its counts as the
 * newest match and uploads the result.
 */
#include "battle/match/telemetry/battle_trackers.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/global_entity_spawner.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/player_spawner.h"
#include "battle/match/star_manager.h"
#include "metagame_rules/model/player_records.h"
#include "platform/playfab_client_api.h"
#include "startup/application_life_cycle.h"
#include "startup/connection/networking_manager.h"

namespace tarnex {

TARNEX_REGISTER(BattleStatusTracker);
TARNEX_REGISTER(CardPopularityTracker);

void BattleStatusTracker::OnCreate() {
    ZBBehaviour::OnCreate();
    if (!NetClient::Active()) return;
    // The start of the waiting times reported later, whether the search for an opponent succeeds
    // or is cancelled.
    sceneLoadTime = Time::Now();
    WatchMatch();
    WatchConnection();
}

void BattleStatusTracker::WatchMatch() {
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        match->OnMatchStart += {this, &BattleStatusTracker::OnMatchStart};
        match->OnMatchOvertime.Add(this, [this] { overtimeTriggered = true; });
        match->OnMatchEnd += {this, &BattleStatusTracker::OnMatchEnd};
    });
    Singletons().Depend<LocalPlayer>(this, [this](const Ref<LocalPlayer>& local) {
        // The next card is ignored here, so it enters the statistics only once it is part of a
        // hand.
        local->GetComponent<EntityHandManager>()->OnNewHand.Add(
            this, [this](const auto& cards, const EntityPtr& /*next*/) { OnNewHand(cards); });
    });
    Singletons().Depend<GlobalEntitySpawner>(this, [this](const Ref<GlobalEntitySpawner>& spawner) {
        spawner->OnEntitySpawned += {this, &BattleStatusTracker::OnEntitySpawned};
    });
}

void BattleStatusTracker::WatchConnection() {
    Singletons().Depend<NetworkingManager>(this, [this](const Ref<NetworkingManager>& network) {
        // Both ways of losing the connection, a server disconnect and a client error, are reported
        // as the same status.
        const auto disconnected = [this] { BI()->RecordBattleConnectionStatus(BattleNetworkStatus::Disconnected); };
        network->OnServerDisconnectEvent.Add(this, disconnected);
        network->OnClientErrorDisconnectEvent.Add(this, disconnected);
    });
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        spawner->OnAllPlayersSpawned += {this, &BattleStatusTracker::OnAllPlayersSpawned};
    });
    Singletons().Depend<ApplicationLifeCycle>(this, [this](const Ref<ApplicationLifeCycle>& application) {
        application->OnCancelConnection.Add(this,
                                            [this] { BI()->RecordOpponentSearchFail(Time::Now() - sceneLoadTime); });
    });
}

void BattleStatusTracker::OnAllPlayersSpawned() {
    BI()->RecordLoadingTime("OtherPlayerWait", Time::Now() - sceneLoadTime);
    BI()->RecordOpponentSearchSuccess(Time::Now() - sceneLoadTime);
}

void BattleStatusTracker::OnMatchStart() {
    // The other handlers read this flag: hands and spawns before it are ignored, and a match end
    // before it counts as a false end.
    matchHasStarted = true;
    BI()->RecordBattleStart();
    battleStartTime = Time::Now();
}

void BattleStatusTracker::OnNewHand(const std::vector<EntityPtr>& cards) {
    if (!matchHasStarted) return;
    for (const EntityPtr& card : cards) {
        // Comes before the check for player data, so that hidden and automatically included cards
        // are left out without a warning.
        if (!card || card->Definition().HiddenFromRoster || card->Definition().IncludedAutomatically) continue;
        if (!card->PlayerData()) {
            LogWarning("Some data was null on %", card);
            continue;
        }
        // The card code is the first two characters of the id in upper case, so "ab_cd" gives
        // "AB".
        cardStats.Set(card->ID(), {.CardId = card->ID(),
                                   .CardCode = ToUpper(card->ID().substr(0, 2)),
                                   .Level = card->PlayerData()->CustomData.Level.Value()});
    }
}

void BattleStatusTracker::OnEntitySpawned(const Ref<Object>& spawned) {
    // Each step of this chain may come up empty. An object without a reference or a kind is passed
    // over, and so is a kind that has no entry from a hand.
    const auto reference = matchHasStarted && spawned ? spawned->GetComponent<EntityReference>() : nullptr;
    const Ref<EntityId> kind = reference ? reference->UnityID() : nullptr;
    // Entries are stored under the card's id but looked up by the kind's name, so the count relies
    // on both being the same text.
    if (CardUsageStat* usage = kind ? cardStats.Find(kind->Name()) : nullptr) ++usage->UsageCount;
}

void BattleStatusTracker::OnMatchEnd(TeamID winner) {
    if (!matchHasStarted) {
        LogWarning("Received a match end event before the game started");
        // Returns before a duration is worked out, as `battleStartTime` is set only when the match
        // starts.
        return BI()->RecordBattleFalseEnd();
    }
    const TeamID mine = Singletons().Get<LocalPlayer>()->GetComponent<Team>()->TeamIdentifier();
    BattleResult result = BattleResult::Draw;
    // With no winning team the result stays a draw; otherwise it depends on whether the winner is
    // the local player's team.
    if (winner != TeamID::None) result = winner == mine ? BattleResult::Win : BattleResult::Loss;
    BI()->RecordBattleEnd(result, Time::Now() - battleStartTime, overtimeTriggered,
                          Singletons().Get<StarManager>()->GetStarCount(mine), cardStats.Values());
}

// Only a `Failure` is caught. The caller then carries on with an empty history, and its upload
// replaces the unreadable text.
MatchesCardHistory MatchesCardHistory::Parse(std::string_view text) {
    try {
        return json_record::Read<MatchesCardHistory>(Json::Parse(text));
    } catch (const Failure& failure) {
        ZBLog::LogWarning("The card history is unreadable, and starts afresh: %", failure);
        return {};
    }
}

void MatchesCardHistory::Add(std::vector<CardEntryHistory> entries, int maxMatches) {
    // The old matches go before the rest grow older. With a limit of 3 and ages 1, 2 and 3, the
    // last is dropped, the others become 2 and 3, and the new match enters at 1. Ageing first
    // would also drop the match of age 2 and leave one too few.
    std::erase_if(matches, [&](const MatchCardHistory& match) { return match.age >= maxMatches; });
    for (MatchCardHistory& match : matches) ++match.age;
    matches.push_back({.age = 1, .entries = std::move(entries)});
}

void CardPopularityTracker::Describe(Type<CardPopularityTracker>& type) {
    type.Field<&CardPopularityTracker::blacklist>("blacklist")
        .Field<&CardPopularityTracker::maxMatchEntries>("maxMatchEntries")
        .ComponentRef<&CardPopularityTracker::spawner>("spawner");
}

void CardPopularityTracker::OnStart() {
    if (!NetClient::Active()) return;
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& game) {
        game->OnMatchEnd += {this, &CardPopularityTracker::OnMatchEnd};
    });
    spawner->OnEntityDropped += {this, &CardPopularityTracker::OnEntityDropped};
}

void CardPopularityTracker::OnEntityDropped(const Ref<Object>& entity) {
    const Ref<EntityId> kind = entity->GetComponent<EntityReference>()->UnityID();
    // Blacklisted kinds are never counted, so they don't reach the stored history.
    if (std::ranges::find(blacklist, kind) != blacklist.end()) return;
    // One entry per name: the first drop adds it with a count of 1, and later drops raise that
    // count.
    if (const auto known = std::ranges::find(cardUsageCount, kind->Name(), &CardEntryHistory::name);
        known != cardUsageCount.end()) {
        ++known->count;
    } else {
        cardUsageCount.push_back({.name = kind->Name(), .count = 1});
    }
}

void CardPopularityTracker::OnMatchEnd() {
    // The history has to be read first, because the upload in `OnHistory` replaces the whole
    // stored value.
    PlayFabClientAPI::Call(GetUserDataRequest{.Keys = {CARD_HISTORY_KEY}}, {this, &CardPopularityTracker::OnHistory});
}

void CardPopularityTracker::OnHistory(const GetUserDataResult& result) {
    // A player with no stored record yet starts with an empty history.
    const UserDataRecord* stored = result.Data.Find(CARD_HISTORY_KEY);
    MatchesCardHistory history = stored ? MatchesCardHistory::Parse(stored->Value) : MatchesCardHistory{};
    history.Add(cardUsageCount, maxMatchEntries);

    UpdateUserDataRequest update;
    update.Data.Set(CARD_HISTORY_KEY, json_record::Write(history).Dump());
    // Public data can be read by other players' clients, not just by its owner.
    update.Permission = UserDataPermission::Public;
    PlayFabClientAPI::Call(update);
}

}  // namespace tarnex
