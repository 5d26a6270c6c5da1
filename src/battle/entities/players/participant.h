#pragma once

#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class EntityDB;
class PlayerID;
class StandardEntityHand;
class Stat;
class StaticEntityStatLoader;
class StatLoader;
class Team;

/// Lets only the clients of its own side see a participant's object.
class TeamProximityChecker : public ZBNetworkBehaviour {
public:
    static void Describe(Type<TeamProximityChecker>& type);

private:
    static constexpr float kUpdateCooldown = 10;

    void OnFrame() override;
    bool OnRebuildObservers(std::vector<ConnectionPtr>& observers, bool initial) override;
    bool OnCheckObserver(const ConnectionPtr& connection) override;
    [[nodiscard]] bool IsOnMyTeam(const Object& other) const;

    /// Only the owner's connection sees the object.
    bool forceHidden = false;
    Ref<Team> myTeam;
    Ref<NetObject> net;
    float curUpdateCooldown = -1;
};

/// Tells a client which kinds the battle uses.
class AssetBundleSync : public ZBNetworkBehaviour {
public:
    static void Describe(Type<AssetBundleSync>& type);

    /// Server. The list is that of `EntityDB::EntitiesInUseString`.
    void LoadEntities(const std::string& entities);

private:
    void RpcLoadEntities(const std::string& entities);

    Ref<EntityDB> db;
};

/// Gives a client's player object the identity of the player who is logged in.
class ClientPlayerIdSetter : public ZBBehaviour {
public:
    static void Describe(Type<ClientPlayerIdSetter>& type);

private:
    void OnCreate() override;

    Ref<PlayerID> playerID;
};

/// Loads a participant's own stats on the server.
class PlayerStatLoader : public ZBBehaviour {
    using Filters = ComponentFilters<PlayerTag, StatLoadingTag>;

public:
    static void Describe(Type<PlayerStatLoader>& type);

private:
    void OnCreate() override;

    Ref<StatLoader> stats;
};

/// Has no behaviour: it makes the content check insist on what a player object needs to know its ship's health.
class SyncShipHealth : public ZBNetworkBehaviour {
public:
    static void Describe(Type<SyncShipHealth>& type);

private:
    Ref<StaticEntityStatLoader> staticStats;
    Ref<StandardEntityHand> hand;
    Ref<Team> team;
    Ref<Stat> healthStat;
};

}  // namespace tarnex
