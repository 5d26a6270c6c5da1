/*
 * Passes the steps of an entity's life to one shared spawner, whose signals others can listen to.
 * With a build timer, the timer's events give placed and spawned; without one, the entity counts
 * as spawned as soon as it is enabled, and no placed call follows.
 */
#include "battle/entities/global_entity_spawner.h"

#include "battle/entities/players/entity_spawner.h"
#include "battle/towers/building/build_timer.h"

namespace tarnex {

TARNEX_REGISTER(GlobalEntitySpawner);
TARNEX_REGISTER(RaiseEntitySpawned);

void GlobalEntitySpawner::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void GlobalEntitySpawner::OnDestroy() { Singletons().Withdraw(this); }

void RaiseEntitySpawned::Describe(Type<RaiseEntitySpawned>& type) {
    type.SingletonRef<&RaiseEntitySpawned::spawner>("spawner");
    type.OptionalRef<&RaiseEntitySpawned::build>("build");
}

void RaiseEntitySpawned::OnEnable() {
    if (!build) return spawner->RaiseOnEntitySpawned(&GetObject());
    build->OnAfterPlaced += {this, &RaiseEntitySpawned::OnPlaced};
    build->OnBuiltBothOneTime += {this, &RaiseEntitySpawned::OnBuilt};
}

void RaiseEntitySpawned::OnStart() { spawner->RaiseOnEntityDropped(&GetObject()); }

void RaiseEntitySpawned::OnDisable() {
    // Without a build timer OnEnable subscribed to nothing.
    if (!build) return;
    build->OnAfterPlaced -= {this, &RaiseEntitySpawned::OnPlaced};
    build->OnBuiltBothOneTime -= {this, &RaiseEntitySpawned::OnBuilt};
}

void RaiseEntitySpawned::OnPlaced() { spawner->RaiseOnEntityPlaced(&GetObject()); }

void RaiseEntitySpawned::OnBuilt() {
    spawner->RaiseOnEntitySpawned(&GetObject());
    // The owner's own spawner hears of it after the shared one; a Player that is set must carry an
    // EntitySpawner.
    if (Player) Player->GetComponent<EntitySpawner>()->RaiseOnSpawned(&GetObject());
}

}  // namespace tarnex
