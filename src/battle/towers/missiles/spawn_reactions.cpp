/*
 * Reactions that turn a missile's hit into something in the world: a copy of a template, a block
 * of land or a crater. A simulated hit changes nothing, and a real one is carried out by the peers
 * whose job it is, which for the terrain means the server. Spawned copies are announced through
 * OnSpawn. The sibling classes build on that signal: a parent gives each new copy the same hit
 * list, which the copies read and extend just before they deal damage.
 */
#include "battle/towers/missiles/spawn_reactions.h"

#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/carve_manager.h"
#include "battle/match/terrain/terrain_manager.h"
#include "battle/towers/missiles/damage_reactions.h"
#include "engine/animation/world_skeleton.h"
#include "engine/net/net_manager.h"
#include "services/audio/sound_components.h"
#include "utilities/timers.h"

namespace tarnex {

TARNEX_REGISTER(SpawnReaction);
TARNEX_REGISTER(SpawnLandReaction);
TARNEX_REGISTER(CarveReaction);
TARNEX_REGISTER(SiblingProjectile);
TARNEX_REGISTER(SiblingProjectileParent);

void SpawnReaction::Describe(Type<SpawnReaction>& type) {
    type.Field<&SpawnReaction::toSpawn>("toSpawn")
        .Field<&SpawnReaction::muteSpawnedObject>("muteSpawnedObject")
        .Field<&SpawnReaction::options>("options")
        .Field<&SpawnReaction::normalOffset>("normalOffset")
        .Field<&SpawnReaction::initAsMissile>("initAsMissile")
        .Field<&SpawnReaction::raiseOnTerrainChanged>("raiseOnTerrainChanged")
        .Field<&SpawnReaction::scale>("scale")
        .Field<&SpawnReaction::optionalScaleStat>("optionalScaleStat")
        .Field<&SpawnReaction::scaleMultiplierIfStat>("scaleMultiplierIfStat")
        .Field<&SpawnReaction::spawnWithSpinesRotation>("spawnWithSpinesRotation")
        .Field<&SpawnReaction::doDestroyAfterTime>("doDestroyAfterTime")
        .Field<&SpawnReaction::destroyTime>("destroyTime")
        .Field<&SpawnReaction::destroyTimeStat>("destroyTimeStat")
        .ComponentRef<&SpawnReaction::stats>("stats")
        .ComponentRef<&SpawnReaction::team>("team");
    Networked(type)
        .Rpc<&SpawnReaction::RpcOnSpawn>("RpcOnSpawn")
        .Rpc<&SpawnReaction::RpcInitAsMissile>("RpcInitAsMissile");
}

// The order matters: the copy gets its side, then goes on the network, and only then do messages
// name it, since a client can't look up an object it hasn't been sent. With initAsMissile the
// template needs a Team and a StatLoader, because both are used without a check.
void SpawnReaction::React(const CastHit& hit, bool simulating, bool) {
    if (simulating || !SpawnsHere()) return;
    // Comes before the null check, so a reaction without a template is switched off by its first
    // real hit as well.
    SetEnabled(false);
    if (!toSpawn) {
        if (App::IsEditor()) LogError("SpawnReaction on % had a null thing to spawn!", GetObject().Path());
        return;
    }

    // The offset moves the copy out along the surface normal: a hit at (10, 4) with normal (0, 1)
    // and offset 0.5 spawns at (10, 4.5).
    const Ref<Object> copy = MakeCopy(hit.point + hit.normal * normalOffset);
    if (initAsMissile) copy->GetComponent<Team>()->SetTeamIdentifier(team->TeamIdentifier());
    if (options == SpawnOptions::ServerSpawn) {
        NetServer::Spawn(copy);
        Send<&SpawnReaction::RpcOnSpawn>(copy);
    }
    if (initAsMissile) InitAsMissile(copy);
    OnSpawn.Fire(copy);
    if (doDestroyAfterTime) RemoveLater(copy);
}

// ServerSpawn and OnlyServer both make the copy on the server. They part ways in React, which puts
// only the first on the network, and in RemoveLater, which has to take it off again.
bool SpawnReaction::SpawnsHere() const {
    if (options == SpawnOptions::Both) return true;
    return options == SpawnOptions::OnlyClient ? NetClient::Active() : NetServer::Active();
}

Ref<Object> SpawnReaction::MakeCopy(Vec2 position) {
    const Ref<Object> copy = Instantiate(toSpawn, position);
    if (muteSpawnedObject) copy->ForEachComponent<PostWwiseEvent>([](Component& sound) { sound.SetEnabled(false); });

    // The stat replaces the fixed scale and doesn't multiply it: a stat of 3 with a multiplier of
    // 2 gives 6, whatever scale says. The same size is reported to the terrain below.
    const float size = optionalScaleStat ? stats->GetValue(optionalScaleStat) * scaleMultiplierIfStat : scale;
    copy->SetLocalScale({size, size, size});
    if (raiseOnTerrainChanged) {
        Singletons().Depend<TerrainManager>(
            copy, [position, size](Ref<TerrainManager> terrain) { terrain->RaiseOnTerrainChanged(position, size); });
    }
    if (spawnWithSpinesRotation) {
        // The skeleton is the missile's own, not the copy's. Without one the copy keeps the
        // rotation it was made with.
        const Ref<WorldSkeleton> skeleton = GetComponent<WorldSkeleton>(Reach::Children);
        if (skeleton) copy->SetRotation(skeleton->GetObject().Rotation());
    }
    return copy;
}

// On the server this also tells the clients, who come back here through the RPC and copy from
// their own instance of this missile's stats. The object must already be networked for that
// message to reach its copy.
void SpawnReaction::InitAsMissile(const Ref<Object>& object) {
    if (NetServer::Active()) Send<&SpawnReaction::RpcInitAsMissile>(object);
    object->GetComponent<StatLoader>()->Copy(stats);
}

void SpawnReaction::RemoveLater(const Ref<Object>& copy) {
    // This only warns. The timer is still set, with a time of about 0.
    if (!destroyTimeStat && Approximately(destroyTime, 0)) {
        LogWarning(
            "doDestroyAfterTime was checked, but destroyTime is 0 and a stat was not specified. This will destroy the "
            "spawned object immediately.");
    }
    const float time = destroyTimeStat ? stats->GetValue(destroyTimeStat) : destroyTime;
    // Captures the copy and a flag instead of this, since the missile may be gone when the timer
    // fires. A networked copy has to be destroyed through the server, a local one directly.
    const auto remove = [copy, networked = options == SpawnOptions::ServerSpawn] {
        networked ? NetServer::Destroy(copy) : Destroy(copy);
    };
    Singletons().Get<TimerUtility>()->SetTimer(time, {copy, remove});
}

// Nulls are dropped here because listeners such as Adopt use the object without a check.
void SpawnReaction::RpcOnSpawn(const Ref<Object>& object) {
    if (object) OnSpawn.Fire(object);
}

void SpawnReaction::RpcInitAsMissile(const Ref<Object>& object) {
    if (object) InitAsMissile(object);
}

void SpawnLandReaction::Describe(Type<SpawnLandReaction>& type) {
    type.Field<&SpawnLandReaction::normalOffset>("normalOffset")
        .Field<&SpawnLandReaction::scaleStat>("scaleStat")
        .ComponentRef<&SpawnLandReaction::statLoader>("statLoader");
}

// Every peer that handles a real hit switches the reaction off, but only the server goes on to
// make land.
void SpawnLandReaction::React(const CastHit& hit, bool simulating, bool) {
    if (simulating) return;
    SetEnabled(false);
    if (!NetServer::Active()) return;
    // The callback reads the scale stat through this, so the request is made in this component's
    // name.
    Singletons().Depend<CarveManager>(
        this, [this, at = hit.point + hit.normal * normalOffset](Ref<CarveManager> carve) {
            carve->SpawnLandBlock(at, statLoader->GetValue(scaleStat), "Spawning land from " + ObjectName());
        });
}

void CarveReaction::Describe(Type<CarveReaction>& type) {
    type.Field<&CarveReaction::explosionRadiusStat>("explosionRadiusStat").ComponentRef<&CarveReaction::stats>("stats");
}

// Unlike the two reactions above, this one doesn't disable itself, so it can carve again on a
// further hit. The stat reference is checked before the server test, so that a bad setup is logged
// on clients too.
void CarveReaction::React(const CastHit& hit, bool simulating, bool) {
    if (simulating) return;
    if (!explosionRadiusStat) return LogError("Explosion radius null on %", ObjectName());
    if (!NetServer::Active()) return;
    Singletons().Depend<CarveManager>(this, [this, at = hit.point](Ref<CarveManager> carve) {
        // Get is used instead of GetValue so that a stat the missile lacks can be logged and
        // skipped.
        const StatValuePtr size = stats->Get(explosionRadiusStat);
        if (!size) return LogError("Explosion radius was null after get on %", ObjectName());
        if (!carve) return LogError("Carve was null ?!?!?!?");
        carve->Stamp(at, size->Value(), "Reaction of " + ObjectName());
    });
}

void SiblingProjectile::Describe(Type<SiblingProjectile>& type) {
    type.Field<&SiblingProjectile::modifier>("modifier").ComponentRef<&SiblingProjectile::damage>("damage");
}

void SiblingProjectile::OnEnable() { damage->OnBeforeDamage += {this, &SiblingProjectile::OnBeforeDamage}; }

void SiblingProjectile::OnDisable() { damage->OnBeforeDamage -= {this, &SiblingProjectile::OnBeforeDamage}; }

// Say two siblings with a modifier of 0.5 hit the same tower. The first doesn't find it in the
// list, adds it and deals plain damage; the second finds it and pushes 0.5. The list doesn't say
// who made a hit, so a missile's own earlier hit counts as well. A missile that was not adopted
// has no list and is left alone.
void SiblingProjectile::OnBeforeDamage(Ref<Object> target) {
    if (!Hits) return;
    if (std::ranges::find(*Hits, target) != Hits->end()) {
        damage->OneTimeDamageModifiers.push_back(modifier);
    } else {
        Hits->push_back(target);
    }
}

void SiblingProjectileParent::Describe(Type<SiblingProjectileParent>& type) {
    type.Field<&SiblingProjectileParent::spawnReactions>("spawnReactions");
}

void SiblingProjectileParent::OnCreate() {
    ZBBehaviour::OnCreate();
    // The list has to exist before the handlers are added, as Adopt hands out this pointer. Each
    // peer makes its own list, and nothing here sends it over the network.
    hits = std::make_shared<SiblingHits::element_type>();
    for (const Ref<SpawnReaction>& reaction : spawnReactions) {
        reaction->OnSpawn += {this, &SiblingProjectileParent::Adopt};
    }
}

void SiblingProjectileParent::Adopt(Ref<Object> sibling) { sibling->GetComponent<SiblingProjectile>()->Hits = hits; }

}  // namespace tarnex
