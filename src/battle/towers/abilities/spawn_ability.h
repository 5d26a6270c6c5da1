#pragma once

#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_event.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class AbilityManager;
class Aimer;
class Stat;
class StatLoader;
class TeamProxy;

/// For an ability that hears its tower's activation through code instead of through the template's wiring.
class AbilityBase : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<AbilityTag>;

public:
    static void Describe(Type<AbilityBase>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnAbilityActivate() {}

    Ref<AbilityManager> manager;
};

/// Makes a salvo of objects at the muzzle, each with the tower's stats and side. The server spawns them; clients are
/// told of each one and raise the same event.
class SpawnAbility : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<EntityTag>;

public:
    static void Describe(Type<SpawnAbility>& type);

    /// Starts a salvo on the server. Every activation has its own.
    void OnAbilityActivate();
    /// Server: one object, now.
    Ref<Object> Spawn();
    void InitObject(Object& object);

    /// All so far, also those that are gone.
    [[nodiscard]] const std::vector<Ref<Object>>& SpawnedObjects() const { return spawnedObjects; }

    GameObjectEvent OnSpawn;

private:
    void OnValidate() override;
    Sequence Salvo();
    void RpcOnSpawn(const Ref<Object>& spawn);
    void Announce(const Ref<Object>& object);

    std::vector<Ref<Object>> spawnedObjects;
    bool lockAimerWhileShooting = false;
    /// One entry a round: the wait since the round before.
    std::vector<float> roundDelayArray{0};
    Ref<Object> prefabToSpawn;
    float screenShakeIntensity = 0;
    Ref<StatLoader> stats;
    Ref<TeamProxy> team;
    Ref<Aimer> aimer;
};

/// Launches what the tower's `SpawnAbility` makes, along the aim.
class ShootAbility : public ZBBehaviour {
    using Filters = ComponentFilters<AbilityTag>;

public:
    static void Describe(Type<ShootAbility>& type);

    /// On a client only a simulated shot gets its velocity here; a live one is sent the server's.
    void InitObject(Object& object, Vec2 direction, float power, bool simulating);

    /// The whole width of the scatter, in degrees; none for a gun without one.
    [[nodiscard]] const Ref<Stat>& SpreadStat() const { return optionalSpreadStat; }

    /// On every peer.
    ZBEvent<Ref<Object>> OnShoot;

private:
    void OnStart() override;
    void OnSpawn(Ref<Object> object);

    /// Degrees, clockwise.
    float offset = 0;
    Ref<SpawnAbility> spawn;
    Ref<Aimer> aimer;
    Ref<StatLoader> statLoader;
    /// The whole width of the scatter, in degrees.
    Ref<Stat> optionalSpreadStat;
};

}  // namespace tarnex
