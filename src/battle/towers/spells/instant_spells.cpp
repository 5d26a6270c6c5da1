/*
 * Carries out spells that act once and keep nothing to undo. Damage, heal and freeze share one
 * path: on the server, OnStart reads the radius, TargetsAround collects the matching components on
 * the wanted side, and each is acted on in turn. IncomeSpellVisual has no radius; it searches the
 * scenes for earners on the caster's side and leaves it to AddEffectToGameObject to show the
 * effect on clients.
 */
#include "battle/towers/spells/instant_spells.h"

#include "battle/entities/freezeable.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/missiles/missile_reaction.h"
#include "battle/towers/passives/income.h"
#include "battle/towers/spells/attached_effects.h"
#include "engine/net/net_manager.h"

namespace tarnex {

namespace {

/// The `T`s on the colliders around a spell that are on the wanted side of it.
template <class T>
std::vector<Ref<T>> TargetsAround(const Team& spell, TeamFilter filter, float radius, LayerMask layers) {
    // The list holds one entry for each collider, so a target with two colliders in the circle is
    // in it twice and is acted on twice. It is complete before the caller starts, so nothing done
    // to a target alters the search.
    std::vector<Ref<T>> targets;
    for (const Ref<Collider>& collider : Physics::AllInCircle(spell.GetObject().Position().XY(), radius, layers)) {
        const Ref<TeamProxy> side = collider->GetComponent<TeamProxy>();
        const Ref<T> target = collider->GetComponent<T>();
        // Colliders that lack a TeamProxy or a T are passed over, so the mask may cover other
        // objects too.
        if (side && target && PassesFilter(filter, spell.TeamIdentifier(), side->Origin()->TeamIdentifier())) {
            targets.push_back(target);
        }
    }
    return targets;
}

}  // namespace

TARNEX_REGISTER(DamageSpell);
TARNEX_REGISTER(HealSpell);
TARNEX_REGISTER(FreezeSpell);
TARNEX_REGISTER(IncomeSpellVisual);

void DamageSpell::Describe(Type<DamageSpell>& type) {
    type.ComponentRef<&DamageSpell::team>("team")
        .ComponentRef<&DamageSpell::stats>("stats")
        .Field<&DamageSpell::collisionMask>("collisionMask")
        .Field<&DamageSpell::damageRadiusStat>("damageRadiusStat")
        .Field<&DamageSpell::spellDamageStat>("spellDamageStat");
}

void DamageSpell::OnStart() {
    if (!NetServer::Active()) return;
    const float radius = stats->GetValue(damageRadiusStat);
    for (const Ref<Health>& health : TargetsAround<Health>(*team, TeamFilter::Enemy, radius, collisionMask)) {
        // Each target is dealt the full amount whatever its distance: with a stat of 40 and three
        // targets, each call passes 40.
        health->TakeDamage(stats->GetValue(spellDamageStat), Vec2::Zero(), true);
    }
}

void HealSpell::Describe(Type<HealSpell>& type) {
    type.ComponentRef<&HealSpell::team>("team")
        .ComponentRef<&HealSpell::stats>("stats")
        .Field<&HealSpell::collisionMask>("collisionMask")
        .Field<&HealSpell::healRadiusStat>("healRadiusStat")
        .Field<&HealSpell::healAmountStat>("healAmountStat");
}

void HealSpell::OnStart() {
    if (!NetServer::Active()) return;
    const float radius = stats->GetValue(healRadiusStat);
    for (const Ref<Health>& health : TargetsAround<Health>(*team, TeamFilter::Friendly, radius, collisionMask)) {
        health->Heal(stats->GetValue(healAmountStat));
    }
}

void FreezeSpell::Describe(Type<FreezeSpell>& type) {
    type.Field<&FreezeSpell::turretMask>("turretMask")
        .Field<&FreezeSpell::radiusStat>("radiusStat")
        .Field<&FreezeSpell::durationStat>("durationStat")
        .ComponentRef<&FreezeSpell::team>("team")
        .ComponentRef<&FreezeSpell::loader>("loader");
}

void FreezeSpell::OnStart() {
    if (!NetServer::Active()) return;
    const float radius = loader->GetValue(radiusStat);
    // TargetsAround centres the circle on the object of the Team it is given, which here is the
    // proxy's origin.
    for (const auto& target : TargetsAround<Freezeable>(*team->Origin(), TeamFilter::Enemy, radius, turretMask)) {
        target->Freeze(loader->GetValue(durationStat));
    }
}

void IncomeSpellVisual::Describe(Type<IncomeSpellVisual>& type) {
    type.ComponentRef<&IncomeSpellVisual::effectAdder>("effectAdder")
        .ComponentRef<&IncomeSpellVisual::team>("team")
        .Method<&IncomeSpellVisual::ShowIndicators>("ShowIndicators");
}

void IncomeSpellVisual::ShowIndicators() {
    const auto mark = [this](const Component& income) {
        const Ref<TeamProxy> side = income.GetComponent<TeamProxy>();
        // An earner without a TeamProxy counts for no side and gets no effect.
        if (side && side->Origin()->TeamMatches(team->Origin())) effectAdder->AddEffect(income.GetObject());
    };
    for (const auto& income : Scenes::FindAll<GoldEarner>()) mark(*income);
    // An object with both components is met twice, but AddEffect refuses it the second time, so it
    // still shows one effect.
    for (const auto& income : Scenes::FindAll<MinerGoldGeneration>()) mark(*income);
}

}  // namespace tarnex
