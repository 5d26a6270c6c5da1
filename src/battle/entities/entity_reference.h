#pragma once

#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class PlayerEntry;
class PlayerID;

/// Links a battle object to its kind, and to its owner's record of that kind.
class EntityReference : public ZBBehaviour {
public:
    static void Describe(Type<EntityReference>& type);

    /// Null until the owner is known, and so for good on the opponent's client: compare kinds by `UnityID`.
    [[nodiscard]] const EntityPtr& Entity() const { return entity; }
    [[nodiscard]] const Ref<EntityId>& UnityID() const { return entityId; }
    /// On the server that participant's record; on a client always the local player's.
    [[nodiscard]] EntityPtr GetEntity(const PlayerEntry& entry) const;
    /// False for an object that is not an entity.
    [[nodiscard]] static bool IsKind(const Object& object, const Ref<EntityId>& kind);

    OneTimeEvent<EntityPtr> OnDataSet;

private:
    void OnCreate() override;

    Ref<EntityId> entityId;
    Ref<PlayerID> player;
    EntityPtr entity;
};

}  // namespace tarnex
