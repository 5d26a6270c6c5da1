/*
 * Brings participants into the match on the server, each in a sequence that waits for their
 * connection, takes a team number from a countdown and creates their two objects. When the
 * countdown reaches zero, the clients are told which entities to load and every peer raises
 * `OnAllPlayersSpawned`. A returning human skips the countdown and gets only a new user object,
 * tied to the player object they had before. The game mode sets the countdown, so its decision
 * must come before the first spawn.
 */
#include "battle/match/player_spawner.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/participant.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/campaign_data.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

// The computer has no connection to wait for. A human without one counts as not ready.
bool IsReady(const PlayerEntry& entry) { return entry.IsAi || (entry.Connection && entry.Connection->Ready()); }

}  // namespace

TARNEX_REGISTER(PlayerSpawner);

void PlayerSpawner::Describe(Type<PlayerSpawner>& type) {
    type.Field<&PlayerSpawner::playerPrefab>("playerPrefab")
        .Field<&PlayerSpawner::aiPrefab>("aiPrefab")
        .Field<&PlayerSpawner::userPrefab>("userPrefab")
        .Field<&PlayerSpawner::campaignMode>("campaignMode");
    Networked(type).Rpc<&PlayerSpawner::RpcRaiseAllPlayersSpawned>("RpcRaiseAllPlayersSpawned", 218309210);
}

void PlayerSpawner::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
    if (!NetServer::Active()) return;
    Singletons().Depend<GameModeSync>(this, [this](const Ref<GameModeSync>& sync) {
        sync->OnGameModeDecided.Add(this, [this](const Ref<GameMode>& mode) {
            playerCount = mode->Players;
            currentCount += mode->Players;
        });
    });
}

void PlayerSpawner::OnDestroy() { Singletons().Withdraw(this); }

SequenceHandle PlayerSpawner::SpawnPlayer(PlayerEntryPtr entry, Callback<> onSpawned) {
    return StartSequence(Spawn(std::move(entry), std::move(onSpawned)));
}

SequenceHandle PlayerSpawner::ReconnectPlayer(PlayerEntryPtr entry, Callback<> onUserSpawned) {
    return StartSequence(Reconnect(std::move(entry), std::move(onUserSpawned)));
}

Sequence PlayerSpawner::Spawn(PlayerEntryPtr entry, Callback<> onSpawned) {
    LogInfo("Starting Spawn of %", entry->PlayFabId());
    co_await Until([&] { return IsReady(*entry); });
    // The counts differ as soon as someone else has taken a team. With two players both start at
    // 2; the first to spawn lowers `currentCount` to 1, which releases the one waiting here.
    if (MustLetOtherGoFirst(*entry)) co_await Until([&] { return currentCount != playerCount; });
    Assert(!entry->PlayerObject(), "Player already spawned!");

    // Takes the present count as the team and then lowers it, so two players get team 2 and then
    // team 1.
    const auto team = static_cast<TeamID>(currentCount--);
    Print("Spawning % on team %", entry->PlayFabId(), team);
    const Ref<Object> playerObject = Instantiate(playerPrefab, Vec3{});
    playerObject->SetName(entry->PlayFabId());
    playerObject->GetComponent<Team>()->SetTeamIdentifier(team);
    const Ref<PlayerID> identity = playerObject->GetComponent<PlayerID>();
    identity->SetPlayerEntry(entry);
    identity->SetPlayer(playerObject);

    SpawnUser(*entry, playerObject, true);
    entry->Spawn(playerObject);
    OnPlayerSpawned.Fire(playerObject);
    onSpawned();
    // Checked after `onSpawned`, so the last participant's callback runs before the match is
    // declared complete.
    if (currentCount == 0) FinishSpawning();
}

void PlayerSpawner::FinishSpawning() {
    const std::vector<PlayerEntryPtr>& entries = Singletons().Get<PlayFabPlayers>()->Players;
    // A mismatch is only logged, and the match still goes ahead.
    if (std::ssize(entries) != playerCount) {
        LogError("This game mode expects % players, but for some reason there are %!", playerCount, entries.size());
    }
    const std::string entities = Singletons().Get<EntityDB>()->EntitiesInUseString();
    // The computer has no client that would need the assets. Humans are given the list before the
    // event is raised.
    for (const PlayerEntryPtr& entry : entries) {
        if (!entry->IsAi && entry->UserObject)
            entry->UserObject->GetComponent<AssetBundleSync>()->LoadEntities(entities);
    }
    RaiseAllPlayersSpawned();
}

// The order decides the teams, and a campaign battle's map and script rely on who is on which side.
bool PlayerSpawner::MustLetOtherGoFirst(const PlayerEntry& entry) const {
    const auto campaign = Singletons().TryGet<CampaignData>();
    // With fewer than two players nobody else would lower the count, and the wait in `Spawn` would
    // never end.
    if (!campaign || playerCount < 2 || Singletons().Get<GameModeSync>()->GameMode() != campaignMode) return false;
    // If the campaign's `AI` is true, the computer waits, so the human gets team 2 and the
    // computer team 1. If it is false, the human waits and the teams are swapped.
    return entry.IsAi == static_cast<bool>(campaign->Campaign()->AI);
}

void PlayerSpawner::SpawnUser(PlayerEntry& entry, const Ref<Object>& playerObject, bool networkSpawnPlayer) {
    const Ref<Object> user = Instantiate(entry.IsAi ? aiPrefab : userPrefab, Vec3{});
    entry.UserObject = user;
    user->GetComponent<Team>()->SetTeamIdentifier(playerObject->GetComponent<Team>()->TeamIdentifier());
    if (!entry.IsAi) NetServer::SetPlayer(entry.Connection, user);

    // On a reconnect the player object is already spawned on the network, so only its observers
    // are worked out again, now that the connection has its new user object.
    if (networkSpawnPlayer) {
        NetServer::Spawn(playerObject);
    } else {
        playerObject->GetComponent<NetObject>()->RebuildObservers();
    }
    user->GetComponent<PlayerReference>()->SetPlayer(playerObject);
}

void PlayerSpawner::RaiseAllPlayersSpawned() {
    if (OnAllPlayersSpawned.Fired()) return;
    Print("all players are spawned");
    // Sent before the local event fires, so whatever the subscribers send, such as the ratings
    // from `PlayerRater`, goes out after it.
    if (NetServer::Active()) Send<&PlayerSpawner::RpcRaiseAllPlayersSpawned>();
    OnAllPlayersSpawned.Fire();
}

Sequence PlayerSpawner::Reconnect(PlayerEntryPtr entry, Callback<> onUserSpawned) {
    Assert(!entry->IsAi, "An AI has had to reconnect..??? Something is weird.");
    co_await Until([&] { return IsReady(*entry); });
    // One who comes back before their lost connection has been noticed still has a user object, which their new
    // connection would be shown beside its own.
    NetServer::Destroy(entry->UserObject);
    SpawnUser(*entry, entry->PlayerObject(), false);
    onUserSpawned();
    ActionExtensions::FireSlowSafe(OnPlayerReconnected, entry->PlayerObject());
    // Meant for the returning client. Peers that have already raised the event ignore it in
    // `RaiseAllPlayersSpawned`.
    Send<&PlayerSpawner::RpcRaiseAllPlayersSpawned>();
}

}  // namespace tarnex
