#pragma once

#include <span>
#include <vector>

#include "base/ordered_map.h"
#include "battle/towers/missiles/missile_reaction.h"
#include "events/serializable_event.h"

namespace tarnex {

class EntityId;
class EntityReference;
class LocalSpellManager;
class Stat;

/// One timed effect of a spell card. It runs on the server only.
class ActiveSpell : public ZBBehaviour {
public:
    static void Describe(Type<ActiveSpell>& type);

    /// An override of either calls this one first.
    virtual void StartSpell();
    virtual void EndSpell();
    void EndSubSpellAfterTime(float duration) { StartSequence(EndAfter(duration)); }

    [[nodiscard]] TeamID Team() const;
    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] bool Done() const { return done; }

    Signal<> OnSpellStartEvt;
    Signal<> OnSpellEndEvt;
    EmptyEvent OnSpellStart;
    EmptyEvent OnSpellEnd;

protected:
    /// The objects in the circle that this kind of spell isn't acting on yet, once for each collider.
    [[nodiscard]] std::vector<Ref<Object>> FilterCircleSelect(Vec2 position, float radius, LayerMask layers,
                                                              TeamFilter filter,
                                                              std::span<const Ref<Tag>> exclusionTags) const;

    Ref<TeamProxy> teamProxy;
    Ref<LocalSpellManager> spellManager;
    bool ready = false;

private:
    Sequence EndAfter(float duration);

    bool done = false;
};

/// Starts a spell object's timed effects together, and removes the object when the last has ended.
class LocalSpellManager : public ZBBehaviour {
public:
    static void Describe(Type<LocalSpellManager>& type);

    /// Adds to those set before.
    void SetTargets(std::span<const Ref<Object>> objects);
    [[nodiscard]] bool CanActivateOnGameObject(const Object& object) const;

private:
    void OnStart() override;
    Sequence Run();

    Ref<EntityReference> entity;
    std::vector<Ref<Object>> targets;
};

/// The timed effects that are running in the battle, by side.
class SpellManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<SpellManager>& type);

    void Register(const Ref<ActiveSpell>& spell);
    void Unregister(const Ref<ActiveSpell>& spell);
    static void EndSpells(std::vector<Ref<ActiveSpell>> spells);
    void EndAllSpells() { EndAllSpellsForNotTeam(TeamID::None); }
    void EndAllSpellsForNotTeam(TeamID id);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    OrderedMap<TeamID, std::vector<Ref<ActiveSpell>>> activeSpells;
};

/// Keeps one kind of spell from acting on its object twice at a time.
class SpellTarget : public ZBBehaviour {
public:
    std::vector<Ref<EntityId>> Effects;
};

/// Tells the placement ghost how to show an area spell.
class AoeSpellData : public ZBBehaviour {
public:
    static void Describe(Type<AoeSpellData>& type);

    [[nodiscard]] const Ref<Stat>& RadiusStat() const { return radiusStat; }
    [[nodiscard]] Color EntityGhostVisualColor() const { return entityGhostVisualColor; }

private:
    Ref<Stat> radiusStat;
    Color entityGhostVisualColor = Color::White();
};

/// Leaves an effect where its object is created. On an inactive child it waits until that is activated.
class SpawnEffect : public ZBBehaviour {
public:
    static void Describe(Type<SpawnEffect>& type);

private:
    void OnCreate() override;

    Ref<Object> effectToSpawn;
};

}  // namespace tarnex
