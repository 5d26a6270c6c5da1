/*
 * Shows spell effects on objects as the server directs. AddEffect and AddEffectTimed run on both
 * ends: the server records the target and sends an RPC, whose handler on the client calls the same
 * method, which there creates the effect. An untimed effect is kept in activeEffects for later
 * removal, while a timed one is left to its EffectSpinePlayer, which plays the animations and then
 * destroys the object.
 */
#include "battle/towers/spells/attached_effects.h"

#include "battle/entities/bootstrapper.h"
#include "battle/match/app.h"
#include "engine/animation/world_skeleton.h"
#include "engine/net/net_manager.h"
#include "services/animation/spine_animation_state.h"

namespace tarnex {

TARNEX_REGISTER(AddEffectToGameObject);
TARNEX_REGISTER(EffectSpinePlayer);

void AddEffectToGameObject::Describe(Type<AddEffectToGameObject>& type) {
    type.Field<&AddEffectToGameObject::effectPrefab>("effectPrefab")
        .Field<&AddEffectToGameObject::parentId>("parentId")
        .Field<&AddEffectToGameObject::offset>("offset")
        .Field<&AddEffectToGameObject::skeletonDataAsset>("skeletonDataAsset")
        .Field<&AddEffectToGameObject::startAnim>("startAnim")
        .Field<&AddEffectToGameObject::loopAnim>("loopAnim")
        .Field<&AddEffectToGameObject::endAnim>("endAnim")
        .Method<&AddEffectToGameObject::AddEffect>("AddEffect")
        .Method<&AddEffectToGameObject::DestroyAllEffects>("DestroyAllEffects");
    Networked(type)
        .Rpc<&AddEffectToGameObject::RpcAddEffect>("RpcAddEffect")
        .Rpc<&AddEffectToGameObject::RpcAddEffectTimed>("RpcAddEffectTimed")
        .Rpc<&AddEffectToGameObject::RpcDestroyAllEffects>("RpcDestroyAllEffects");
}

void AddEffectToGameObject::AddEffect(Ref<Object> target) {
    if (!Admit(target)) return;
    if (App::IsServer()) return Send<&AddEffectToGameObject::RpcAddEffect>(target);
    activeEffects.push_back(CreateEffect(*target));
}

void AddEffectToGameObject::AddEffectTimed(Ref<Object> target, float duration) {
    if (!Admit(target)) return;
    if (App::IsServer()) return Send<&AddEffectToGameObject::RpcAddEffectTimed>(target, duration);
    const Ref<EffectSpinePlayer> player = CreateEffect(*target)->GetComponent<EffectSpinePlayer>();
    // The effect isn't added to activeEffects, so DestroyAllEffects leaves it to run out by
    // itself.
    player->StartTimedEffect(skeletonDataAsset, startAnim, loopAnim, endAnim, duration, {});
}

void AddEffectToGameObject::DestroyAllEffects() {
    if (NetServer::Active()) Send<&AddEffectToGameObject::RpcDestroyAllEffects>();
    // On a client this clears just that client's effects, since the RPC is sent by the server
    // alone.
    RemoveEffects();
}

bool AddEffectToGameObject::Admit(const Ref<Object>& target) {
    if (!target || std::ranges::find(affectedObjects, target) != affectedObjects.end()) return false;
    // Entries are never taken out, not even by RemoveEffects, so a second request for the same
    // object is refused even after its effect is gone. Each peer keeps its own list.
    affectedObjects.push_back(target);
    return true;
}

Ref<Object> AddEffectToGameObject::CreateEffect(const Object& target) const {
    const Ref<Object> effect = Instantiate(effectPrefab, target.GetComponent<Bootstrapper>()->Get(parentId));
    effect->SetLocalPosition(offset);
    return effect;
}

void AddEffectToGameObject::RemoveEffects() {
    for (const Ref<Object>& effect : activeEffects) Destroy(effect);
}

void EffectSpinePlayer::Describe(Type<EffectSpinePlayer>& type) {
    type.Field<&EffectSpinePlayer::skeleton>("skeleton");
}

void EffectSpinePlayer::PlayAnimation(const Ref<SkeletonData>& data, const std::string& animName,
                                      const std::string& skinOverride) {
    SetUp(data, skinOverride);
    // A missing name is an error here, whereas StartTimedEffect accepts one.
    Assert(skeleton->HasAnimation(animName));
    PlayLast(animName);
}

void EffectSpinePlayer::StartTimedEffect(const Ref<SkeletonData>& data, const std::string& startAnimName,
                                         const std::string& loopAnimName, const std::string& endAnimName,
                                         float duration, const std::string& skinOverride) {
    SetUp(data, skinOverride);
    ZBSpine::TryPlayAnimation(*skeleton, startAnimName, false);
    ZBSpine::TryQueueAnimation(*skeleton, loopAnimName, true);
    // The wait counts from now and so includes the start animation: with a duration of 3 and a
    // start animation of 1 second, the loop plays for about 2.
    StartSequence(EndAfter(duration, endAnimName));
}

void EffectSpinePlayer::SetUp(const Ref<SkeletonData>& data, const std::string& skinOverride) {
    skeleton->skeletonData = data;
    if (!skinOverride.empty()) skeleton->initialSkin = skinOverride;
    skeleton->ZorbelAnimationName.clear();
    // Initialize comes last, so that the skeleton is built from the fields set above.
    skeleton->Initialize(true);
}

// The name is taken by value because the coroutine outlives the call, and a reference could dangle
// by the time the wait ends.
Sequence EffectSpinePlayer::EndAfter(float duration, std::string endAnimName) {
    co_await Seconds(duration);
    PlayLast(endAnimName);
}

void EffectSpinePlayer::PlayLast(const std::string& animName) {
    // Without the animation there would be no completion to wait for, so the object goes at once.
    if (!skeleton->HasAnimation(animName)) return Destroy(GetObject());
    skeleton->SetAnimation(animName, false)->OnComplete.Add(this, [this] { Destroy(GetObject()); });
}

}  // namespace tarnex
