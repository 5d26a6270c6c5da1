/*
 * Drives a match from full seats to a running battle, and handles players who drop out. SetUp is a
 * sequence: it loads the battle data, waits for the map, spawns the participants and checks after
 * the grace time that they are there. A player who leaves starts a second sequence, which declares
 * the loss unless a new connection has taken over by then. Rejoin goes through the spawner and
 * then sends the match's current state to that connection alone.
 */
#include "server/match_director.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/participant.h"
#include "battle/match/campaign_data.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/league_map_selector.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/player_spawner.h"
#include "battle/match/rated_player.h"
#include "battle/match/round_timer.h"
#include "battle/match/ship_placement_checker.h"
#include "battle/match/star_manager.h"
#include "battle/match/terrain/carve_manager.h"
#include "battle/match/win_condition_logic.h"
#include "battle/presentation/display_names.h"
#include "battle/presentation/match_entrance.h"
#include "battle/presentation/skin_sync.h"
#include "server/ai/computer_opponent.h"
#include "server/battle_data_loader.h"
#include "server/server_call.h"
#include "startup/hosting/server_life_cycle.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {

TARNEX_REGISTER(MatchDirector);

void MatchDirector::Describe(Type<MatchDirector>& type) {
    type.Field<&MatchDirector::graceTime>("graceTime")
        .ComponentRef<&MatchDirector::loader>("loader")
        .SingletonRef<&MatchDirector::gameModeSync>("gameModeSync")
        .SingletonRef<&MatchDirector::match>("match")
        .SingletonRef<&MatchDirector::spawner>("spawner");
}

// This is the live list, not a copy: the computer that Prepare appends is seen by everyone who
// reads the players.
std::vector<PlayerEntryPtr>& MatchDirector::Participants() const { return Singletons().Get<PlayFabPlayers>()->Players; }

void MatchDirector::Begin(bool againstComputer) { StartSequence(SetUp(againstComputer)); }

Sequence MatchDirector::SetUp(bool againstComputer) {
    try {
        Prepare(againstComputer);
        // Fired is polled rather than subscribed to, so a map that spawned before this wait began
        // counts as well.
        co_await Until([this] { return Singletons().Get<MapSelector>()->OnMapSpawned.Fired(); });
        // The map's components start before anyone looks for them.
        co_await NextFrame();
        // Hooked up before the first SpawnPlayer, or the signal could fire with nobody listening
        // and the names would never be sent.
        spawner->OnAllPlayersSpawned += {this, &MatchDirector::SendNames};
        match->StartEntrance();
        for (const PlayerEntryPtr& entry : Participants()) {
            // The handler keeps a plain reference to the entry, so the entry must live until its
            // object has spawned.
            if (entry->IsAi) entry->OnSpawn.Add(this, [this, &seat = *entry](Ref<Object>) { WakeComputer(seat); });
            spawner->SpawnPlayer(entry);
        }
        // The whole grace time passes even if everyone spawns at once. A seat still empty then
        // makes Check throw, and the handler below ends the server.
        co_await WallSeconds(graceTime);
        Check(spawner->OnAllPlayersSpawned.Fired(), "Not every participant could be spawned.");
    } catch (const std::exception& failure) {
        ServerLifeCycle::ServerQuit(failure.what(), "set-up-failed", true);
    }
}

// The order matters: the computer must be in the list before the battle data is loaded and the map
// selector is told of the players, because both work through all participants. The list must
// already hold the human, who is read from its front.
void MatchDirector::Prepare(bool againstComputer) {
    const Ref<GameMode> mode = gameModeSync->GameMode();
    const PlayerEntryPtr human = Participants().front();
    const Ref<CampaignData> campaignData = Singletons().Get<CampaignData>();
    Ref<TutorialId> campaign;
    if (gameModeSync->IsTutorial()) {
        campaign = campaignData->SetCampaign(human->Player()->UserReadOnlyData.CampaignLevel.Value.Value());
    }
    if (againstComputer) Participants().push_back(loader->MakeComputer(*human, *mode, campaign));
    // A computer opponent in a campaign battle doesn't count as a real AI match; only one outside
    // the campaign does.
    Singletons().Get<PlayFabPlayers>()->IsRealAIMatch = againstComputer && !campaign;

    loader->LoadBattleData(*mode, Participants());
    // A campaign starts here and skips the registration for a league map.
    if (campaign) return campaignData->StartCampaign();
    for (const PlayerEntryPtr& entry : Participants())
        Singletons().Get<LeagueMapSelector>()->RegisterPlayer(*entry, *mode);
}

