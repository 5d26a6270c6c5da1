/*
 * Plays animation states on the skeletons of one entity. TowerSpineController chooses a state for
 * a moment in a tower's life and passes it to SpineSequencer::SetState, which plays its immediate
 * sequence and stores the rest as a queue. OnFrame starts the next queued sequence once the
 * skeletons have finished the current one. Charge and reload choices look at the state set last,
 * so the order of calls affects what is shown.
 */
#include "battle/entities/visuals/spine_sequencer.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/child_handles.h"
#include "engine/animation/world_skeleton.h"
#include "engine/net/net_server.h"

namespace tarnex {

TARNEX_REGISTER(SpineSequencer);

void SpineSequencer::Describe(Type<SpineSequencer>& type) {
    type.Field<&SpineSequencer::bootstrapIdsToAnimate>("bootstrapIdsToAnimate")
        .ComponentRef<&SpineSequencer::bootstrapper>("bootstrapper")
        .OptionalRef<&SpineSequencer::audioRelay>("audioRelay")
        .Method<&SpineSequencer::SetState>("SetState");
}

void SpineSequencer::OnStart() {
    if (NetServer::Active()) return;
    for (const Ref<BootstrapId>& id : bootstrapIdsToAnimate) {
        const Ref<SkeletonObject> holder = bootstrapper->Get(id)->GetComponent<SkeletonObject>();
        skeletonObjects.push_back(holder);
        // A state can be set before the skeletons are collected, for instance from the OnStart of
        // TowerSpineController. They then catch up here with the sequence kept in playing.
        if (playing) Animate(*holder, *playing);
    }
}

void SpineSequencer::SetState(Ref<SpineAnimationState> state) {
    if (NetServer::Active()) return;
    // The server has returned by now, so a null state is noticed on clients only.
    Assert(state, "Null state was passed to SetAnimation() on object '%'", ObjectName());
    // Asking again for the current state leaves its animation and queue running, unless the state
    // is marked repeatable.
    if (state == currentState && !state->Repeatable()) return;
    currentState = state;
    // Replaces whatever was still waiting, including sequences added through QueueSequence. For a
    // state with immediate sequence A and queue B, C, A starts now, B when A has finished and C
    // after B.
    queuedSpineSequences = state->QeuedSequences();
    SetSequence(state->ImmediateSequence());
}

void SpineSequencer::SetSequence(const SpineSequence& sequence) {
    if (audioRelay) {
        for (const Ref<PlayableAudioClip>& clip : sequence.AudioClips()) audioRelay->PlaySound(clip);
    }
    // Remembered only while there is nothing to play on; a later sequence overwrites it, so
    // OnStart picks up the newest.
    if (skeletonObjects.empty()) playing = sequence;
    for (const Ref<SkeletonObject>& holder : skeletonObjects) Animate(*holder, sequence);
}

void SpineSequencer::Animate(const SkeletonObject& holder, const SpineSequence& sequence) const {
    if (ZBSpine::TryPlayAnimation(*holder.SkeletonChildObject, sequence.AnimationName(), sequence.Loopable())) return;
    // A missing animation is logged and no more, so the loop in SetSequence still reaches the
    // other skeletons.
    LogError("%: the skeleton % has no animation '%'", ObjectName(), holder.ObjectName(), sequence.AnimationName());
}

void SpineSequencer::OnFrame() {
    const auto finished = [](const Ref<SkeletonObject>& holder) {
        const auto& entry = holder->SkeletonChildObject->Current();
        // A skeleton that plays nothing counts as finished; otherwise it would hold up the queue
        // for the others.
        return !entry || entry->IsComplete();
    };
    // The slowest skeleton sets the pace: if one needs 1 second and another 1.5, both start the
    // next sequence after 1.5.
    if (queuedSpineSequences.empty() || !std::ranges::all_of(skeletonObjects, finished)) return;
    // Moved out before the erase, which would leave a reference to the front element invalid.
    const SpineSequence next = std::move(queuedSpineSequences.front());
    queuedSpineSequences.erase(queuedSpineSequences.begin());
    SetSequence(next);
}

TARNEX_REGISTER(TowerSpineController);

void TowerSpineController::Describe(Type<TowerSpineController>& type) {
    using Self = TowerSpineController;
    type.Field<&Self::damageAnimationState>("damageAnimationState")
        .Field<&Self::fireAnimationState>("fireAnimationState")
        .Field<&Self::chargeAnimationState>("chargeAnimationState")
        .Field<&Self::unreloadedChargeAnimationState>("unreloadedChargeAnimationState")
        .Field<&Self::aimAnimationState>("aimAnimationState")
        .Field<&Self::lockedInState>("lockedInState")
        .Field<&Self::idleState>("idleState")
        .Field<&Self::idleNonCinematicState>("idleNonCinematicState")
        .Field<&Self::cinematicSequence>("cinematicSequence")
        .Field<&Self::reloadAnimationState>("reloadAnimationState")
        .Field<&Self::spawnAnimationState>("spawnAnimationState")
        .Field<&Self::destructionState>("destructionState")
        .Field<&Self::beforeReloadState>("beforeReloadState")
        .Field<&Self::aimOnPress>("aimOnPress")
        .ComponentRef<&Self::sequencer>("sequencer")
        .Method<&Self::SetIdleAnimation>("SetIdleAnimation")
        .Method<&Self::SetChargeAnimation>("SetChargeAnimation")
        .Method<&Self::SetReloadAnimation>("SetReloadAnimation")
        .Method<&Self::SetDestructionAnimation>("SetDestructionAnimation")
        .Method<&Self::SetDamageAnimation>("SetDamageAnimation")
        .Method<&Self::SetFireAnimation>("SetFireAnimation")
        .Method<&Self::SetIdleNonCinematicAnimation>("SetIdleNonCinematicAnimation")
        .Method<&Self::SetSpawnAnimation>("SetSpawnAnimation")
        .Method<&Self::SetAimAnimation>("SetAimAnimation")
        .Method<&Self::SetLockedInAnimation>("SetLockedInAnimation")
        .Method<&Self::SetCinematicAnimation>("SetCinematicAnimation");
}

void TowerSpineController::SetIdleAnimation() {
    CustomIdleHandler ? CustomIdleHandler() : sequencer->SetState(idleState);
}

// The first match wins: the custom handler, then aiming, then the charge that directly follows a
// shot, then the ordinary charge. A tower with aimOnPress needs an aim state, because
// SetAimAnimation passes it on unchecked.
void TowerSpineController::SetChargeAnimation() {
    if (CustomChargeHandler) {
        CustomChargeHandler();
    } else if (aimOnPress) {
        SetAimAnimation();
    } else if (unreloadedChargeAnimationState && IsIn(fireAnimationState)) {
        sequencer->SetState(unreloadedChargeAnimationState);
    } else {
        SetIfPresent(chargeAnimationState);
    }
}

void TowerSpineController::SetReloadAnimation() {
    // From other states, such as charging, the call is ignored and the animation goes on. IsIn
    // rejects an empty state, so a tower without beforeReloadState can't match a sequencer that
    // has no state yet.
    if (IsIn(fireAnimationState) || IsIn(beforeReloadState)) SetIfPresent(reloadAnimationState);
}

bool TowerSpineController::IsInChargeState() const {
    return IsIn(chargeAnimationState) || IsIn(unreloadedChargeAnimationState);
}

void TowerSpineController::SetIfPresent(const State& state) {
    // SetState asserts on null, so states that a tower may lack go through this check and leave
    // the current animation alone.
    if (state) sequencer->SetState(state);
}

}  // namespace tarnex
