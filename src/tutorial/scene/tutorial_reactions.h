#pragma once

#include <vector>

#include "battle/entities/entity_fwd.h"
#include "battle/entities/team_id.h"
#include "tutorial/scene/tutorial_manager.h"

// The sensors of scene tutorials. Each watches one kind of battle event while its state is current, fires its
// wired event once, and may note the entity involved in the tutorial's registry for later states.

namespace tarnex {

class AbilityManager;
class Deflector;
class EntityId;
class EntitySpawner;
class Health;
class SpawnAbility;
class TutorialRegistryId;

/// One of the local player's entities finished building.
class OnSpawnedEntity : public TutorialReaction {
public:
    static void Describe(Type<OnSpawnedEntity>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Spawned(const Ref<Object>& entity);

    std::vector<Ref<EntityId>> acceptableIds;
    Ref<TutorialRegistryId> entityId;
    EmptyEvent onSpawnEntity;
    bool warned = false;
};

/// One of the local player's cards of a kind was dropped, and its entity exists.
class OnEntityDropped : public TutorialReaction {
public:
    static void Describe(Type<OnEntityDropped>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Dropped(const Ref<Object>& entity);

    Ref<EntityId> id;
    Ref<TutorialRegistryId> entityId;
    EmptyEvent onSpawnEntity;
};

/// The registered entity took damage. It must be registered when the state begins.
class OnEntityDamaged : public TutorialReaction {
public:
    static void Describe(Type<OnEntityDamaged>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Damaged(float amount, Vec2 direction);

    Ref<TutorialRegistryId> entityId;
    EmptyEvent onEntityDamaged;
    Ref<Health> health;
};

/// The registered entity died. It must be registered when the state begins.
class OnEntityDestroyed : public TutorialReaction {
public:
    static void Describe(Type<OnEntityDestroyed>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Died();

    Ref<TutorialRegistryId> entityId;
    EmptyEvent onEntityDestroyed;
    Ref<Health> health;
};

/// The registered entity died, or went without dying, such as a tower taken back while its drones built it. From
/// then on the next card of the kind `id` that the local player drops takes its place under the key, and the watch
/// goes on with that one. It has no latch, so that a lesson that waits on a tower says each time that it was lost and
/// asks again, however often that happens while its state is current.
class OnEntityLost : public TutorialReaction {
public:
    static void Describe(Type<OnEntityLost>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Dropped(const Ref<Object>& entity);

    Ref<TutorialRegistryId> entityId;
    Ref<EntityId> id;
    EmptyEvent onLost;
    EmptyEvent onReplaced;
    Ref<Object> watched;
    bool lost = false;
};

/// A new hand with at least one card was laid out.
class OnHandChanged : public TutorialReaction {
public:
    static void Describe(Type<OnHandChanged>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void NewHand(const std::vector<EntityPtr>& hand);

    EmptyEvent onHandChanged;
};

/// Any tower of a team fired, also one built while the state lasts.
class OnActivateAnyTower : public TutorialReaction {
public:
    static void Describe(Type<OnActivateAnyTower>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Watch(const Ref<AbilityManager>& ability);
    void Spawned(const Ref<Object>& entity);
    void Activated();

    TeamID teamId = TeamID::None;
    EmptyEvent onActivateTower;
    std::vector<Ref<AbilityManager>> abilities;
};

/// A shield of a team deflected a shot, or died, whichever came first.
class OnShieldDeflection : public TutorialReaction {
public:
    static void Describe(Type<OnShieldDeflection>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Spawned(const Ref<Object>& entity);
    void ObjectSpawned(const Ref<Object>& object);
    void Deflected();
    void Killed();

    TeamID teamId = TeamID::None;
    EmptyEvent onDeflect;
    EmptyEvent onKilled;
    std::vector<Ref<Deflector>> deflectors;
    std::vector<Ref<SpawnAbility>> unsubscribe;
};

/// A lantern was built near a point. Fires for each one.
class OnPlaceLanternInRadiusFromTargetLocation : public TutorialReaction {
public:
    static void Describe(Type<OnPlaceLanternInRadiusFromTargetLocation>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Spawned(const Ref<Object>& entity);

    Ref<Object> target;
    float acceptanceRadius = 1;
    bool debugDraw = false;
    Ref<EntityId> lanternId;
    EmptyEvent onLanternPlaced;
};

/// The local player may now place an entity at a point, checked a frame after the start and after each change of
/// the ground.
class OnCanPlaceAtPosition : public TutorialReaction {
public:
    static void Describe(Type<OnCanPlaceAtPosition>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void TerrainChanged(Vec2 position, float radius);
    Sequence CheckPlacement();

    Ref<Object> target;
    Ref<EntityId> entityId;
    EmptyEvent onCanPlace;
    Ref<Object> entityPrefab;
    bool started = false;
};

/// Notes, for the whole scene, each entity of a kind and team that is built, so that later states can refer to it.
class TutorialRegisterOnSpawn : public ZBBehaviour {
public:
    static void Describe(Type<TutorialRegisterOnSpawn>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Spawned(const Ref<Object>& entity);

    TeamID team = TeamID::None;
    Ref<EntityId> entityId;
    Ref<TutorialRegistryId> registryId;
    Ref<TutorialComponent> tutorial;
};

}  // namespace tarnex
