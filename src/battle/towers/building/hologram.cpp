/*
 * Replaces a placed hologram with a weakened copy of a random entity from its owner's deck. The
 * server spawns the decoy, waits for its stats, weakens it, destroys the hologram and then fires
 * OnSpawnedFakeThing, which EntityBuilders uses to order a drone. Clients only learn which entity
 * is the decoy, so that its owner can see a mark on it.
 */
#include "battle/towers/building/hologram.h"

#include "base/random.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/building/building_offset.h"
#include "battle/towers/passives/income.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "metagame/player_entity_decks.h"

namespace tarnex {

TARNEX_REGISTER(Hologram);
TARNEX_REGISTER(SpawnedFromHologram);

namespace {

Vec2 BaseOffset(const Object& entity) { return entity.GetComponent<BuildingOffset>()->ColliderRadiusVector(); }

}  // namespace

void Hologram::Describe(Type<Hologram>& type) {
    type.ComponentRef<&Hologram::playerId>("playerId")
        .ComponentRef<&Hologram::statLoader>("statLoader")
        .Field<&Hologram::turretBlacklist>("turretBlacklist")
        .Field<&Hologram::stats>("stats")
        .Field<&Hologram::costModifier>("costModifier")
        .Field<&Hologram::hologramCostModifier>("hologramCostModifier")
        .Field<&Hologram::indicator>("indicator");
    Networked(type).Rpc<&Hologram::RpcTurretNotify>("RpcTurretNotify");
}

void Hologram::OnStart() {
    if (!NetServer::Active()) return;
    const Ref<Object> fake = SpawnFake();
    // With nothing to copy, the decoy is built as itself.
    if (!fake) return OnSpawnedFakeThing.Fire(&GetObject());

    fake->AddComponent<SpawnedFromHologram>();
    // The copy must not bring in gold like the real entity.
    Destroy(fake->GetComponent<MinerGoldGeneration>());
    Send<&Hologram::RpcTurretNotify>(fake);
    // Modifications need the loaded values, so the rest waits for them. The event comes last, so
    // the build order is made for a decoy that is already weakened.
    fake->GetComponent<StatLoader>()->OnStatsLoaded.Add(this, [this, fake] {
        Weaken(*fake->GetComponent<StatLoader>());
        fake->SetName("Hologram(Clone)");
        NetServer::Destroy(&GetObject());
        OnSpawnedFakeThing.Fire(fake);
    });
}

Ref<Object> Hologram::SpawnFake() {
    std::vector<EntityPtr> candidates;
    for (const auto& [id, entity] : Singletons().Get<PlayerEntityDecks>()->Decks().At(playerId->ID())) {
        if (std::ranges::find(turretBlacklist, entity->UnityID()) == turretBlacklist.end())
            candidates.push_back(entity);
    }
    if (candidates.empty()) return nullptr;
    const EntityPtr kind = Random::Pick(candidates);
    // Aligns the bases rather than the centres. A hologram at height 5 with an offset of 1.2 has
    // its base at 3.8, so a kind with an offset of 2 is spawned at 5.8. The prefab is asked
    // because the entity doesn't exist yet.
    const Vec2 base = GetObject().Position().XY() - BaseOffset(GetObject());
    return playerId->Player()->GetComponent<EntitySpawner>()->SpawnEntity(
        kind, base + BaseOffset(*kind->LoadPrefabIntoMemory()));
}

void Hologram::Weaken(StatLoader& fake) {
    for (const Ref<Stat>& stat : stats) {
        // Each amount comes from the hologram's own value of the same stat. Stats that the decoy
        // lacks are skipped.
        if (const StatValuePtr value = fake.Get(stat, true)) value->AddModification(statLoader->GetValue(stat));
    }
    // Here the two stats differ: the hologram's hologramCostModifier is added to the decoy's
    // costModifier.
    fake.Get(costModifier)->AddModification(statLoader->GetValue(hologramCostModifier));
}

void Hologram::RpcTurretNotify(const Ref<Object>& fake) {
    // The fake owns the wait, since this object is gone before the fake knows whose it is.
    const auto team = fake->GetComponent<Team>();
    // The indicator is captured by value, as this object may be gone when the handler runs. The
    // mark appears only for the owner and sits at the decoy's base, at {0, -1.2} for an offset of
    // {0, 1.2}.
    team->OnOwnershipSet.Add(team, [fake, mark = indicator](Ownership owner) {
        if (owner == Ownership::Mine) Instantiate(mark, fake)->SetLocalPosition(-BaseOffset(*fake));
    });
}

}  // namespace tarnex
