/*
 * Keeps, for each player id, the entities that the player brings into battle, and signals when
 * they are rebuilt. OnCreate listens for the entity database and for the local player. LoadClient
 * then follows the player's deck list and selected deck, and a change in either leads to
 * UpdateDeck, which builds the entry afresh.
 */
#include "metagame/player_entity_decks.h"

#include "battle/entities/entity_db.h"
#include "metagame/client_player_loader.h"

namespace tarnex {

TARNEX_REGISTER(PlayerEntityDecks);

void PlayerEntityDecks::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    Singletons().Depend<EntityDB>(this, [this](Ref<EntityDB> database) {
        db = database;
        db->OnLoadedEntities += {this, &PlayerEntityDecks::UpdateDeck};
    });
    ClientPlayerLoader::OnPlayerLoaded += {this, &PlayerEntityDecks::LoadClient};
}

void PlayerEntityDecks::OnDestroy() { Singletons().Withdraw(this); }

void PlayerEntityDecks::LoadClient(const PlayerPtr& player) {
    clientPlayerID = player->AccountInfo.PlayFabId;
    // The player holds this listener, so it must not hold the player.
    const Callback<> rebuild(this, [this, weak = std::weak_ptr(player)] { UpdateDeck(weak.lock()); });
    player->UserReadOnlyData.Decks.Value.OnChanged.ClientEvt.Add(rebuild, lifetime);
    player->UserReadOnlyData.SelectedDeck.Value.OnChanged.ClientEvt.Add(rebuild, lifetime);
}

void PlayerEntityDecks::UpdateDeck(const PlayerPtr& player) {
    const std::string& id = player->AccountInfo.PlayFabId;
    // Emptied before the database check, so a call without a database leaves an empty deck and
    // fires no signal.
    decks[id] = {};
    const TarnexMetagame::PlayerData& data = player->UserReadOnlyData;
    const auto& selected = data.Decks.Value.Get(data.SelectedDeck.Value.Value()).All();
    if (!db) {
        LogError("DB is still null! It must have never been initialized :/");
        return;
    }

    // Goes through the database and not the deck, so a chosen id without an entity drops out with
    // no log line, and a duplicate counts once. Automatic cards must be owned as well.
    for (const auto& [entityId, entity] : db->All()) {
        const bool chosen = std::ranges::any_of(selected, [&](const auto& card) { return card->Value() == entityId; });
        if (!chosen && !entity->Definition().IncludedAutomatically) continue;
        if (player->FindItem(entityId)) {
            decks[id][entityId] = entity;
        } else {
            LogError("Player '%' had an entity in their deck that wasn't in their inventory: '%'", id, entityId);
        }
    }
    OnDeckChanged[id].Fire();
    OnDeckAltered.Fire();
}

}  // namespace tarnex
