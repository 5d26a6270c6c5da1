/*
 * Gives a player's clients the stats of all the player's cards, without needing an object for each
 * card. The server sends the list of card ids, then each number as a card index, a stat index and
 * a value, then a closing message; afterwards every change follows on its own. Both sides keep the
 * values in `entities`, so lookups work alike. `EntityStatLoader` does the step for a single
 * object, loading its `StatLoader` from its card's stats.
 */
#include "battle/match/stats/static_entity_stat_loader.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/players/player_id.h"
#include "battle/match/player_spawner.h"
#include "battle/match/stats/stat_loader.h"

namespace tarnex {

TARNEX_REGISTER(StaticEntityStatLoader);
TARNEX_REGISTER(EntityStatLoader);

void StaticEntityStatLoader::Describe(Type<StaticEntityStatLoader>& type) {
    type.Field<&StaticEntityStatLoader::synchronizedStats>("synchronizedStats")
        .ComponentRef<&StaticEntityStatLoader::playerId>("playerId");
    Networked(type)
        .Rpc<&StaticEntityStatLoader::RpcInitializeIds>("RpcInitializeIds", 3182555162)
        .Rpc<&StaticEntityStatLoader::RpcUpdateEntity>("RpcUpdateEntity", 2342804666)
        .Rpc<&StaticEntityStatLoader::RpcDone>("RpcDone", 1823375408);
}

void StaticEntityStatLoader::OnStart() {
    if (!NetServer::Active()) return;
    SyncAllStats();
    Singletons().Get<PlayerSpawner>()->OnPlayerReconnected.Add(this, [this](const Ref<Object>& player) {
        // The event reports every player who reconnects; only the one this object belongs to needs
        // its cards sent again.
        if (player == &GetObject()) SyncAllStats();
    });
}

void StaticEntityStatLoader::SyncAllStats() {
    const EntityMap& owned = Singletons().Get<EntityDB>()->PlayerEntities().At(playerId->ID());
    Assert(std::max(owned.size(), synchronizedStats.size()) <= StatLoader::kMaxSynchronizedStats,
           "There are too many cards or stats to synchronize.");
    // The order of these keys gives each card its index, so the list has to go out before any
    // number that refers to it.
    entityIds = owned.Keys();
    // The change listeners of each synchronization are tied to an object of their own; this one
    // takes the place of the previous one.
    subscriptions = std::make_unique<Referable>();

    Send<&StaticEntityStatLoader::RpcInitializeIds>(entityIds);
    // The one-byte counter relies on the limit checked above: with 256 cards it would wrap from
    // 255 to 0 and the loop would never end. A card without battle stats is skipped but keeps its
    // index.
    for (std::uint8_t index = 0; index < entityIds.size(); ++index) {
        if (const StatCollectionPtr& stats = owned.At(entityIds[index])->BattleStats()) SyncEntity(index, *stats);
    }
    Send<&StaticEntityStatLoader::RpcDone>();
    OnStatsLoaded.Fire();
}

void StaticEntityStatLoader::SyncEntity(std::uint8_t entityIdx, StatCollection& battleStats) {
    StatValues values;
    for (std::uint8_t statIdx = 0; statIdx < synchronizedStats.size(); ++statIdx) {
        const StatValuePtr value = battleStats.Get(synchronizedStats[statIdx]);
        // The loop counts on past a missing stat, so the indexes of the others still match the
        // client's list.
        if (!value) continue;
        const auto send = [this, entityIdx, statIdx](float number) {
            Send<&StaticEntityStatLoader::RpcUpdateEntity>(entityIdx, statIdx, number);
        };
        // The present number goes out first, since the listener added next reports only what
        // changes later.
        send(value->Value());
        value->OnChange.Add(subscriptions.get(), send);
        values.Set(synchronizedStats[statIdx], value);
    }
    entities.Set(entityIds[entityIdx], {std::move(values)});
}

StatValuePtr StaticEntityStatLoader::Get(std::string_view entityId, const Ref<Stat>& statId) const {
    StatValuePtr value = Find(entityId, statId);
    // A missing stat gives none without a message. A default is logged and held back, so that it
    // can't pass for the server's number.
    if (!value || !value->Defaulted()) return value;
    LogError(
        "Entity: '%', Stat '%', You tried to get a stat that something else DependDefaulted on. Can we please get rid "
        "of this fffffffffffffff- noise. ",
        entityId, statId->Name());
    return nullptr;
}

StatValuePtr StaticEntityStatLoader::DependDefaulted(std::string_view entityId, const Ref<Stat>& statId,
                                                     float defaultValue) {
    StatValuePtr value = Find(entityId, statId);
    // The server gives no default: it returns what the synchronization stored, or none. A client
    // gets a value that already holds a received number untouched, since writing the default would
    // overwrite it.
    if (NetServer::Active() || (value && !value->Defaulted())) return value;
    value = ClientValue(entityId, statId);
    value->SetClientValue(defaultValue, true);
    return value;
}

void StaticEntityStatLoader::RpcInitializeIds(const std::vector<std::string>& newEntityIds) {
    // From here on indexes refer to the new list. Values already received stay, because they are
    // stored by id and not by index.
    entityIds = newEntityIds;
}

void StaticEntityStatLoader::RpcUpdateEntity(std::uint8_t entityIdx, std::uint8_t statIdx, float value) {
    // Routine after a reconnection: a number may change before the list of cards has been sent again.
    if (entityIdx >= entityIds.size() || statIdx >= synchronizedStats.size()) return;
    // The value is made on its first number and changed in place after that, so holders of a
    // default see the real number arrive through `OnChange`.
    ClientValue(entityIds[entityIdx], synchronizedStats[statIdx])->SetClientValue(value, false);
}

void StaticEntityStatLoader::RpcDone() { OnStatsLoaded.Fire(); }

StatValuePtr StaticEntityStatLoader::Find(std::string_view entityId, const Ref<Stat>& statId) const {
    const StaticEntity* entity = entities.Find(entityId);
    return entity ? entity->Stats.Get(statId) : nullptr;
}

StatValuePtr StaticEntityStatLoader::ClientValue(std::string_view entityId, const Ref<Stat>& statId) {
    // Looking up adds the card and the stat if they are absent; `Find` is the one to use where a
    // question must leave no trace.
    StatValuePtr& value = entities[entityId].Stats[statId];
    if (!value) value = StatValue::Fake(statId);
    return value;
}

void EntityStatLoader::Describe(Type<EntityStatLoader>& type) { type.ComponentRef<&EntityStatLoader::stats>("stats"); }

void EntityStatLoader::OnStart() {
    // Clients need no collection, as their numbers come through the loader's own messages.
    if (!NetServer::Active()) return;
    const EntityMap& owned = Singletons().Get<EntityDB>()->PlayerEntities().At(GetComponent<PlayerID>()->ID());
    // The object's level goes under that of its card: a change to the card reaches the object,
    // while one made on the object stays there.
    stats->Load(owned.At(GetComponent<EntityReference>()->UnityID()->Name())->BattleStats());
}

}  // namespace tarnex
