/*
 * Turns a participant's cards into networked objects, sends the client the card lists of both
 * sides, and counts how often each card is played. The server creates an object, stamps it with
 * the participant's team and player, spawns it on the network, and then has the client stamp its
 * own copy by RPC. The lists go out when the match starts and again after a reconnect. Plays are
 * counted by the signal for a built object, not by the one for a drop.
 */
#include "battle/entities/players/entity_spawner.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/global_entity_spawner.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/player_spawner.h"
#include "battle/presentation/end_screen_spoils.h"
#include "metagame/player_entity_decks.h"

namespace tarnex {

TARNEX_REGISTER(EntitySpawner);
TARNEX_REGISTER(EntityHandContainer);
TARNEX_REGISTER(EntityUsageTracker);

void EntitySpawner::Describe(Type<EntitySpawner>& type) {
    type.SingletonRef<&EntitySpawner::entities>("entities")
        .ComponentRef<&EntitySpawner::playerID>("playerID")
        .ComponentRef<&EntitySpawner::playerTeam>("playerTeam");
    Networked(type).Rpc<&EntitySpawner::RpcSpawnEntity>("RpcSpawnEntity");
}

Ref<Object> EntitySpawner::SpawnEntity(const EntityPtr& entity, Vec2 position) {
    if (!entity) return nullptr;
    // The object is stamped before it is spawned, so that its team and owner are set by the time
    // the network takes it up. The RPC comes after the spawn because it refers to the object,
    // which the client must know by then.
    Ref<Object> object = Instantiate(entity->LoadPrefabIntoMemory(), Vec3(position));
    InitEntity(*object);
    NetServer::Spawn(object);
    Send<&EntitySpawner::RpcSpawnEntity>(entity->ID(), object);
    OnEntityDropped.Fire(object);
    return object;
}

// The object exists on the client by now, so it is only stamped. The signal fires last, so that
// listeners find the owner set, as on the server.
void EntitySpawner::RpcSpawnEntity(const std::string& /*id*/, const Ref<Object>& entity) {
    InitEntity(*entity);
    OnEntityDropped.Fire(entity);
}

void EntitySpawner::InitEntity(Object& entity) {
    // The team is set by the server alone; the owner below is set on both sides.
    if (NetServer::Active())
        entity.GetComponent<TeamProxy>()->Origin()->SetTeamIdentifier(playerTeam->Origin()->TeamIdentifier());
    entity.GetComponent<RaiseEntitySpawned>()->Player = &GetObject();
    const auto owner = entity.GetComponent<PlayerID>();
    owner->SetPlayerEntry(playerID->PlayerEntry());
    owner->SetPlayer(playerID->Player());
}

EntityPtr EntitySpawner::GetEntityForId(const std::string& id) const {
    if (id.empty()) return nullptr;
    // The server looks only among this participant's own records; a client has the general set to
    // look in.
    return (NetServer::Active() ? entities->PlayerEntities().At(playerID->ID()) : entities->All()).Get(id);
}

void EntityHandContainer::Describe(Type<EntityHandContainer>& type) {
    type.ComponentRef<&EntityHandContainer::playerID>("playerID");
    Networked(type).Rpc<&EntityHandContainer::RpcRecieveTurretList>("RpcRecieveTurretList");
}

void EntityHandContainer::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    if (!NetServer::Active()) return;
    Singletons().Depend<GameLifeCycle>(
        this, [this](Ref<GameLifeCycle> match) { match->OnMatchStart += {this, &EntityHandContainer::RetrieveDeck}; });
    Singletons().Depend<PlayerSpawner>(this, [this](Ref<PlayerSpawner> players) {
        players->OnPlayerReconnected += {this, &EntityHandContainer::OnPlayerReconnected};
    });
}

void EntityHandContainer::RetrieveDeck() {
    // Each list is assigned, not added to. With decks for A and B, A's container keeps A's ids as
    // its own and B's as the enemy's, and B's container the reverse.
    for (const auto& [id, deck] : Singletons().Get<PlayerEntityDecks>()->Decks()) {
        (id == playerID->ID() ? MyTurretCollection : EnemyTurretCollection) = deck.Keys();
    }
    SendTurretList();
}

void EntityHandContainer::SendTurretList() {
    Send<&EntityHandContainer::RpcRecieveTurretList>(MyTurretCollection, EnemyTurretCollection);
}

void EntityHandContainer::OnPlayerReconnected(const Ref<Object>& player) {
    // The signal may be about another participant, whose own container answers it. The lists kept
    // since the match start are sent again without being gathered anew.
    if (player.Get() != &GetObject()) return;
    LogInfo("Resending turret list: %", ObjectName());
    SendTurretList();
}

void EntityHandContainer::RpcRecieveTurretList(const std::vector<std::string>& myList,
                                               const std::vector<std::string>& theirList) {
    MyTurretCollection = myList;
    EnemyTurretCollection = theirList;
    // The display may not exist, so the lists are stored first and stay readable without it.
    if (const auto display = Singletons().TryGet<EndScreenTurretCardDisplay>()) display->SetUpLists(myList, theirList);
}

void EntityUsageTracker::Describe(Type<EntityUsageTracker>& type) {
    type.ComponentRef<&EntityUsageTracker::spawner>("spawner").ComponentRef<&EntityUsageTracker::player>("player");
}

void EntityUsageTracker::OnStart() {
    if (!App::IsServer()) return;
    // The cards are looked up by the player's id, so listing them waits until the entry is set.
    player->OnPlayerEntrySet += {this, &EntityUsageTracker::ListCards};
    spawner->OnEntitySpawned += {this, &EntityUsageTracker::OnEntitySpawned};
}

void EntityUsageTracker::ListCards() {
    const EntityMap& deck = Singletons().Get<PlayerEntityDecks>()->Decks().At(player->ID());
    std::vector<std::string> owned = Singletons().Get<EntityDB>()->PlayerEntities().At(player->ID()).Keys();
    std::ranges::sort(owned);
    // Sorted beforehand, so that cards are entered by id. Owned cards in the deck start at 0, the
    // others at `kNotInDeck`, which keeps them apart from deck cards that were never played.
    for (const std::string& id : owned) entityUsage.Set(id, deck.Contains(id) ? 0 : kNotInDeck);
}

void EntityUsageTracker::OnEntitySpawned(const Ref<Object>& entity) {
    const std::string& id = entity->GetComponent<EntityReference>()->UnityID()->Id();
    // Raises the count in place: a deck card goes from 0 to 1 on its first play. An unlisted id is
    // logged and gets no entry.
    if (int* plays = entityUsage.Find(id)) {
        ++*plays;
    } else {
        LogError("Player spawned % but it wasn't in their deck", id);
    }
}

}  // namespace tarnex
