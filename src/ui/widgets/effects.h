/*
 * Declares the components that animate scale, alpha, rotation or an animator's triggers.
 * TargetedScaleTween acts on a separate object, while PunchScaleTween and Spin2Win act on their
 * own. The short overloads fill in the configured times and pass on to the longer ones, so a
 * change to a long form reaches its short form too.
 */
#pragma once

#include "engine/animation/easing.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Animator;
class LocalizedTextSetter;
class UiShadow;

/// Pops another object in and out.
class TargetedScaleTween : public ZBBehaviour {
public:
    static void Describe(Type<TargetedScaleTween>& type);

    void PunchUpAndDown(bool zeroOut);
    void PunchUpAndDown(float punchScale, float normalScale, float punchTime, float normalTime, bool zeroOut);
    // Takes effect at once, without a tween. The target must be set, as it is used unchecked.
    void ZeroOut() { targetTransform->SetLocalScale(Vec3::Zero()); }
    void Hide() { Hide(timeToHide); }
    void Hide(float time) { SetToTargetScale(0, time); }
    void Show() { Show(timeToReachNormalScale); }
    void Show(float time, float scale = 1) { SetToTargetScale(scale, time); }
    // Show and Hide both end here. The tween starts from the present scale, so a half shown object
    // can be hidden without a jump.
    void SetToTargetScale(float scale, float time);

private:
    float targetScaleUpScale = 1.2f;
    float timeToReachScaleUpScale = 0.15f;
    float timeToReachNormalScale = 0.15f;
    float timeToHide = 0.15f;
    Ref<Object> targetTransform;
};

/// Grows its own object a little and lets it settle.
class PunchScaleTween : public Component {
public:
    static void Describe(Type<PunchScaleTween>& type);

    void Play() { Play(0); }
    void Play(float delay);
    void ZeroOut() { SetScale(0); }
    void SetScale(float scale) { GetObject().SetLocalScale(Vec3::One() * scale); }
    [[nodiscard]] bool IsAtNormalScale() const;

private:
    float punchScale = 1.1f;
    // The time of one direction: growing and settling each take this long, 0.2 seconds together by
    // default.
    float animationDuration = 0.1f;
};

/// Sets an animator's triggers "Idle" and "Pulse" whenever a text really changes.
class TextPulse : public ZBBehaviour {
public:
    static void Describe(Type<TextPulse>& type);

private:
    void OnCreate() override;
    void OnTextChange(const std::string& newText);

    Ref<Animator> anim;
    Ref<LocalizedTextSetter> text;
    // The last text that caused a pulse, kept to tell a real change from a repeated one.
    std::string oldText;
};

// Lets a shadow's alpha wander smoothly between min and max, following noise over time.
class ShadowFlicker : public ZBBehaviour {
public:
    static void Describe(Type<ShadowFlicker>& type);

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<UiShadow> shadow;
    float speed = 1;
    float min = 0;
    float max = 1;
    // The position in the noise, not a clock: it starts at random and advances by speed.
    float time = 0;
};

/// Turns its object round and round.
class Spin2Win : public ZBBehaviour {
public:
    static void Describe(Type<Spin2Win>& type);

private:
    void OnFrame() override;

    /// Turns per second; clockwise when negative.
    float howSpinny = 1;
    Ease ease = Ease::Linear;
    // The fraction of the current turn that is done, before easing.
    float t = 0;
};

}  // namespace tarnex