void MatchDirector::SendNames() const {
    const auto isVip = [](const PlayerEntry& entry) { return !entry.Player()->PlayerProfile.Memberships.empty(); };
    for (const PlayerEntryPtr& me : Participants()) {
        // Made for two seats: with A and B, A is told of B, the last, and B of A, the first. With
        // a single participant, both sides would show the same player.
        const PlayerEntryPtr& other = me == Participants().front() ? Participants().back() : Participants().front();
        me->PlayerObject()->GetComponent<DisplayNames>()->SetNames(me->PlayerName, isVip(*me), me->Country,
                                                                   other->PlayerName, isVip(*other), other->Country);
    }
}

void MatchDirector::WakeComputer(const PlayerEntry& entry) const {
    if (gameModeSync->IsTutorial()) {
        // The script's behaviour is set before Wake, so that the computer doesn't start without
        // it.
        entry.UserObject->GetComponent<ScriptedAi>()->Behaviour = Singletons().Get<CampaignData>()->Campaign()->AI;
    }
    ComputerOpponent::Wake(*entry.UserObject, loader->Difficulty());
}

void MatchDirector::OnPlayerLeft(const PlayerEntryPtr& entry) {
    // A campaign battle's script can't be caught up, so one that is left is fought again from the start next time.
    if (gameModeSync->IsTutorial()) {
        return ServerLifeCycle::ServerQuit(entry->PlayFabId() + " left the campaign battle.", "campaign-left", false);
    }
    StartSequence(AwaitReturn(entry));
}

// Takes the entry by value, because the sequence is still waiting when the caller's reference may
// be gone.
Sequence MatchDirector::AwaitReturn(PlayerEntryPtr entry) {
    // Remembered to recognise a return: a changed connection means that the player came back. With
    // 30 seconds of grace, someone who leaves at 100, returns at 110 and leaves again at 120 is
    // passed over at 130, and the second sequence decides at 150.
    const ConnectionPtr lost = entry->Connection;
    LogInfo("% has left, and has % seconds to come back", entry->PlayFabId(), graceTime);
    co_await WallSeconds(graceTime);
    // A match that is over has its result, and one whose players never all spawned is left to the
    // check in SetUp.
    if (entry->Connection != lost || match->OnMatchEnd.Fired() || !spawner->OnAllPlayersSpawned.Fired()) co_return;
    Singletons().Get<WinConditionLogic>()->PlayerLoseForDisconnection(*entry);
}

bool MatchDirector::CanRejoin(const PlayerEntry& entry) const {
    return !gameModeSync->IsTutorial() && entry.PlayerObject() && !entry.Disconnected && !match->OnMatchEnd.Fired();
}

void MatchDirector::Rejoin(const PlayerEntryPtr& entry) {
    LogInfo("% is back", entry->PlayFabId());
    // The callback holds its own copy of the entry pointer, as it may run after this method has
    // returned. CatchUp needs the user object, so it waits for the spawner's call.
    spawner->ReconnectPlayer(entry, {this, [this, entry] { CatchUp(*entry); }});
}

// Stats, energy, aims, cooldowns, deck lists and the hand follow by themselves, on `OnPlayerReconnected`.
void MatchDirector::CatchUp(const PlayerEntry& entry) const {
    const ConnectionPtr& connection = entry.Connection;
    // Only now, with a user object that says whose side it is on, can it be shown the right things.
    NetServer::Admit(connection);
    entry.UserObject->GetComponent<AssetBundleSync>()->LoadEntities(
        Singletons().Get<EntityDB>()->EntitiesInUseString());
    if (gameModeSync->IsTutorial()) Singletons().Get<CampaignData>()->ResendRpcREEEEEEEE();

    Singletons().Get<MapSelector>()->SendStateTo(connection);
    Singletons().Get<CarveManager>()->SendStateTo(connection);
    entry.PlayerObject()->GetComponent<RatedPlayer>()->SendStateTo(connection);
    Singletons().Get<SkinSync>()->SyncSkinsToPlayers(connection);
    Singletons().Get<MatchEntrance>()->SendStateTo(connection);
    Singletons().Get<RoundTimer>()->SendStateTo(connection);
    Singletons().Get<ShipPlacementChecker>()->SendStateTo(connection);
    match->SendStateTo(connection);
    Singletons().Get<StarManager>()->SendStateTo(connection);
}

}  // namespace tarnex
