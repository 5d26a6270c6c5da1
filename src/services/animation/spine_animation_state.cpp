/*
 * Registers the fields of animation states, and starts or queues an animation on a skeleton only
 * if the skeleton has it.
 */
#include "services/animation/spine_animation_state.h"

#include "engine/animation/skeleton.h"

namespace tarnex {

void SpineSequence::Describe(Type<SpineSequence>& type) {
    type.Field<&SpineSequence::animationName>("animationName")
        .Field<&SpineSequence::loopable>("loopable")
        .Field<&SpineSequence::audioClips>("audioClips");
}

TARNEX_REGISTER(SpineAnimationState);

void SpineAnimationState::Describe(Type<SpineAnimationState>& type) {
    type.Field<&SpineAnimationState::immediateSequence>("immediateSequence")
        .Field<&SpineAnimationState::qeuedSequences>("qeuedSequences")
        .Field<&SpineAnimationState::repeatable>("repeatable");
}

// The name is checked first, so SetAnimation never runs for an unknown one and whatever plays goes
// on. The result is also false if SetAnimation itself fails.
bool ZBSpine::TryPlayAnimation(Skeleton& skeleton, std::string_view name, bool loop) {
    return skeleton.HasAnimation(name) && skeleton.SetAnimation(name, loop);
}

bool ZBSpine::TryQueueAnimation(Skeleton& skeleton, std::string_view name, bool loop) {
    return skeleton.HasAnimation(name) && skeleton.AddAnimation(name, loop);
}

}  // namespace tarnex
