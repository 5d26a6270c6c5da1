/*
 * Turns events of the battle into steps of a tutorial. A reaction subscribes in OnEnable and
 * unsubscribes in OnDisable, so it listens while its state is on; a match invokes a wired event,
 * which the scene can tie to the next advance. Where a reaction sets Done, it does so before
 * invoking, and nothing here clears it. Reactions share entities through the tutorial's registry:
 * a spawn or a drop stores one under a key, and the damage and death reactions look it up when
 * they are enabled, so the storing must come first.
 */
#include "tutorial/scene/tutorial_reactions.h"

#include "battle/entities/asset_manager.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/global_entity_spawner.h"
#include "battle/entities/health.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/terrain/terrain_manager.h"
#include "battle/presentation/hotbar.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/passives/passives.h"
#include "foundation/extensions.h"
#include "tutorial/evaluators.h"
#include "utilities/draw_utils.h"

namespace tarnex {
namespace {

// Fails on an entity without an EntityReference, so a wrongly set up prefab shows up at once and
// not as a tutorial that never moves on.
[[nodiscard]] Ref<EntityId> KindOf(const Object& entity) {
    const auto reference = entity.GetComponent<EntityReference>();
    Check(reference, "A tutorial watched an object without an EntityReference: " + entity.Path());
    return reference->UnityID();
}

[[nodiscard]] bool IsKind(const Object& entity, const Ref<EntityId>& kind) {
    return ZBScriptableObject::AreEqual(KindOf(entity), kind);
}

[[nodiscard]] TeamID TeamOf(const Object& entity) {
    // Looked for up the hierarchy, because callers pass parts of an entity, such as the object
    // that holds an AbilityManager.
    const auto proxy = entity.GetComponent<TeamProxy>(Reach::Parents);
    Check(proxy && proxy->Origin(), "A tutorial watched an object without a team: " + entity.Path());
    return proxy->Origin()->TeamIdentifier();
}

/// The local player's spawner once there is a local player, while `reaction` is still on.
template <class Reaction>
void WithLocalSpawner(Reaction* reaction, Singletons& singletons, void (*use)(Reaction&, EntitySpawner&)) {
    singletons.Depend<LocalPlayer>(reaction, [reaction, use](const Ref<LocalPlayer>& local) {
        // The player may appear after the reaction was switched off. Subscribing then would leave
        // a subscription behind, since OnDisable has already run.
        if (!reaction->IsActiveAndEnabled()) return;
        const auto spawner = local->template GetComponent<EntitySpawner>();
        Check(spawner, "The local player has no EntitySpawner.");
        use(*reaction, *spawner);
    });
}

// For OnDisable, which must not wait: null when there is no local player, and then there is
// nothing to unsubscribe from.
[[nodiscard]] Ref<EntitySpawner> LocalSpawner(const Singletons& singletons) {
    const auto local = singletons.TryGet<LocalPlayer>();
    return local ? local->GetComponent<EntitySpawner>() : nullptr;
}

/// None once the registered object is destroyed.
[[nodiscard]] Ref<Health> RegisteredHealth(const TutorialReaction& reaction, const Ref<TutorialRegistryId>& key) {
    Check(reaction.Tutorial, "A tutorial reaction sits outside a tutorial.");
    // A key that was never filled fails here, while an entity that was registered and then
    // destroyed comes back as null.
    const Ref<Object> entity = reaction.Tutorial->Registered(key);
    if (!entity) return nullptr;
    const auto proxy = entity->GetComponent<HealthProxy>(Reach::Children);
    Check(proxy && proxy->Origin(), "The object registered under " + key->Name() + " has no HealthProxy.");
    return proxy->Origin();
}

}  // namespace

TARNEX_REGISTER(OnSpawnedEntity);
TARNEX_REGISTER(OnEntityDropped);
TARNEX_REGISTER(OnEntityDamaged);
TARNEX_REGISTER(OnEntityDestroyed);
TARNEX_REGISTER(OnEntityLost);
TARNEX_REGISTER(OnHandChanged);
TARNEX_REGISTER(OnActivateAnyTower);
TARNEX_REGISTER(OnShieldDeflection);
TARNEX_REGISTER(OnPlaceLanternInRadiusFromTargetLocation);
TARNEX_REGISTER(OnCanPlaceAtPosition);
TARNEX_REGISTER(TutorialRegisterOnSpawn);

void OnSpawnedEntity::Describe(Type<OnSpawnedEntity>& type) {
    type.Field<&OnSpawnedEntity::acceptableIds>("acceptableIds")
        .Field<&OnSpawnedEntity::entityId>("entityId")
        .Field<&OnSpawnedEntity::onSpawnEntity>("onSpawnEntity");
}

void OnSpawnedEntity::OnEnable() {
    // With an empty list none_of is true for each entity, so the reaction could never fire. The
    // exchange keeps this to one message, though OnEnable runs at each switch-on.
    if (acceptableIds.empty() && !std::exchange(warned, true)) {
        LogError("YOU HAVEN'T CHOSEN ANY ACCEPTABLE IDs FOR %", GetHierarchyPath(GetObject()));
    }
    WithLocalSpawner<OnSpawnedEntity>(this, Singletons(), [](OnSpawnedEntity& self, EntitySpawner& spawner) {
        spawner.OnEntitySpawned += {&self, &OnSpawnedEntity::Spawned};
    });
}

void OnSpawnedEntity::OnDisable() {
    if (const auto spawner = LocalSpawner(Singletons())) spawner->OnEntitySpawned -= {this, &OnSpawnedEntity::Spawned};
}

void OnSpawnedEntity::Spawned(const Ref<Object>& entity) {
    if (Done || !entity) return;
    const Ref<EntityId> kind = KindOf(*entity);
    if (std::ranges::none_of(acceptableIds, [&](const auto& id) { return ZBScriptableObject::AreEqual(id, kind); })) {
        return;
    }
    Done = true;
    // Here entityId is a registry key, and the kinds are in acceptableIds. It is optional, and
    // stored before the event, so that what the event sets off can look the entity up.
    if (entityId) Tutorial->Register(entityId, entity);
    onSpawnEntity.Invoke();
}

void OnEntityDropped::Describe(Type<OnEntityDropped>& type) {
    type.Field<&OnEntityDropped::id>("id")
        .Field<&OnEntityDropped::entityId>("entityId")
        .Field<&OnEntityDropped::onSpawnEntity>("onSpawnEntity");
}

void OnEntityDropped::OnEnable() {
    WithLocalSpawner<OnEntityDropped>(this, Singletons(), [](OnEntityDropped& self, EntitySpawner& spawner) {
        spawner.OnEntityDropped += {&self, &OnEntityDropped::Dropped};
    });
}

void OnEntityDropped::OnDisable() {
    if (const auto spawner = LocalSpawner(Singletons())) spawner->OnEntityDropped -= {this, &OnEntityDropped::Dropped};
}

void OnEntityDropped::Dropped(const Ref<Object>& entity) {
    if (Done || !entity || !IsKind(*entity, id)) return;
    Done = true;
    // Unlike in OnSpawnedEntity the key is required, since Register fails on an empty one.
    Tutorial->Register(entityId, entity);
    onSpawnEntity.Invoke();
}

void OnEntityDamaged::Describe(Type<OnEntityDamaged>& type) {
    type.Field<&OnEntityDamaged::entityId>("entityId").Field<&OnEntityDamaged::onEntityDamaged>("onEntityDamaged");
}

void OnEntityDamaged::OnEnable() {
    // Kept in a field so that OnDisable unsubscribes from this same Health, even if the key has
    // since passed to another entity. If the entity is gone already, the reaction stays silent.
    health = RegisteredHealth(*this, entityId);
    if (health) health->OnDamageEvt += {this, &OnEntityDamaged::Damaged};
}

void OnEntityDamaged::OnDisable() {
    if (health) health->OnDamageEvt -= {this, &OnEntityDamaged::Damaged};
}

void OnEntityDamaged::Damaged(float /*amount*/, Vec2 /*direction*/) {
    if (Done) return;
    Done = true;
    onEntityDamaged.Invoke();
}

void OnEntityDestroyed::Describe(Type<OnEntityDestroyed>& type) {
    type.Field<&OnEntityDestroyed::entityId>("entityId")
        .Field<&OnEntityDestroyed::onEntityDestroyed>("onEntityDestroyed");
}

void OnEntityDestroyed::OnEnable() {
    health = RegisteredHealth(*this, entityId);
    // One that is destroyed already is dead.
    if (!health) return Died();
    health->OnDeathEvt += {this, &OnEntityDestroyed::Died};
}

void OnEntityDestroyed::OnDisable() {
    if (!App::Closing() && health) health->OnDeathEvt -= {this, &OnEntityDestroyed::Died};
}

void OnEntityDestroyed::Died() {
    // Reached from OnEnable as well as from the signal, so a later switch-on with the entity gone
    // does nothing more.
    if (Done) return;
    Done = true;
    onEntityDestroyed.Invoke();
}

void OnEntityLost::Describe(Type<OnEntityLost>& type) {
    type.Field<&OnEntityLost::entityId>("entityId")
        .Field<&OnEntityLost::id>("id")
        .Field<&OnEntityLost::onLost>("onLost")
        .Field<&OnEntityLost::onReplaced>("onReplaced");
}

// This reaction goes round without Done: it waits for a loss, then for a replacement, then for the
// next loss. A tower that is taken back invokes onLost, a new one dropped invokes onReplaced, and
// taking that one back invokes onLost again.
void OnEntityLost::OnEnable() {
    Check(Tutorial && entityId && id, "OnEntityLost needs a tutorial, a key and the kind that replaces its entity.");
    // Asks first, because Registered fails on an unknown key. With nothing registered, the next
    // OnFrame reports a loss.
    watched = Tutorial->IsRegistered(entityId) ? Tutorial->Registered(entityId) : nullptr;
    lost = false;
    WithLocalSpawner<OnEntityLost>(this, Singletons(), [](OnEntityLost& self, EntitySpawner& spawner) {
        spawner.OnEntityDropped += {&self, &OnEntityLost::Dropped};
    });
}

void OnEntityLost::OnDisable() {
    if (const auto spawner = LocalSpawner(Singletons())) spawner->OnEntityDropped -= {this, &OnEntityLost::Dropped};
}

// Looked at each frame, since a tower taken back goes without a death, and a killed one dies before it goes.
void OnEntityLost::OnFrame() {
    // Keeps onLost to one call per loss; Dropped clears the flag.
    if (lost) return;
    const auto proxy = watched ? watched->GetComponent<HealthProxy>(Reach::Children) : nullptr;
    // Returns while the entity is there and not known to be dead, so one without a HealthProxy
    // counts as standing until it is destroyed. One whose Alive() is false is lost now, though its
    // object still exists.
    if (watched && !(proxy && proxy->Origin() && !proxy->Origin()->Alive())) return;
    lost = true;
    onLost.Invoke();
}

void OnEntityLost::Dropped(const Ref<Object>& entity) {
    // Another dropped while the first still stands is left to the lesson's other reactions.
    if (!lost || !entity || !IsKind(*entity, id)) return;
    // The key, the watch and the flag are renewed before the event, so its handlers find the new
    // entity and OnFrame watches that one from here on.
    Tutorial->Register(entityId, entity);
    watched = entity;
    lost = false;
    onReplaced.Invoke();
}

void OnHandChanged::Describe(Type<OnHandChanged>& type) { type.Field<&OnHandChanged::onHandChanged>("onHandChanged"); }

// The result of Get is used at once, with no Depend, so the HotbarManager must exist by the time
// the state starts.
void OnHandChanged::OnEnable() { Singletons().Get<HotbarManager>()->OnNewHandSetup += {this, &OnHandChanged::NewHand}; }

void OnHandChanged::OnDisable() {
    if (const auto hotbar = Singletons().TryGet<HotbarManager>()) {
        hotbar->OnNewHandSetup -= {this, &OnHandChanged::NewHand};
    }
}

void OnHandChanged::NewHand(const std::vector<EntityPtr>& hand) {
    if (Done || hand.empty()) return;
    Done = true;
    onHandChanged.Invoke();
}

void OnActivateAnyTower::Describe(Type<OnActivateAnyTower>& type) {
    type.Field<&OnActivateAnyTower::teamId>("teamId").Field<&OnActivateAnyTower::onActivateTower>("onActivateTower");
}

void OnActivateAnyTower::OnEnable() {
    // Towers already standing won't come through the spawn signal, so they are searched for here,
    // and later ones are caught by Spawned.
    for (const Ref<AbilityManager>& ability : Scenes::FindAll<AbilityManager>()) Watch(ability);
    Singletons().Depend<GlobalEntitySpawner>(this, [this](const Ref<GlobalEntitySpawner>& spawner) {
        if (IsActiveAndEnabled()) spawner->OnEntitySpawned += {this, &OnActivateAnyTower::Spawned};
    });
}

void OnActivateAnyTower::OnDisable() {
    if (const auto spawner = Singletons().TryGet<GlobalEntitySpawner>()) {
        spawner->OnEntitySpawned -= {this, &OnActivateAnyTower::Spawned};
    }
    for (const Ref<AbilityManager>& ability : abilities) {
        if (ability) ability->OnAbilityActivate -= {this, &OnActivateAnyTower::Activated};
    }
}

void OnActivateAnyTower::Spawned(const Ref<Object>& entity) {
    if (entity) {
        for (const Ref<AbilityManager>& ability : entity->GetComponents<AbilityManager>(Reach::Children))
            Watch(ability);
    }
}

void OnActivateAnyTower::Watch(const Ref<AbilityManager>& ability) {
    // Other teams' abilities are never subscribed to, so Activated needs no team test.
    if (TeamOf(ability->GetObject()) != teamId) return;
    // Subscribe afresh after a switch-off, but never twice at once.
    ability->OnAbilityActivate -= {this, &OnActivateAnyTower::Activated};
    ability->OnAbilityActivate += {this, &OnActivateAnyTower::Activated};
    if (std::ranges::find(abilities, ability) == abilities.end()) abilities.push_back(ability);
}

void OnActivateAnyTower::Activated() {
    if (Done) return;
    Done = true;
    onActivateTower.Invoke();
}

void OnShieldDeflection::Describe(Type<OnShieldDeflection>& type) {
    type.Field<&OnShieldDeflection::teamId>("teamId")
        .Field<&OnShieldDeflection::onDeflect>("onDeflect")
        .Field<&OnShieldDeflection::onKilled>("onKilled");
}

void OnShieldDeflection::OnEnable() {
    for (const Ref<SpawnAbility>& ability : Scenes::FindAll<SpawnAbility>())
        Spawned(Ref<Object>(&ability->GetObject()));
    Singletons().Depend<GlobalEntitySpawner>(this, [this](const Ref<GlobalEntitySpawner>& spawner) {
        if (IsActiveAndEnabled()) spawner->OnEntitySpawned += {this, &OnShieldDeflection::Spawned};
    });
}

void OnShieldDeflection::OnDisable() {
    if (const auto spawner = Singletons().TryGet<GlobalEntitySpawner>()) {
        spawner->OnEntitySpawned -= {this, &OnShieldDeflection::Spawned};
    }
    for (const Ref<SpawnAbility>& ability : unsubscribe) {
        if (ability) ability->OnSpawn -= {this, &OnShieldDeflection::ObjectSpawned};
    }
    for (const Ref<Deflector>& deflector : deflectors) {
        if (!deflector) continue;
        deflector->OnDeflect -= {this, &OnShieldDeflection::Deflected};
        if (const auto health = deflector->GetComponent<Health>())
            health->OnDeathEvt -= {this, &OnShieldDeflection::Killed};
    }
}

void OnShieldDeflection::Spawned(const Ref<Object>& entity) {
    Check(entity, "A spawned entity was missing.");
    const auto ability = entity->GetComponent<SpawnAbility>();
    if (!ability) return;
    ability->OnSpawn += {this, &OnShieldDeflection::ObjectSpawned};
    unsubscribe.push_back(ability);
    // An ability found late may have spawned objects before OnSpawn was subscribed; without this
    // loop their deflections would be missed.
    for (const Ref<Object>& object : ability->SpawnedObjects()) ObjectSpawned(object);
}

void OnShieldDeflection::ObjectSpawned(const Ref<Object>& object) {
    if (!object) return;
    const auto deflector = object->GetComponent<Deflector>();
    // An object can be offered more than once, by the loop over SpawnedObjects and by OnSpawn, and
    // a second subscription would call the handlers twice per event.
    if (!deflector || std::ranges::find(deflectors, deflector) != deflectors.end()) return;
    // Tested after the Deflector, because TeamOf fails on an object without a team, and objects of
    // no interest needn't have one.
    if (TeamOf(*object) != teamId) return;
    deflectors.push_back(deflector);
    deflector->OnDeflect += {this, &OnShieldDeflection::Deflected};
    // A deflector without Health can still deflect, but never leads to onKilled.
    if (const auto health = object->GetComponent<Health>()) health->OnDeathEvt += {this, &OnShieldDeflection::Killed};
}

void OnShieldDeflection::Deflected() {
    if (Done) return;
    Done = true;
    onDeflect.Invoke();
}

// Shares Done with Deflected, so the first of the two outcomes decides: once a deflection has been
// seen, a death invokes nothing.
void OnShieldDeflection::Killed() {
    if (Done) return;
    Done = true;
    onKilled.Invoke();
}

void OnPlaceLanternInRadiusFromTargetLocation::Describe(Type<OnPlaceLanternInRadiusFromTargetLocation>& type) {
    using Self = OnPlaceLanternInRadiusFromTargetLocation;
    type.Field<&Self::target>("target")
        .Field<&Self::acceptanceRadius>("acceptanceRadius")
        .Field<&Self::debugDraw>("debugDraw")
        .Field<&Self::lanternId>("lanternId")
        .Field<&Self::onLanternPlaced>("onLanternPlaced");
}

void OnPlaceLanternInRadiusFromTargetLocation::OnEnable() {
    using Self = OnPlaceLanternInRadiusFromTargetLocation;
    if (debugDraw && target) DrawUtils::DrawCircle(target->Position().XY(), acceptanceRadius, Color::Red(), 60);
    WithLocalSpawner<Self>(this, Singletons(), [](Self& self, EntitySpawner& spawner) {
        spawner.OnEntitySpawned += {&self, &Self::Spawned};
    });
}

void OnPlaceLanternInRadiusFromTargetLocation::OnDisable() {
    if (const auto spawner = LocalSpawner(Singletons())) {
        spawner->OnEntitySpawned -= {this, &OnPlaceLanternInRadiusFromTargetLocation::Spawned};
    }
}

void OnPlaceLanternInRadiusFromTargetLocation::Spawned(const Ref<Object>& entity) {
    // Done isn't used here, so each fitting lantern placed while the reaction is on invokes the
    // event again.
    if (!entity || !IsKind(*entity, lanternId)) return;
    // The rim counts: with a radius of 2 and the target at (1, 0), a lantern at (3, 0) is exactly
    // 2 away and accepted, while one at (3.5, 0) is 2.5 away and refused.
    if (Distance(entity->Position().XY(), target->Position().XY()) > acceptanceRadius) return;
    onLanternPlaced.Invoke();
}

void OnCanPlaceAtPosition::Describe(Type<OnCanPlaceAtPosition>& type) {
    type.Field<&OnCanPlaceAtPosition::target>("target")
        .Field<&OnCanPlaceAtPosition::entityId>("entityId")
        .Field<&OnCanPlaceAtPosition::onCanPlace>("onCanPlace");
}

void OnCanPlaceAtPosition::OnEnable() {
    Singletons().Depend<TerrainManager>(this, [this](const Ref<TerrainManager>& terrain) {
        if (IsActiveAndEnabled()) terrain->OnTerrainChanged += {this, &OnCanPlaceAtPosition::TerrainChanged};
    });
    // The subscription above is renewed at each switch-on, while the first check and the request
    // for the prefab happen once.
    if (std::exchange(started, true)) return;
    // Can start before entityPrefab is set, because CheckPlacement lets a frame pass before
    // reading it.
    StartSequence(CheckPlacement());
    Assert(entityId, "EntityId was null in OnCanPlaceAtPosition. No way to check placability :v");
    entityPrefab = Singletons().Get<AssetManager>()->GetEntityPrefab(entityId);
}

void OnCanPlaceAtPosition::OnDisable() {
    if (const auto terrain = Singletons().TryGet<TerrainManager>()) {
        terrain->OnTerrainChanged -= {this, &OnCanPlaceAtPosition::TerrainChanged};
    }
}

void OnCanPlaceAtPosition::TerrainChanged(Vec2 /*position*/, float /*radius*/) {
    // Where the terrain changed doesn't matter: a change anywhere leads to a fresh check of the
    // target.
    if (!Done && IsActiveAndEnabled()) StartSequence(CheckPlacement());
}

Sequence OnCanPlaceAtPosition::CheckPlacement() {
    co_await NextFrame();
    if (Done) co_return;
    while (!entityPrefab) co_await NextFrame();
    // The prefab carries the placement rules of its kind, so the spot can be tested without
    // spawning anything.
    const auto selector = entityPrefab->GetComponent<PlacableLocationSelector>(Reach::Children);
    const auto restrictor = Singletons().Get<LocalPlayer>()->GetComponent<PlacementLocationRestrictor>();
    // A refusal, or a missing component, ends this check quietly; the next terrain change starts a
    // new one.
    if (!selector || !restrictor || !restrictor->CanPlace(*selector, target->Position().XY())) co_return;
    Done = true;
    onCanPlace.Invoke();
}

void TutorialRegisterOnSpawn::Describe(Type<TutorialRegisterOnSpawn>& type) {
    type.Field<&TutorialRegisterOnSpawn::team>("team")
        .Field<&TutorialRegisterOnSpawn::entityId>("entityId")
        .Field<&TutorialRegisterOnSpawn::registryId>("registryId")
        .ComponentRef<&TutorialRegisterOnSpawn::tutorial>("tutorial");
}

void TutorialRegisterOnSpawn::OnEnable() {
    Singletons().Depend<GlobalEntitySpawner>(this, [this](const Ref<GlobalEntitySpawner>& spawner) {
        if (IsActiveAndEnabled()) spawner->OnEntitySpawned += {this, &TutorialRegisterOnSpawn::Spawned};
    });
}

void TutorialRegisterOnSpawn::OnDisable() {
    if (const auto spawner = Singletons().TryGet<GlobalEntitySpawner>()) {
        spawner->OnEntitySpawned -= {this, &TutorialRegisterOnSpawn::Spawned};
    }
}

// A second entity of the kind takes the key over: the later one is what the tutorial talks about.
void TutorialRegisterOnSpawn::Spawned(const Ref<Object>& entity) {
    // The kind is tested first, so TeamOf, which fails on an entity without a team, is asked about
    // the wanted kind alone. Here entityId is that kind, and registryId the key.
    if (entity && IsKind(*entity, entityId) && TeamOf(*entity) == team) tutorial->Register(registryId, entity);
}

}  // namespace tarnex
