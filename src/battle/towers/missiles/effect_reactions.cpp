/*
 * Shows what a hit looks like and ends missiles, without touching health or course. The reactions
 * differ in where they act: the marker belongs to the preview, the shake, the animation and the
 * shooting down of another missile belong to the real flight, and a missile's own end happens in
 * both. Both ways of ending a missile go through `DestructionHandler::MissileDestroy`, whose flag
 * separates a full end from an interruption.
 */
#include "battle/towers/missiles/effect_reactions.h"

#include "battle/entities/movement.h"
#include "battle/presentation/imgui.h"
#include "battle/presentation/screen_shake.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/spells/attached_effects.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(HitMarkerReaction);
TARNEX_REGISTER(ScreenShakeReaction);
TARNEX_REGISTER(SpineReaction);
TARNEX_REGISTER(DestroyOtherReaction);
TARNEX_REGISTER(DestroySelfReaction);

void HitMarkerReaction::Describe(Type<HitMarkerReaction>& type) {
    type.Field<&HitMarkerReaction::sprite>("sprite")
        .Field<&HitMarkerReaction::rotateToVelocity>("rotateToVelocity")
        .Field<&HitMarkerReaction::scale>("scale")
        .Field<&HitMarkerReaction::color>("color")
        .Field<&HitMarkerReaction::flipWithCamera>("flipWithCamera")
        .ComponentRef<&HitMarkerReaction::movement>("movement");
}

void HitMarkerReaction::React(const CastHit&, bool simulating, bool) {
    // The opposite of the test in `SpineReaction`: this one needs the preview, that one refuses
    // it, and neither draws on a server.
    if (!simulating || NetServer::Active()) return;
    // Turns about z by the angle of the velocity, so the sprite should point along its own x axis
    // when unrotated.
    const Quat rotation = Quat::Euler(0, 0, rotateToVelocity ? movement->MoveDirection.Angle() : 0);
    IMGUI::DrawSprite(sprite, Position(), rotation, scale, color, {"UI", IMGUISpriteOrder::ReactionMarker},
                      flipWithCamera);
}

void ScreenShakeReaction::Describe(Type<ScreenShakeReaction>& type) {
    type.Field<&ScreenShakeReaction::screenShakeIntensity>("screenShakeIntensity")
        .Method<&ScreenShakeReaction::ForceShake>("ForceShake");
}

void ScreenShakeReaction::React(const CastHit&, bool simulating, bool) {
    if (!simulating) ForceShake();
}

void ScreenShakeReaction::ForceShake() {
    // A scene without a `ScreenShake` is allowed and simply doesn't shake.
    if (const Ref<ScreenShake> shake = Singletons().TryGet<ScreenShake>()) shake->Shake(screenShakeIntensity);
}

void SpineReaction::Describe(Type<SpineReaction>& type) {
    type.Field<&SpineReaction::spineObjPrefab>("spineObjPrefab")
        .Field<&SpineReaction::skeletonDataAsset>("skeletonDataAsset")
        .Field<&SpineReaction::animName>("animName")
        .Field<&SpineReaction::skinOverride>("skinOverride")
        .Field<&SpineReaction::sortingLayer>("sortingLayer")
        .Field<&SpineReaction::sortingOrder>("sortingOrder")
        .Field<&SpineReaction::optionalSoundEffect>("optionalSoundEffect");
}

void SpineReaction::React(const CastHit& hit, bool simulating, bool) {
    if (simulating || NetServer::Active()) return;
    // Placed at the point of contact, unlike the hit marker, which uses the missile's own
    // position.
    const Ref<Object> effect = Instantiate(spineObjPrefab, hit.point);
    const Ref<EffectSpinePlayer> player = effect->GetComponent<EffectSpinePlayer>();
    player->PlayAnimation(skeletonDataAsset, animName, skinOverride);
    player->Skeleton()->SetSortingLayer(sortingLayer);
    player->Skeleton()->SetSortingOrder(sortingOrder);
    // The sound is posted on the effect's object rather than the missile's, as the missile may end
    // with this same hit.
    if (!optionalSoundEffect.empty()) AudioManager::PostEvent(optionalSoundEffect, effect);
}

void DestroyOtherReaction::React(const CastHit& hit, bool simulating, bool) {
    if (simulating) return;
    const Ref<DestructionHandler> other = hit.collider->GetComponent<DestructionHandler>();
    // What was hit may be no missile at all, hence the check. `false` makes the other missile
    // count as interrupted.
    if (other) other->MissileDestroy(hit, false);
}

void DestroySelfReaction::Describe(Type<DestroySelfReaction>& type) {
    type.Field<&DestroySelfReaction::doReactions>("doReactions")
        .ComponentRef<&DestroySelfReaction::destructionHandler>("destructionHandler");
}

// Doesn't look at `simulating`, so the previewed flight is ended here too.
void DestroySelfReaction::React(const CastHit& hit, bool, bool) {
    destructionHandler->MissileDestroy(hit, doReactions);
}

}  // namespace tarnex
