/*
 * Runs a spell object on the server from start to removal. LocalSpellManager waits until the
 * object's ActiveSpells are ready, starts them together, marks the objects they chose, waits until
 * they are done, then lifts the marks and destroys the object. Each ActiveSpell is listed in
 * SpellManager by side from StartSpell to EndSpell, so that it can be cut short from there.
 * FilterCircleSelect reads the marks, which keeps a second spell with the same UnityID off an
 * object still under the first.
 */
#include "battle/towers/spells/active_spell.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat.h"
#include "engine/net/net_manager.h"

namespace tarnex {

TARNEX_REGISTER(ActiveSpell);
TARNEX_REGISTER(LocalSpellManager);
TARNEX_REGISTER(SpellManager);
TARNEX_REGISTER(SpellTarget);
TARNEX_REGISTER(AoeSpellData);
TARNEX_REGISTER(SpawnEffect);

void ActiveSpell::Describe(Type<ActiveSpell>& type) {
    type.Field<&ActiveSpell::OnSpellStart>("OnSpellStart")
        .Field<&ActiveSpell::OnSpellEnd>("OnSpellEnd")
        .ComponentRef<&ActiveSpell::teamProxy>("TeamProxy")
        .ComponentRef<&ActiveSpell::spellManager>("SpellManager");
}

TeamID ActiveSpell::Team() const { return teamProxy->Origin()->TeamIdentifier(); }

void ActiveSpell::StartSpell() {
    Singletons().Get<SpellManager>()->Register(this);
    OnSpellStartEvt.Fire();
    OnSpellStart.Invoke();
}

void ActiveSpell::EndSpell() {
    Assert(!done, "EndSpell() was called twice.");
    Singletons().Get<SpellManager>()->Unregister(this);
    done = true;
    OnSpellEndEvt.Fire();
    OnSpellEnd.Invoke();
}

Sequence ActiveSpell::EndAfter(float duration) {
    co_await Seconds(duration);
    // SpellManager may have ended the spell during the wait, and a second EndSpell would trip its
    // assert.
    if (!done) EndSpell();
}

std::vector<Ref<Object>> ActiveSpell::FilterCircleSelect(Vec2 position, float radius, LayerMask layers,
                                                         TeamFilter filter,
                                                         std::span<const Ref<Tag>> exclusionTags) const {
    std::vector<Ref<Object>> selected;
    for (const Ref<Collider>& collider : Physics::AllInCircle(position, radius, layers)) {
        Object& target = collider->GetObject();
        const Ref<EntityTags> tags = target.GetComponent<EntityTags>();
        if (tags && tags->HasAny(exclusionTags)) continue;
        if (!PassesFilter(filter, Team(), target.GetComponent<TeamProxy>()->Origin()->TeamIdentifier())) continue;
        if (spellManager->CanActivateOnGameObject(target)) selected.emplace_back(target);
    }
    return selected;
}

void LocalSpellManager::Describe(Type<LocalSpellManager>& type) {
    type.ComponentRef<&LocalSpellManager::entity>("entity");
}

void LocalSpellManager::OnStart() {
    if (NetServer::Active()) StartSequence(Run());
}

void LocalSpellManager::SetTargets(std::span<const Ref<Object>> objects) {
    for (const Ref<Object>& object : objects) {
        if (std::ranges::find(targets, object) == targets.end()) targets.push_back(object);
    }
}

bool LocalSpellManager::CanActivateOnGameObject(const Object& object) const {
    const Ref<SpellTarget> target = object.GetComponent<SpellTarget>();
    // An object without a SpellTarget can't carry marks, so spells of one kind may overlap on it.
    return !target || std::ranges::find(target->Effects, entity->UnityID()) == target->Effects.end();
}

Sequence LocalSpellManager::Run() {
    const std::vector<Ref<ActiveSpell>> spells = GetObject().GetComponents<ActiveSpell>();
    // With no ActiveSpell on the object both waits are met at once, as all_of is true for an empty
    // list, and the object is destroyed straight away.
    co_await Until([&] { return std::ranges::all_of(spells, [](const auto& spell) { return spell->Ready(); }); });
    for (const Ref<ActiveSpell>& spell : spells) spell->StartSpell();

    // Marks wait until the whole group has started. Set any earlier, a mark left for the first
    // spell would make CanActivateOnGameObject refuse the same object to the next one.
    std::vector<Ref<SpellTarget>> marked;
    for (const Ref<Object>& object : targets) {
        const Ref<SpellTarget> target = object->GetComponent<SpellTarget>();
        if (target) marked.emplace_back(target)->Effects.push_back(entity->UnityID());
    }
    co_await Until([&] { return std::ranges::all_of(spells, [](const auto& spell) { return spell->Done(); }); });

    for (const Ref<SpellTarget>& target : marked) {
        // A target may have been destroyed while the spells ran.
        if (target) std::erase(target->Effects, entity->UnityID());
    }
    NetServer::Destroy(GetObject());
}

void SpellManager::Describe(Type<SpellManager>& type) {
    type.Method<&SpellManager::EndAllSpells>("EndAllSpells")
        .Method<&SpellManager::EndAllSpellsForNotTeam>("EndAllSpellsForNotTeam");
}

void SpellManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void SpellManager::Register(const Ref<ActiveSpell>& spell) { activeSpells[spell->Team()].push_back(spell); }

void SpellManager::Unregister(const Ref<ActiveSpell>& spell) {
    // The side is asked for again, not remembered, so it must not change between Register and this
    // call, or the spell would stay listed under its old side.
    auto* spells = activeSpells.Find(spell->Team());
    Assert(spells, "Tried to unregister a spell for a team that had no active spells: %", spell->Team());
    std::erase(*spells, spell);
}

// The list is taken by value because EndSpell calls Unregister, which erases from the stored list
// while this loop is running.
void SpellManager::EndSpells(std::vector<Ref<ActiveSpell>> spells) {
    for (const Ref<ActiveSpell>& spell : spells) {
        if (spell) spell->EndSpell();
    }
}

void SpellManager::EndAllSpellsForNotTeam(TeamID id) {
    for (const auto& [team, spells] : activeSpells) {
        // Unregister may empty a side's list but keeps its key, so it doesn't disturb this walk
        // over the map.
        if (team != id) EndSpells(spells);
    }
}

void AoeSpellData::Describe(Type<AoeSpellData>& type) {
    type.Field<&AoeSpellData::radiusStat>("radiusStat")
        .Field<&AoeSpellData::entityGhostVisualColor>("entityGhostVisualColor");
}

void SpawnEffect::Describe(Type<SpawnEffect>& type) { type.Field<&SpawnEffect::effectToSpawn>("effectToSpawn"); }

void SpawnEffect::OnCreate() {
    ZBBehaviour::OnCreate();
    Instantiate(effectToSpawn, GetObject().Position());
}

}  // namespace tarnex
