#pragma once

#include <memory>
#include <vector>

#include "battle/towers/missiles/missile_reaction.h"

namespace tarnex {

class DamageReaction;
class Stat;
class StatLoader;
class Team;

/// Which peers make the copy. Only `ServerSpawn` puts it on the network.
enum class SpawnOptions { ServerSpawn = 0, OnlyServer = 1, OnlyClient = 2, Both = 3 };
TARNEX_ENUM(SpawnOptions, ServerSpawn, OnlyServer, OnlyClient, Both);

/// Makes a copy of a template at the hit: an effect, another missile, a gate's exit.
class SpawnReaction : public MissileReaction {
public:
    static void Describe(Type<SpawnReaction>& type);

    /// Gives the object this missile's stats, on every peer.
    void InitAsMissile(const Ref<Object>& object);

    /// With the copy. Clients hear of a networked one too.
    Signal<Ref<Object>> OnSpawn;

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;
    void RpcOnSpawn(const Ref<Object>& object);
    void RpcInitAsMissile(const Ref<Object>& object);
    [[nodiscard]] bool SpawnsHere() const;
    [[nodiscard]] Ref<Object> MakeCopy(Vec2 position);
    void RemoveLater(const Ref<Object>& copy);

    Ref<Object> toSpawn;
    bool muteSpawnedObject = false;
    SpawnOptions options = SpawnOptions::ServerSpawn;
    float normalOffset = 0;
    /// The copy takes this missile's side and stats.
    bool initAsMissile = false;
    bool raiseOnTerrainChanged = false;
    float scale = 1;
    Ref<Stat> optionalScaleStat;
    float scaleMultiplierIfStat = 1;
    bool spawnWithSpinesRotation = false;
    bool doDestroyAfterTime = false;
    float destroyTime = 0;
    Ref<Stat> destroyTimeStat;
    Ref<StatLoader> stats;
    Ref<Team> team;
};

/// Grows a block of land at the hit.
class SpawnLandReaction : public MissileReaction {
public:
    static void Describe(Type<SpawnLandReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    float normalOffset = 0;
    Ref<Stat> scaleStat;
    Ref<StatLoader> statLoader;
};

/// Cuts a crater at the hit. The server decides, and the terrain tells the clients.
class CarveReaction : public MissileReaction {
public:
    static void Describe(Type<CarveReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    /// The crater's width.
    Ref<Stat> explosionRadiusStat;
    Ref<StatLoader> stats;
};

/// What the missiles of one split have hit. They outlive their parent, so they own it together.
using SiblingHits = std::shared_ptr<std::vector<Ref<Object>>>;

/// Deals modified damage to what a sibling has hit before.
class SiblingProjectile : public ZBBehaviour {
public:
    static void Describe(Type<SiblingProjectile>& type);

    SiblingHits Hits;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnBeforeDamage(Ref<Object> target);

    float modifier = 1;
    Ref<DamageReaction> damage;
};

/// Makes siblings of what its spawn reactions make.
class SiblingProjectileParent : public ZBBehaviour {
public:
    static void Describe(Type<SiblingProjectileParent>& type);

private:
    void OnCreate() override;
    void Adopt(Ref<Object> sibling);

    std::vector<Ref<SpawnReaction>> spawnReactions;
    SiblingHits hits;
};

}  // namespace tarnex
