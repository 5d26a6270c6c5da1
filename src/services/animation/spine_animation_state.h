#pragma once

#include "services/audio/sound_components.h"

namespace tarnex {

class Skeleton;

/// One animation, with the sounds that start with it.
struct SpineSequence {
    static void Describe(Type<SpineSequence>& type);

    [[nodiscard]] const std::string& AnimationName() const { return animationName; }
    [[nodiscard]] bool Loopable() const { return loopable; }
    [[nodiscard]] const std::vector<Ref<PlayableAudioClip>>& AudioClips() const { return audioClips; }

    std::string animationName;
    bool loopable = false;
    std::vector<Ref<PlayableAudioClip>> audioClips;
};

/// An animation that plays at once, and those that follow it.
class SpineAnimationState final : public ZBScriptableObject {
public:
    static void Describe(Type<SpineAnimationState>& type);

    [[nodiscard]] const SpineSequence& ImmediateSequence() const { return immediateSequence; }
    [[nodiscard]] const std::vector<SpineSequence>& QeuedSequences() const { return qeuedSequences; }
    /// Whether setting it while it is the current state restarts it.
    [[nodiscard]] bool Repeatable() const { return repeatable; }

private:
    SpineSequence immediateSequence;
    std::vector<SpineSequence> qeuedSequences;
    bool repeatable = false;
};

/// Both are false, and change nothing, when the skeleton has no such animation.
class ZBSpine {
public:
    static bool TryPlayAnimation(Skeleton& skeleton, std::string_view name, bool loop);
    static bool TryQueueAnimation(Skeleton& skeleton, std::string_view name, bool loop);
};

}  // namespace tarnex
