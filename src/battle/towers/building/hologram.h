#pragma once

#include <vector>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class EntityId;
class PlayerID;
class Stat;
class StatLoader;

/// The decoy card: the server replaces it with a weakened tower of a random kind from its owner's deck.
class Hologram : public ZBNetworkBehaviour {
public:
    static void Describe(Type<Hologram>& type);

    /// Server, with the fake. This object is being destroyed by then.
    Signal<Ref<Object>> OnSpawnedFakeThing;

private:
    void OnStart() override;
    [[nodiscard]] Ref<Object> SpawnFake();
    void Weaken(StatLoader& fake);
    void RpcTurretNotify(const Ref<Object>& fake);

    Ref<PlayerID> playerId;
    Ref<StatLoader> statLoader;
    std::vector<Ref<EntityId>> turretBlacklist;
    /// This card's values of these are relative changes of the fake's.
    std::vector<Ref<Stat>> stats;
    Ref<Stat> costModifier;
    Ref<Stat> hologramCostModifier;
    Ref<Object> indicator;
};

/// Marks a fake, on the server.
class SpawnedFromHologram : public ZBBehaviour {};

}  // namespace tarnex
