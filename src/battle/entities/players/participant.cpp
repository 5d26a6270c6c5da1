/*
 * Components that tie a participant's object to its team, its player entry and its data. On the
 * server, one decides by team which connections observe the object, and another loads stats once
 * the player entry is known. The list of entities to load travels from the server by RPC. A client
 * fills in the player entry itself, from its login.
 */
#include "battle/entities/players/participant.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/stats/static_entity_stat_loader.h"
#include "metagame/client_player_loader.h"
#include "startup/login/player_login.h"

namespace tarnex {

TARNEX_REGISTER(TeamProximityChecker);
TARNEX_REGISTER(AssetBundleSync);
TARNEX_REGISTER(ClientPlayerIdSetter);
TARNEX_REGISTER(PlayerStatLoader);
TARNEX_REGISTER(SyncShipHealth);

void TeamProximityChecker::Describe(Type<TeamProximityChecker>& type) {
    type.Field<&TeamProximityChecker::forceHidden>("forceHidden")
        .ComponentRef<&TeamProximityChecker::myTeam>("myTeam")
        .ComponentRef<&TeamProximityChecker::net>("net");
}

void TeamProximityChecker::OnFrame() {
    if (!NetServer::Active()) return;
    curUpdateCooldown -= Time::Delta();
    if (curUpdateCooldown >= 0) return;
    // Adding the interval instead of resetting to it carries the overshoot along: a cooldown of
    // 0.01 after a frame of 0.03 stands at -0.02, and the next wait is 0.02 shorter.
    curUpdateCooldown += kUpdateCooldown;
    net->RebuildObservers();
}

bool TeamProximityChecker::OnRebuildObservers(std::vector<ConnectionPtr>& observers, bool /*initial*/) {
    // When hidden by force, the object is observed by its owner alone, and by nobody if it has no
    // owner connection.
    if (forceHidden) {
        if (OwnerConnection()) observers.push_back(OwnerConnection());
        return true;
    }
    for (const PlayerEntryPtr& entry : Singletons::MainInstance().Get<PlayFabPlayers>()->Players) {
        const auto user = entry->UserObject ? entry->UserObject->GetComponent<NetObject>() : nullptr;
        // Players without a user object or a connection are passed over before the team is asked
        // for, since `IsOnMyTeam` asserts that there is one.
        if (user && user->OwnerConnection() && IsOnMyTeam(*entry->UserObject))
            observers.push_back(user->OwnerConnection());
    }
    return true;
}

bool TeamProximityChecker::OnCheckObserver(const ConnectionPtr& connection) {
    // A connection with no player object yet is turned down before the team test.
    return connection->Player() && IsOnMyTeam(*connection->Player());
}

bool TeamProximityChecker::IsOnMyTeam(const Object& other) const {
    const auto team = other.GetComponent<Team>();
    Assert(team && team->TeamIdentifier() != TeamID::None);
    return myTeam->TeamMatches(team->TeamIdentifier());
}

void AssetBundleSync::Describe(Type<AssetBundleSync>& type) {
    type.SingletonRef<&AssetBundleSync::db>("db");
    Networked(type).Rpc<&AssetBundleSync::RpcLoadEntities>("RpcLoadEntities");
}

void AssetBundleSync::LoadEntities(const std::string& entities) {
    if (NetServer::Active()) Send<&AssetBundleSync::RpcLoadEntities>(entities);
}

void AssetBundleSync::RpcLoadEntities(const std::string& entities) { db->LoadUsedEntities(entities); }

void ClientPlayerIdSetter::Describe(Type<ClientPlayerIdSetter>& type) {
    type.ComponentRef<&ClientPlayerIdSetter::playerID>("playerID");
}

void ClientPlayerIdSetter::OnCreate() {
    ZBBehaviour::OnCreate();
    // The entry is set as soon as the object is created, from the login's id and the player
    // already loaded.
    if (!NetClient::Active()) return;
    playerID->SetPlayerEntry(
        std::make_shared<PlayerEntry>(Singletons().Get<PlayerLogin>()->PlayfabID(), ClientPlayerLoader::Player()));
}

void PlayerStatLoader::Describe(Type<PlayerStatLoader>& type) { type.ComponentRef<&PlayerStatLoader::stats>("stats"); }

void PlayerStatLoader::OnCreate() {
    ZBBehaviour::OnCreate();
    if (!NetServer::Active()) return;
    // The id that finds the player's stats in the cache comes with the entry, so loading waits for
    // it. The cache must hold that player by then.
    GetComponent<PlayerID>()->OnPlayerEntrySet.Add(this, [this](const PlayerEntryPtr& entry) {
        stats->Load(Singletons().Get<GameDataCache>()->Players.At(entry->PlayFabId()).Stats, false);
    });
}

void SyncShipHealth::Describe(Type<SyncShipHealth>& type) {
    type.Field<&SyncShipHealth::healthStat>("healthStat")
        .ComponentRef<&SyncShipHealth::staticStats>("staticStats")
        .ComponentRef<&SyncShipHealth::hand>("hand")
        .ComponentRef<&SyncShipHealth::team>("team");
}

}  // namespace tarnex
