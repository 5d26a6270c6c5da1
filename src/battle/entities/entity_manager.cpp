/*
 * Keeps the list of standing entities, whole and split by team, and has each entity enter and
 * leave it by itself. An entity with a build timer registers when it is placed, one without
 * registers when it is enabled, and both leave when they are destroyed.
 */
#include "battle/entities/entity_manager.h"

#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/building/build_timer.h"

namespace tarnex {

TARNEX_REGISTER(EntityComponents);
TARNEX_REGISTER(EntityManager);

void EntityComponents::Describe(Type<EntityComponents>& type) {
    type.OptionalRef<&EntityComponents::Reference>("Reference")
        .OptionalRef<&EntityComponents::Health>("Health")
        .OptionalRef<&EntityComponents::Team>("Team")
        .OptionalRef<&EntityComponents::BuildTimer>("BuildTimer")
        .OptionalRef<&EntityComponents::StatLoader>("StatLoader")
        .SingletonRef<&EntityComponents::manager>("manager");
}

void EntityComponents::OnEnable() {
    if (BuildTimer) return BuildTimer->OnAfterPlaced.Add(this, &EntityComponents::DoRegister);
    DoRegister();
}

void EntityComponents::DoRegister() {
    // The flag flips before the call, so a second enable or placement can't list the entity twice.
    if (!std::exchange(registered, true)) manager->Register(this);
}

void EntityComponents::OnDestroy() {
    // Without a manager there is no list left to leave.
    if (manager) manager->Unregister(this);
}

void EntityManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void EntityManager::OnDestroy() { Singletons().Withdraw(this); }

void EntityManager::Register(const Ref<EntityComponents>& entity) {
    AllEntities.push_back(entity);
    // The team is read once, here: a later change of team doesn't move the entity to another list.
    AllEntitiesByTeam[entity->Team->TeamIdentifier()].push_back(entity);
}

void EntityManager::Unregister(const Ref<EntityComponents>& entity) {
    std::erase(AllEntities, entity);
    // It may have got its team after it was listed.
    for (auto& [team, entities] : AllEntitiesByTeam) std::erase(entities, entity);
}

}  // namespace tarnex
