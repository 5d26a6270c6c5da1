/*
 * Collision reactions that act on the object a missile has hit, by healing, freezing or changing a
 * stat. They share one path: targets that don't qualify are dropped, a simulated hit at most draws
 * a marker, and a real one takes effect on the server alone. Strengths and durations are read from
 * the missile's own stats at the moment of the hit.
 */
#include "battle/towers/missiles/status_reactions.h"

#include "battle/entities/freezeable.h"
#include "battle/entities/healable.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/spells/attached_effects.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "utilities/timers.h"

namespace tarnex {

TARNEX_REGISTER(HealReaction);
TARNEX_REGISTER(FreezeReaction);
TARNEX_REGISTER(StatModifierReaction);

void HealReaction::Describe(Type<HealReaction>& type) {
    type.Field<&HealReaction::markerScale>("markerScale")
        .Field<&HealReaction::healMarkerSprite>("healMarkerSprite")
        .Field<&HealReaction::doNegateAmount>("doNegateAmount")
        .Field<&HealReaction::healAmountStat>("healAmountStat")
        .Field<&HealReaction::healDurationStat>("healDurationStat")
        .Field<&HealReaction::limitToOneAtATime>("limitToOneAtATime")
        .ComponentRef<&HealReaction::addEffect>("addEffect")
        .ComponentRef<&HealReaction::stats>("stats")
        .ComponentRef<&HealReaction::missileCollision>("missileCollision");
}

void HealReaction::React(const CastHit& hit, bool simulating, bool) {
    Object& target = hit.collider->GetObject();
    const Ref<Healable> healable = target.GetComponent<Healable>();
    // Tested before the simulation branch, so the marker appears only on targets that a real hit
    // would affect.
    if (!healable || missileCollision->ParentTower() == &target) return;
    if (simulating) return DrawMarker(healMarkerSprite, hit, markerScale);
    if (!NetServer::Active()) return;

    // With doNegateAmount a stat of 20 reaches Heal as -20, and listeners of OnHealEvt see the
    // minus sign too.
    const float amount = stats->GetValue(healAmountStat) * (doNegateAmount ? -1.0f : 1.0f);
    float duration = stats->GetValue(healDurationStat);
    // A duration of exactly 0 becomes 1, for both the heal and the attached effect. Other short
    // values, such as 0.2, stay as they are.
    if (duration == 0) duration = 1;
    healable->Heal(amount, duration, limitToOneAtATime);
    OnHealEvt.Fire(amount);
    addEffect->AddEffectTimed(target, duration);
}

void FreezeReaction::Describe(Type<FreezeReaction>& type) {
    type.Field<&FreezeReaction::markerScale>("markerScale")
        .Field<&FreezeReaction::freezeMarkerSprite>("freezeMarkerSprite")
        .Field<&FreezeReaction::freezeLengthStat>("freezeLengthStat")
        .ComponentRef<&FreezeReaction::stats>("stats");
}

// Makes no test for the firing tower, unlike the other two reactions. Anything with a Freezeable
// qualifies.
void FreezeReaction::React(const CastHit& hit, bool simulating, bool) {
    const Ref<Freezeable> freezeable = hit.collider->GetComponent<Freezeable>();
    if (!freezeable) return;
    if (simulating) return DrawMarker(freezeMarkerSprite, hit, markerScale);
    if (NetServer::Active()) freezeable->Freeze(stats->GetValue(freezeLengthStat));
}

void StatModifierReaction::Describe(Type<StatModifierReaction>& type) {
    type.Field<&StatModifierReaction::markerSprite>("markerSprite")
        .Field<&StatModifierReaction::markerScale>("markerScale")
        .Field<&StatModifierReaction::statToModify>("statToModify")
        .Field<&StatModifierReaction::amountToModifyBy>("amountToModifyBy")
        .Field<&StatModifierReaction::modificationDuration>("modificationDuration")
        .ComponentRef<&StatModifierReaction::stats>("stats")
        .ComponentRef<&StatModifierReaction::missileCollision>("missileCollision")
        .OptionalRef<&StatModifierReaction::addEffect>("addEffect");
}

void StatModifierReaction::React(const CastHit& hit, bool simulating, bool) {
    Object& target = hit.collider->GetObject();
    if (missileCollision->ParentTower() == &target) return;
    if (simulating) {
        // The marker is drawn only where no server is active, and the sprite may be left unset.
        if (!NetServer::Active() && markerSprite) DrawMarker(markerSprite, hit, markerScale);
        return;
    }
    if (!NetServer::Active()) return;

    const Ref<StatLoader> targetStats = target.GetComponent<StatLoader>();
    // A target without stats, or without this particular stat, is an ordinary case and is passed
    // over without a log.
    const StatValuePtr value = targetStats ? targetStats->Get(statToModify) : nullptr;
    if (!value) return;

    // Two sets of stats are in play: the missile's give the duration and the amount, the target's
    // hold the value being changed.
    const float duration = stats->GetValue(modificationDuration);
    // The amount is a change and not a factor: 0.25 adds a quarter and -0.25 takes one away. The
    // returned handle is kept so that the timer removes exactly this change. If two hits overlap,
    // each one ends on its own time and leaves the other in place.
    const StatModificationPtr change = value->AddModification(stats->GetValue(amountToModifyBy));
    // The timer belongs to the target, since the missile is long gone by then.
    const auto undo = [value, change] { value->RemoveModification(change); };
    Singletons().Get<TimerUtility>()->SetTimer(duration, {targetStats, undo});
    // The effect gets the same duration as the change, so the two end together.
    if (addEffect) addEffect->AddEffectTimed(target, duration);
}

}  // namespace tarnex
