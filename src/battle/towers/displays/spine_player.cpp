/*
 * Passes animation and skin requests on to one skeleton, which OnCreate finds and initialises
 * before they can use it. A SpineAnimationState is played as one immediate animation followed by a
 * queue, while the two sequence methods take names directly and return the track entry.
 */
#include "battle/towers/displays/spine_player.h"

#include "engine/animation/world_skeleton.h"
#include "engine/net/net_server.h"
#include "services/animation/spine_animation_state.h"

namespace tarnex {

TARNEX_REGISTER(SpinePlayer);

void SpinePlayer::Describe(Type<SpinePlayer>& type) {
    type.Field<&SpinePlayer::skeletonAnimation>("skeletonAnimation")
        .Field<&SpinePlayer::friendlySkin>("friendlySkin")
        .Field<&SpinePlayer::enemySkin>("enemySkin")
        .Method<&SpinePlayer::SetAnimation>("SetAnimation");
}

void SpinePlayer::OnCreate() {
    ZBBehaviour::OnCreate();
    // A skeleton assigned through the described field wins over the one on this object.
    if (!skeletonAnimation) skeletonAnimation = GetComponent<WorldSkeleton>();
    skeletonAnimation->Initialize(true);
}

void SpinePlayer::SetAnimation(Ref<SpineAnimationState> state) {
    if (NetServer::Active()) return;
    // The immediate sequence starts first, and the others line up behind it in their listed order.
    const SpineSequence& first = state->ImmediateSequence();
    ZBSpine::TryPlayAnimation(*skeletonAnimation, first.AnimationName(), first.Loopable());
    for (const SpineSequence& next : state->QeuedSequences()) {
        ZBSpine::TryQueueAnimation(*skeletonAnimation, next.AnimationName(), next.Loopable());
    }
}

std::shared_ptr<TrackEntry> SpinePlayer::SetAnimationSequence(std::string_view name, bool loop) {
    // Callers must expect a null entry, which is what the server gets.
    return NetServer::Active() ? nullptr : skeletonAnimation->SetAnimation(name, loop);
}

std::shared_ptr<TrackEntry> SpinePlayer::QueueAnimationSequence(std::string_view name, bool loop, float delay) {
    return NetServer::Active() ? nullptr : skeletonAnimation->AddAnimation(name, loop, delay);
}

void SpinePlayer::SetTeamBasedSkin(bool friendly) {
    if (!NetServer::Active()) skeletonAnimation->SetSkin(friendly ? friendlySkin : enemySkin);
}

}  // namespace tarnex
