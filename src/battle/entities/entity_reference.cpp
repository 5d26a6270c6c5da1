/*
 * Finds the owner's record of this object's kind in the EntityDB as soon as the player entry is
 * set, then passes it to whoever waits for OnDataSet.
 */
#include "battle/entities/entity_reference.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/player_id.h"
#include "battle/match/play_fab_players.h"
#include "engine/net/net_server.h"

namespace tarnex {

TARNEX_REGISTER(EntityReference);

void EntityReference::Describe(Type<EntityReference>& type) {
    type.Field<&EntityReference::entityId>("entityId").ComponentRef<&EntityReference::player>("player");
}

void EntityReference::OnCreate() {
    ZBBehaviour::OnCreate();
    player->OnPlayerEntrySet.Add(this, [this](const PlayerEntryPtr& entry) {
        // Stored before the event fires, so that a listener calling Entity() gets the record, not
        // null.
        entity = GetEntity(*entry);
        OnDataSet.Fire(entity);
    });
}

EntityPtr EntityReference::GetEntity(const PlayerEntry& entry) const {
    const auto db = Singletons().Get<EntityDB>();
    // The server holds several players' records, so it first picks the owner's map by backend id.
    return (NetServer::Active() ? db->PlayerEntities().At(entry.PlayFabId()) : db->All()).At(entityId->Id());
}

bool EntityReference::IsKind(const Object& object, const Ref<EntityId>& kind) {
    const auto reference = object.GetComponent<EntityReference>();
    return reference && reference->entityId == kind;
}

}  // namespace tarnex
