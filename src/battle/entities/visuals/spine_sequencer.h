#pragma once

#include "services/animation/spine_animation_state.h"

namespace tarnex {

class BootstrapId;
class Bootstrapper;
class SkeletonObject;

/// Plays a state on several skeletons of one entity, and steps through its queue as they all finish.
class SpineSequencer final : public ZBBehaviour {
public:
    static void Describe(Type<SpineSequencer>& type);

    [[nodiscard]] const Ref<SpineAnimationState>& CurrentState() const { return currentState; }
    /// Does nothing on the server.
    void SetState(Ref<SpineAnimationState> state);
    void SetSequence(const SpineSequence& sequence);
    void QueueSequence(const SpineSequence& sequence) { queuedSpineSequences.push_back(sequence); }

private:
    void OnStart() override;
    void OnFrame() override;
    void Animate(const SkeletonObject& holder, const SpineSequence& sequence) const;

    Ref<SpineAnimationState> currentState;
    std::vector<Ref<BootstrapId>> bootstrapIdsToAnimate;
    std::vector<Ref<SkeletonObject>> skeletonObjects;
    std::vector<SpineSequence> queuedSpineSequences;
    /// For a skeleton that appears after it began.
    std::optional<SpineSequence> playing;
    Ref<Bootstrapper> bootstrapper;
    Ref<TurretSoundEffectRelay> audioRelay;
};

/// Maps the moments of a tower's life to animation states.
class TowerSpineController final : public ZBBehaviour {
public:
    static void Describe(Type<TowerSpineController>& type);

    void SetIdleAnimation();
    void SetChargeAnimation();
    /// Only out of the fire state or the one before reloading.
    void SetReloadAnimation();
    void SetDestructionAnimation() { SetIfPresent(destructionState); }
    void SetDamageAnimation() { SetIfPresent(damageAnimationState); }
    // These throw when the tower lacks the state.
    void SetFireAnimation() { sequencer->SetState(fireAnimationState); }
    void SetIdleNonCinematicAnimation() { sequencer->SetState(idleNonCinematicState); }
    void SetSpawnAnimation() { sequencer->SetState(spawnAnimationState); }
    void SetAimAnimation() { sequencer->SetState(aimAnimationState); }
    void SetLockedInAnimation() { sequencer->SetState(lockedInState); }
    void SetCinematicAnimation() { sequencer->SetState(cinematicSequence); }
    [[nodiscard]] bool IsInChargeState() const;

    /// When set, these replace the charge and idle behaviour.
    Callback<> CustomChargeHandler;
    Callback<> CustomIdleHandler;

private:
    using State = Ref<SpineAnimationState>;

    void OnStart() override { SetIdleAnimation(); }
    void SetIfPresent(const State& state);
    [[nodiscard]] bool IsIn(const State& state) const { return state && sequencer->CurrentState() == state; }

    State damageAnimationState;
    State fireAnimationState;
    State chargeAnimationState;
    State unreloadedChargeAnimationState;
    State aimAnimationState;
    State lockedInState;
    State idleState;
    State idleNonCinematicState;
    State cinematicSequence;
    State reloadAnimationState;
    State spawnAnimationState;
    State destructionState;
    State beforeReloadState;
    bool aimOnPress = false;
    Ref<SpineSequencer> sequencer;
};

}  // namespace tarnex
