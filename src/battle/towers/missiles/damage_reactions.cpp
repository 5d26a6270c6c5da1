/*
 * Turns a missile's hits into damage, spreads a hit over an area and shows how large that area is.
 * `DamageReaction` takes health on the server alone, while the preview draws a marker instead.
 * `AoeReaction` does no damage itself: it finds the colliders in range and passes each to its own
 * list of reactions. Both area reactions get their size from a stat that they ask for in
 * `BeginFlight`, so that has to come before their first hit.
 */
#include "battle/towers/missiles/damage_reactions.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/imgui.h"
#include "battle/towers/missiles/missile_collision.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "utilities/game_math.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

TARNEX_REGISTER(DamageReaction);
TARNEX_REGISTER(AoeReaction);
TARNEX_REGISTER(AoeVisualReaction);

void DamageReaction::Describe(Type<DamageReaction>& type) {
    type.Field<&DamageReaction::markerScale>("markerScale")
        .Field<&DamageReaction::damageMarkerSprite>("damageMarkerSprite")
        .Field<&DamageReaction::destroyAfter>("destroyAfter")
        .Field<&DamageReaction::damageStat>("damageStat")
        .ComponentRef<&DamageReaction::stats>("stats")
        .ComponentRef<&DamageReaction::destructionHandler>("destructionHandler");
}

void DamageReaction::BeginFlight() {
    DamageModifiers.clear();
    OneTimeDamageModifiers.clear();
    hitObjects.clear();
}

bool DamageReaction::IsValid(const CastHit& hit) {
    // The list holds objects, not colliders, so a target with several colliders on one object is
    // still hit once.
    return CollisionReaction::IsValid(hit) && hit.collider->GetComponent<HealthProxy>() &&
           std::ranges::find(hitObjects, &hit.collider->GetObject()) == hitObjects.end();
}

void DamageReaction::React(const CastHit& hit, bool simulating, bool) {
    Object& target = hit.collider->GetObject();
    hitObjects.emplace_back(target);
    // Order matters: the factors of the last hit go first, then listeners add theirs during the
    // signal, and only then does `Damage` read them.
    OneTimeDamageModifiers.clear();
    OnBeforeDamage.Fire(target);

    if (simulating) {
        if (!NetServer::Active()) DrawMarker(damageMarkerSprite, hit, markerScale);
    } else if (NetServer::Active()) {
        const Vec2 direction = target.Position().XY() - Position();
        target.GetComponent<HealthProxy>()->Origin()->TakeDamage(static_cast<float>(Damage()), direction, true);
    }
    // Outside the branches above, so the missile also ends in the preview and on clients, where no
    // damage is dealt.
    if (destroyAfter && !EntityReference::IsKind(target, EntityDB::LanternId())) {
        destructionHandler->MissileDestroy(hit, true);
    }
}

int DamageReaction::Damage() const {
    float value = stats->GetValue(damageStat);
    for (const float factor : DamageModifiers) value *= factor;
    for (const float factor : OneTimeDamageModifiers) value *= factor;
    // Rounded once, after all factors. A stat of 33 with factors 0.5 and 2 stays 33, while
    // rounding after each factor would give 32 or 34.
    return ZBMath::Round(value);
}

void AoeReaction::Describe(Type<AoeReaction>& type) {
    type.Field<&AoeReaction::aoeMarkerSprite>("aoeMarkerSprite")
        .Field<&AoeReaction::aoeMarkerColor>("aoeMarkerColor")
        .Field<&AoeReaction::radiusStat>("radiusStat")
        .Field<&AoeReaction::reactions>("reactions")
        .Field<&AoeReaction::hitMask>("hitMask")
        .ComponentRef<&AoeReaction::stats>("stats");
}

void AoeReaction::BeginFlight() {
    stats->Depend(radiusStat, {this, [this](const StatValuePtr& value) { radius = value; }});
}

void AoeReaction::React(const CastHit&, bool simulating, bool) {
    Assert(radius, "The radius of an area reaction isn't loaded.");
    const float size = radius->Value();
    std::array<CastHit, 50> inRange;
    // A cast of length 0 is an overlap test at the missile's place, so the direction has no
    // effect. The buffer holds 50 hits, and colliders beyond that get no reaction.
    const int count = Physics::CircleCast(Position(), size, Vec2::Up(), 0, hitMask->Value(), inRange);
    if (simulating) {
        IMGUI::DrawSprite(aoeMarkerSprite, Position(), {}, {size, size}, aoeMarkerColor,
                          {"UI", IMGUISpriteOrder::AoeMarker}, true);
    }
    for (const CastHit& found : std::span(inRange).first(count)) {
        for (const Ref<MissileReaction>& reaction : reactions) {
            // Each reaction still judges the collider for itself, and `true` tells it that the hit
            // comes from an area.
            if (reaction) reaction->TryReact(found, true);
        }
    }
}

void AoeVisualReaction::Describe(Type<AoeVisualReaction>& type) {
    type.Field<&AoeVisualReaction::visualPrefab>("visualPrefab")
        .Field<&AoeVisualReaction::sizeStat>("sizeStat")
        .Field<&AoeVisualReaction::duration>("duration")
        .ComponentRef<&AoeVisualReaction::stats>("stats");
}

void AoeVisualReaction::BeginFlight() {
    stats->Depend(sizeStat, {this, [this](const StatValuePtr& value) { visualSize = value; }});
}

void AoeVisualReaction::React(const CastHit&, bool simulating, bool) {
    // Without a loaded size the picture is left out, whereas `AoeReaction` asserts on its radius.
    if (!simulating && visualSize) ShowVisual(Position(), visualSize->Value());
}

void AoeVisualReaction::ShowVisual(Vec2 position, float size) {
    const Ref<Object> visual = Instantiate(visualPrefab, position);
    visual->SetLocalScale({size, size, 1});
    // The delay keeps the picture for `duration`, independent of the missile that left it.
    Destroy(visual, duration);
}

}  // namespace tarnex
