/*
 * Burns enemies that stand in a flame along the tower's aim. Each activation splits by peer: the
 * server waits, finds targets with line casts and puts a timed burn on their health, while clients
 * only play the flame and the tower's cooldown state. Both keep a flame object that OnFrame lays
 * along the aim, because the server reads its place and scale to find targets and to weaken the
 * burn with distance. Running burns are kept in activeDamageEarners so that OnDestroy can end
 * them.
 */
#include "battle/towers/abilities/flame_thrower_ability.h"

#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/match/app.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/aiming/aimer.h"
#include "engine/animation/animator.h"
#include "engine/graphics/debug_draw.h"
#include "engine/net/net_manager.h"
#include "engine/physics/physics.h"

namespace tarnex {

namespace {

constexpr float kIgnitionDelay = 1;
// In seconds, and also how long the debug lines stay visible.
constexpr float kBurnSeconds = 2;
constexpr std::size_t kCollisionSize = 30;

}  // namespace

TARNEX_REGISTER(FlameVisual);
TARNEX_REGISTER(FlameThrowerAbility);

void FlameThrowerAbility::Describe(Type<FlameThrowerAbility>& type) {
    using Self = FlameThrowerAbility;
    type.Field<&Self::cooldownState>("cooldownState")
        .Field<&Self::rotationOffset>("rotationOffset")
        .Field<&Self::timeToShowFlame>("timeToShowFlame")
        .Field<&Self::rangeStat>("rangeStat")
        .Field<&Self::damageStat>("damageStat")
        .Field<&Self::damageCurve>("damageCurve")
        .Field<&Self::previewRangeClone>("previewRangeClone")
        .Field<&Self::flameObjectClone>("flameObjectClone")
        .Field<&Self::showDebugDraw>("showDebugDraw")
        .ComponentRef<&Self::aimer>("aimer")
        .ComponentRef<&Self::statLoader>("statLoader")
        .ComponentRef<&Self::team>("team")
        .ComponentRef<&Self::spine>("spine")
        .Method<&Self::OnAbilityActivate>("OnAbilityActivate");
}

void FlameThrowerAbility::OnStart() {
    statLoader->MultiDepend({this, &FlameThrowerAbility::OnStatsLoaded}, {rangeStat, damageStat});
    flameObject = Instantiate(flameObjectClone, &GetObject());
    flameVisual = flameObject->GetComponent<FlameVisual>(Reach::Children);
    // The server goes on without an animator or a range preview, which is why OnFrame tests
    // previewRange and only the client's branch of OnAbilityActivate touches flameAnimator.
    if (NetServer::Active()) return;

    flameAnimator = flameObject->GetComponent<Animator>(Reach::Children);
    previewRange = Instantiate(previewRangeClone, &GetObject());
    previewRange->SetActive(false);
    team->OnOwnershipSet.Add(this, [this](Ownership owner) {
        // Only the owner's client listens for the arc, so the preview stays hidden for other
        // players.
        if (owner == Ownership::Mine) aimer->OnShowArc.Add(this, [this](bool show) { previewRange->SetActive(show); });
    });
}

void FlameThrowerAbility::OnStatsLoaded() {
    range = statLoader->Get(rangeStat);
    damage = statLoader->Get(damageStat);
    // The least that a burn does at any distance: a damage of 30 never falls below 10.
    minDamage = damage->Value() / 3;
    statsLoaded = true;
}

void FlameThrowerAbility::OnFrame() {
    if (!statsLoaded) return;
    if (flameObject->ActiveSelf()) Aim(*flameObject);
    if (previewRange && previewRange->ActiveSelf()) Aim(*previewRange);
}

void FlameThrowerAbility::Aim(Object& area) const {
    area.SetPosition(aimer->Position());
    area.SetEulerAngles({0, 0, aimer->Direction().Angle() + rotationOffset});
    // The x scale is the flame's length, and FindTargets reads it back as the length of its casts.
    area.SetLocalScale({range->Value(), 1, 1});
}

void FlameThrowerAbility::OnAbilityActivate() {
    if (NetServer::Active()) {
        StartSequence(BurnCheck());
    } else {
        StartSequence(FlameOut());
        flameAnimator->SetTrigger("flameOn");
    }
}

Sequence FlameThrowerAbility::FlameOut() {
    co_await Seconds(timeToShowFlame);
    flameAnimator->SetTrigger("flameOff");
    spine->SetState(cooldownState);
}

Sequence FlameThrowerAbility::BurnCheck() {
    co_await Seconds(kIgnitionDelay);
    // Targets are sought once, after the delay, so what counts is who stands in the flame then and
    // where the tower aims by then, not at the moment of firing.
    for (const Ref<Object>& target : FindTargets()) Ignite(*target);
}

std::vector<Ref<Object>> FlameThrowerAbility::FindTargets() const {
    const Vec3 size = flameObject->WorldScale();
    const Vec2 length = flameObject->Right().XY() * size.x;
    std::vector<Ref<Object>> targets;
    std::array<CastHit, kCollisionSize> hits;

    // Casts three parallel lines, along the middle and half the flame's y scale to either side: at
    // a scale of 2 they start at 1, 0 and -1.
    for (const float side : {0.5f, 0.0f, -0.5f}) {
        const Vec2 start = flameObject->Position().XY() + flameObject->Up().XY() * size.y * side;
        if (showDebugDraw && App::IsEditor()) DebugDraw::Line(start, start + length, Color::Red(), kBurnSeconds);
        const int count = Physics::LineCast(start, start + length, LayerMask::All(), hits);
        // The array is reused for each line and holds at most 30 hits; entries past count may be
        // left from the line before.
        for (const CastHit& hit : std::span(hits).first(count)) {
            const Ref<Object> target = hit.collider->GetObject();
            const Ref<Team> targetTeam = target->GetComponent<Team>();
            // Passes over whatever has no team, such as scenery, and the tower's own side.
            if (!targetTeam || targetTeam->TeamIdentifier() == team->TeamIdentifier()) continue;
            // A target crossed by several lines, or hit on several colliders, must burn only once.
            if (target->GetComponent<SyncHealFloat>() && std::ranges::find(targets, target) == targets.end()) {
                targets.push_back(target);
            }
        }
    }
    return targets;
}

void FlameThrowerAbility::Ignite(Object& target) {
    const Ref<SyncHealFloat> health = target.GetComponent<SyncHealFloat>();
    // Damage is entered as healing with a negative amount.
    const SyncEarners::EarnerPtr burn = health->Register(-CalculateDamage(target));
    activeDamageEarners.push_back(burn);
    // When its time is up the burn also leaves the list, so OnDestroy does not end it a second
    // time.
    health->DestroyEarnerAfterTime(burn, kBurnSeconds, {this, [this, burn] { std::erase(activeDamageEarners, burn); }});
}

float FlameThrowerAbility::CalculateDamage(const Object& target) const {
    const float distance = Distance(flameObject->Position().XY(), target.Position().XY());
    // Full strength within half the range, then along the curve. At a range of 10, a target at 4
    // takes all of it and one at 8 takes the curve's value at 0.2. A collider can be hit while its
    // object's centre lies past the range; the clamp then reads the curve at 0.
    const float strength =
        distance < range->Value() / 2 ? 1 : damageCurve.Evaluate(1 - Clamp01(DivideOrZero(distance, range->Value())));
    return std::max(damage->Value() * strength, minDamage);
}

void FlameThrowerAbility::OnDestroy() {
    if (App::Closing()) return;
    // The burns sit on the targets' health and would outlast the tower. The member is emptied
    // before the loop, so that an erase from it meanwhile can't upset the iteration.
    for (const SyncEarners::EarnerPtr& burn : std::exchange(activeDamageEarners, {})) {
        if (burn->Parent) burn->Parent->Destroy(burn);
    }
    if (flameVisual) Destroy(flameVisual->GetObject());
}

}  // namespace tarnex
