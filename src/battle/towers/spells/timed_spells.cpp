/*
 * Gives spells a duration and takes their effect back when it is over. TimedSpell sets ready once
 * its data has arrived; StartSpell then hands amount and duration to Apply and schedules the end.
 * AoeSpell implements Apply by selecting objects in a circle and offering each to Affect, whereas
 * PlayerStatModifierSpell changes a stat of its player. What they add is remembered, so that
 * EndSpell can remove it even when the spell is cut short.
 */
#include "battle/towers/spells/timed_spells.h"

#include "battle/entities/entity_tags.h"
#include "battle/entities/health.h"
#include "battle/entities/players/player_id.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/match/stats/stat_loader.h"
#include "engine/net/net_manager.h"

namespace tarnex {

TARNEX_REGISTER(TimedSpell);
TARNEX_REGISTER(AoeSpell);
TARNEX_REGISTER(AoeStatModifierSpell);
TARNEX_REGISTER(AoeHealthRegenerationSpell);
TARNEX_REGISTER(PlayerStatModifierSpell);

void TimedSpell::Describe(Type<TimedSpell>& type) {
    type.Field<&TimedSpell::amountStat>("amountStat")
        .Field<&TimedSpell::durationStat>("durationStat")
        .ComponentRef<&TimedSpell::loader>("loader");
}

void TimedSpell::OnStart() {
    if (!NetServer::Active()) return;
    // The waits are nested, so ready is set only after both have been met. LocalSpellManager holds
    // back the object's whole group of spells until then.
    loader->Depend(amountStat, {this, [this] { Singletons().Depend<GameDataCache>(this, [this] { ready = true; }); }});
}

void TimedSpell::StartSpell() {
    ActiveSpell::StartSpell();
    const float duration = loader->GetValue(durationStat);
    Apply(loader->GetValue(amountStat), duration);
    EndSubSpellAfterTime(duration);
}

void AoeSpell::Describe(Type<AoeSpell>& type) {
    type.Field<&AoeSpell::teamFilter>("teamFilter")
        .Field<&AoeSpell::turretMask>("turretMask")
        .Field<&AoeSpell::radiusStat>("radiusStat")
        .Field<&AoeSpell::exlusionTags>("exlusionTags")
        .Field<&AoeSpell::OnEntityAffected>("OnEntityAffected");
}

void AoeSpell::OnValidate() {
    TimedSpell::OnValidate();
    Assert(!exlusionTags.empty(), "exlusionTags can't be empty.");
}

void AoeSpell::Apply(float amount, float duration) {
    const std::vector<Ref<Object>> targets = FilterCircleSelect(
        GetObject().Position().XY(), loader->GetValue(radiusStat), turretMask, teamFilter, exlusionTags);
    for (const Ref<Object>& target : targets) {
        if (Affect(*target, amount, duration)) OnEntityAffected.Invoke(target);
    }
    // The whole selection is passed on, including objects that Affect turned down, so those can be
    // marked as under this spell too.
    spellManager->SetTargets(targets);
}

void AoeStatModifierSpell::Describe(Type<AoeStatModifierSpell>& type) {
    type.Field<&AoeStatModifierSpell::statToModify>("statToModify");
}

bool AoeStatModifierSpell::Affect(Object& target, float amount, float) {
    const Ref<StatLoader> stats = target.GetComponent<StatLoader>();
    const StatValuePtr value = stats ? stats->Get(statToModify) : nullptr;
    if (!value) return false;
    // One change for the whole area, so that a target counts it once however it is reached.
    if (!shared) shared = std::make_shared<StatModification>(StatModification{amount});
    value->AddModification(shared);
    modifications.push_back({value, shared});
    return true;
}

void AoeStatModifierSpell::EndSpell() {
    AoeSpell::EndSpell();
    for (const auto& [value, modification] : modifications) {
        // The target may be gone before the spell ends, and its stat value with it.
        if (!value->Destroyed()) value->RemoveModification(modification);
    }
    modifications.clear();
    shared.reset();
}

bool AoeHealthRegenerationSpell::Affect(Object& target, float amount, float duration) {
    const Ref<SyncHealFloat> health = target.GetComponent<SyncHealFloat>();
    if (!health) return false;
    // The amount is the total for the whole spell, so it is registered as a rate: 100 over 5
    // seconds gives 20.
    earners.push_back(health->Register(DivideOrZero(amount, duration)));
    return true;
}

void AoeHealthRegenerationSpell::EndSpell() {
    AoeSpell::EndSpell();
    for (const SyncEarners::EarnerPtr& earner : earners) {
        // An earner without a Parent has nothing left to be removed from.
        if (earner->Parent) earner->Parent->Destroy(earner);
    }
}

void PlayerStatModifierSpell::Describe(Type<PlayerStatModifierSpell>& type) {
    type.Field<&PlayerStatModifierSpell::statToModify>("statToModify");
}

void PlayerStatModifierSpell::Apply(float amount, float) {
    target = GetComponent<PlayerID>()->PlayerData().Stats->Get(statToModify);
    // The player is expected to have this stat, so its absence is an error, while
    // AoeStatModifierSpell just skips a target without it.
    if (!target) throw StatNotFoundException(statToModify, ToString());
    mod = target->AddModification(amount);
}

void PlayerStatModifierSpell::EndSpell() {
    TimedSpell::EndSpell();
    // The target is still null if Apply threw, and then there is nothing to take back.
    if (target) target->RemoveModification(mod);
}

}  // namespace tarnex
