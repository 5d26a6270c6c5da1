#pragma once

#include <map>

#include "battle/entities/team.h"

namespace tarnex {

class BuildTimer;
class EntityManager;
class EntityReference;
class Health;
class StatLoader;

/// Lists its entity with the `EntityManager` from its placement on. Any of its references may be none.
class EntityComponents : public ZBBehaviour {
public:
    static void Describe(Type<EntityComponents>& type);

    /// Later calls do nothing.
    void DoRegister();

    Ref<EntityReference> Reference;
    Ref<tarnex::Health> Health;
    Ref<tarnex::Team> Team;
    Ref<tarnex::BuildTimer> BuildTimer;
    Ref<tarnex::StatLoader> StatLoader;

private:
    void OnEnable() override;
    void OnDestroy() override;

    Ref<EntityManager> manager;
    bool registered = false;
};

/// The entities that stand in the battle, in the order they were placed.
class EntityManager : public ZBBehaviour, public Singleton {
public:
    using Entities = std::vector<Ref<EntityComponents>>;

    void Register(const Ref<EntityComponents>& entity);
    void Unregister(const Ref<EntityComponents>& entity);
    const Entities& GetEntitiesByTeam(TeamID team) { return AllEntitiesByTeam[team]; }

    Entities AllEntities;
    std::map<TeamID, Entities> AllEntitiesByTeam;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace tarnex
