/*
 * Small components that adjust the skeletons on their objects: a tint, a random start, a random
 * speed and a test player. They write straight to the skeleton's fields or call it, mostly once
 * when the object is created or started. The tint is the exception, being written again at each
 * late frame.
 */
#include "services/animation/spine_components.h"

#include "base/random.h"
#include "engine/animation/skeleton.h"
#include "engine/graphics/debug_draw.h"

namespace tarnex {

TARNEX_REGISTER(SpineColouring);

void SpineColouring::Describe(Type<SpineColouring>& type) { type.Field<&SpineColouring::color>("color"); }

void SpineColouring::OnCreate() {
    ZBBehaviour::OnCreate();
    Tint();
}

void SpineColouring::Tint() {
    // Looked up only while none is held, so a skeleton added after creation is still found by a
    // later frame's call.
    if (!skeleton) skeleton = GetComponent<Skeleton>();
    if (skeleton) skeleton->skeletonColor = color;
}

TARNEX_REGISTER(RandomSpine);

void RandomSpine::Describe(Type<RandomSpine>& type) {
    type.Field<&RandomSpine::animationStates>("animationStates")
        .Field<&RandomSpine::animationSkins>("animationSkins")
        .Field<&RandomSpine::skelAnim>("skelAnim");
}

void RandomSpine::OnCreate() {
    ZBBehaviour::OnCreate();
    if (!skelAnim) skelAnim = GetComponent<Skeleton>();
    // The skeleton is initialized before the picks are applied, so that they act on its fresh
    // state and are not undone by the set-up.
    skelAnim->Initialize(true);
    if (!animationStates.empty()) skelAnim->SetAnimation(Random::Pick(animationStates), true);
    if (!animationSkins.empty()) skelAnim->SetSkin(Random::Pick(animationSkins));
}

TARNEX_REGISTER(SpineRandomizeTimeScale);

void SpineRandomizeTimeScale::Describe(Type<SpineRandomizeTimeScale>& type) {
    type.Field<&SpineRandomizeTimeScale::min>("min").Field<&SpineRandomizeTimeScale::max>("max");
}

void SpineRandomizeTimeScale::OnStart() {
    // Each skeleton gets a roll of its own, so two on one object differ as well: with the default
    // limits one may run at 0.93 and the other at 1.06.
    GetObject().ForEachComponent<Skeleton>([&](Skeleton& skeleton) { skeleton.timeScale = Random::Range(min, max); });
}

TARNEX_REGISTER(SpineTestPlayer);

void SpineTestPlayer::Describe(Type<SpineTestPlayer>& type) {
    type.Field<&SpineTestPlayer::headAsset>("headAsset")
        .Field<&SpineTestPlayer::bodyAsset>("bodyAsset")
        .Field<&SpineTestPlayer::animName>("animName")
        .Field<&SpineTestPlayer::loop>("loop")
        .Field<&SpineTestPlayer::textYOffset>("textYOffset")
        .Field<&SpineTestPlayer::head>("head")
        .Field<&SpineTestPlayer::body>("body")
        .Method<&SpineTestPlayer::UpdateAnimation>("UpdateAnimation");
}

void SpineTestPlayer::OnCreate() {
    ZBBehaviour::OnCreate();
    UpdateAnimation();
}

void SpineTestPlayer::UpdateAnimation() {
    // Head and body go through the same steps, and both references must be set. The fields are
    // written before Initialize, which builds the skeleton from them; a change to the test values
    // therefore shows only after this method has run again.
    for (const auto& [skeleton, data] : {std::pair(head, headAsset), std::pair(body, bodyAsset)}) {
        skeleton->skeletonData = data;
        skeleton->loop = loop;
        skeleton->ZorbelAnimationName = animName;
        skeleton->Initialize(true);
    }
}

void SpineTestPlayer::OnFrame() { DebugDraw::Label(GetObject().Position().XY() + Vec2(0, textYOffset), animName); }

}  // namespace tarnex
