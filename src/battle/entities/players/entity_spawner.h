#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class EntityDB;
class PlayerID;
class TeamProxy;

/// The only road by which a participant's cards become objects.
class EntitySpawner : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<EntityTag>;

public:
    static void Describe(Type<EntitySpawner>& type);

    /// Server. Gives none for no entity.
    Ref<Object> SpawnEntity(const EntityPtr& entity, Vec2 position);
    /// This participant's record of a kind, or null.
    [[nodiscard]] EntityPtr GetEntityForId(const std::string& id) const;
    void RaiseOnSpawned(const Ref<Object>& entity) { OnEntitySpawned.Fire(entity); }

    /// Both fire on the server and on the owner's client: when the object exists, and when it is built.
    Signal<Ref<Object>> OnEntityDropped;
    Signal<Ref<Object>> OnEntitySpawned;

private:
    void InitEntity(Object& entity);
    void RpcSpawnEntity(const std::string& id, const Ref<Object>& entity);

    Ref<EntityDB> entities;
    Ref<PlayerID> playerID;
    Ref<TeamProxy> playerTeam;
};

/// Sends both decks to the client, for the end screen.
class EntityHandContainer : public ZBNetworkBehaviour {
public:
    static void Describe(Type<EntityHandContainer>& type);

    void RetrieveDeck();
    void SendTurretList();

    std::vector<std::string> MyTurretCollection;
    std::vector<std::string> EnemyTurretCollection;

private:
    void OnCreate() override;
    void OnPlayerReconnected(const Ref<Object>& player);
    void RpcRecieveTurretList(const std::vector<std::string>& myList, const std::vector<std::string>& theirList);

    Ref<PlayerID> playerID;
};

/// Counts, on the server, how often each card was played.
class EntityUsageTracker : public ZBBehaviour {
public:
    static constexpr int kNotInDeck = -1;

    static void Describe(Type<EntityUsageTracker>& type);

    /// Every card that the participant owns, by id.
    [[nodiscard]] const OrderedMap<std::string, int>& EntityUsage() const { return entityUsage; }

private:
    void OnStart() override;
    void ListCards();
    void OnEntitySpawned(const Ref<Object>& entity);

    Ref<EntitySpawner> spawner;
    Ref<PlayerID> player;
    OrderedMap<std::string, int> entityUsage;
};

}  // namespace tarnex
