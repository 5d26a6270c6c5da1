/*
 * Shows sides and hits on an entity's visuals. ColourSprite tints by ownership, DamageWiggle
 * shakes the visual on damage events while it is enabled, and DamageParticles builds its effects
 * at the start and replays them when DoParticles is called.
 */
#include "battle/entities/visuals/damage_feedback.h"

#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/towers/building/building_offset.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(ColourSprite);
TARNEX_REGISTER(DamageWiggle);
TARNEX_REGISTER(DamageParticles);

void ColourSprite::Describe(Type<ColourSprite>& type) {
    type.Field<&ColourSprite::friendlyColour>("friendlyColour").Field<&ColourSprite::enemyColour>("enemyColour");
}

void ColourSprite::OnCreate() {
    ZBBehaviour::OnCreate();
    // Ownership is resolved on clients only, so the server has no colour to choose.
    if (!NetClient::Active()) return;
    GetComponent<TeamProxy>(Reach::Parents)->Origin()->OnOwnershipSet.Add(this, [this](Ownership owner) {
        GetComponent<SpriteRenderer>()->SetColor(owner == Ownership::Mine ? friendlyColour : enemyColour);
    });
}

void DamageWiggle::Describe(Type<DamageWiggle>& type) {
    type.Field<&DamageWiggle::wiggleModifier>("wiggleModifier")
        .Field<&DamageWiggle::visualId>("visualId")
        .Field<&DamageWiggle::lerpSpeed>("lerpSpeed")
        .Field<&DamageWiggle::wiggleCurve>("wiggleCurve")
        .Field<&DamageWiggle::wiggleClamp>("wiggleClamp")
        .ComponentRef<&DamageWiggle::health>("health")
        .ComponentRef<&DamageWiggle::boot>("boot");
}

void DamageWiggle::OnStart() {
    visual = boot->Get(visualId);
    Assert(visual, "Couldn't get turret visual from bootstrapper.");
}

void DamageWiggle::OnEnable() { health->Origin()->OnDamageEvt += {this, &DamageWiggle::OnDamage}; }

void DamageWiggle::OnDisable() { health->Origin()->OnDamageEvt -= {this, &DamageWiggle::OnDamage}; }

void DamageWiggle::OnDamage(float damage, Vec2 direction) {
    if (!visual) return;
    // Ends a shake that is still running, since two sequences would write the same position each
    // frame.
    wiggle.Stop();
    // The hit sets the direction and the damage the distance, within the clamp: damage 50 with a
    // modifier of 0.01 gives 0.5, and a clamp of 0.1 to 0.3 makes it 0.3.
    wiggle =
        StartSequence(Wiggle(direction.Normalized() * Clamp(damage * wiggleModifier, wiggleClamp.x, wiggleClamp.y)));
}

// Lasts about 1 / lerpSpeed seconds: a speed of 4 takes a quarter of a second. The speed has to be
// above 0, or t never reaches 1.
Sequence DamageWiggle::Wiggle(Vec2 offset) {
    for (float t = 0; t < 1;) {
        const float step = Time::Delta() * lerpSpeed;
        t += step;
        visual->SetLocalPosition(offset * (1 - Clamp01(step)) * wiggleCurve.Evaluate(t));
        co_await NextFrame();
    }
    // The curve need not end at 0, so the visual is put back; its resting place has to be the
    // local origin.
    visual->SetLocalPosition({0, 0, 0});
}

void DamageParticles::Describe(Type<DamageParticles>& type) {
    type.Field<&DamageParticles::spineEffect>("spineEffect")
        .Field<&DamageParticles::debrisParticlePrefab>("debrisParticlePrefab")
        .Field<&DamageParticles::visualId>("visualId")
        .ComponentRef<&DamageParticles::boot>("boot")
        .ComponentRef<&DamageParticles::offset>("offset")
        .Field<&DamageParticles::hitName>("hitName");
}

void DamageParticles::OnStart() {
    if (!NetClient::Active()) return;
    particle = Instantiate(debrisParticlePrefab, boot->Get(visualId))->GetComponent<ParticleSystem>();
    particle->GetObject().SetLocalPosition({0, 0, 0});
    // The spine effect is optional; without it skeletonAnimation stays empty, which DoParticles
    // checks.
    if (!spineEffect) return;
    const Ref<Object> effect = Instantiate(spineEffect, &GetObject());
    effect->SetPosition(effect->Position() - Vec3(0, offset->ColliderRadius(), 0));
    skeletonAnimation = effect->GetComponent<WorldSkeleton>();
    skeletonAnimation->Initialize(true);
}

void DamageParticles::DoParticles(Vec2 direction) {
    // A hit can arrive in the same frame as the object.
    if (!particle) return;
    // A zero vector has no heading to normalise, so a hit without a direction sends the debris
    // straight up.
    const Vec2 heading = direction == Vec2() ? Vec2(0, 1) : direction.Normalized();
    particle->GetObject().SetRotation(Quat::FromTo({0, 0, 1}, heading));
    particle->Restart();
    if (skeletonAnimation) skeletonAnimation->SetAnimation(hitName, false);
}

}  // namespace tarnex
