/*
 * Small visual effects for interface objects. The two scale tweens build their motion from Tweens
 * calls and leave it to run, TextPulse waits for its text's change event, and ShadowFlicker and
 * Spin2Win advance a counter of their own in OnFrame. Describe exposes the tuning fields, and for
 * the tweens also the methods that take no more than a flag.
 */
#include "ui/widgets/effects.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_graphic.h"
#include "foundation/extensions.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

// A scale of 0.995 still counts as normal, one of 1.02 does not.
constexpr float kNormalScaleTolerance = 0.01f;
constexpr int kFlickerPhases = 9999;

}  // namespace

TARNEX_REGISTER(TargetedScaleTween);

void TargetedScaleTween::Describe(Type<TargetedScaleTween>& type) {
    using Self = TargetedScaleTween;
    type.Field<&Self::targetScaleUpScale>("targetScaleUpScale")
        .Field<&Self::timeToReachScaleUpScale>("timeToReachScaleUpScale")
        .Field<&Self::timeToReachNormalScale>("timeToReachNormalScale")
        .Field<&Self::timeToHide>("timeToHide")
        .Field<&Self::targetTransform>("targetTransform")
        .Method<static_cast<void (Self::*)(bool)>(&Self::PunchUpAndDown)>("PunchUpAndDown")
        .Method<static_cast<void (Self::*)()>(&Self::Show)>("Show")
        .Method<static_cast<void (Self::*)()>(&Self::Hide)>("Hide")
        .Method<&Self::ZeroOut>("ZeroOut");
}

void TargetedScaleTween::PunchUpAndDown(bool zeroOut) {
    PunchUpAndDown(targetScaleUpScale, 1, timeToReachScaleUpScale, timeToReachNormalScale, zeroOut);
}

void TargetedScaleTween::PunchUpAndDown(float punchScale, float normalScale, float punchTime, float normalTime,
                                        bool zeroOut) {
    // Zeroing comes before the sequence, so that the growth starts from nothing. Without it the
    // first tween sets out from whatever scale the target has now.
    if (zeroOut) ZeroOut();
    // The two steps run one after the other: with the default times, 0.15 seconds up and 0.15
    // back.
    Tweens::NewSequence()
        .Append(Tweens::Scale(targetTransform, punchScale, punchTime))
        .Append(Tweens::Scale(targetTransform, normalScale, normalTime));
}

void TargetedScaleTween::SetToTargetScale(float scale, float time) { Tweens::Scale(targetTransform, scale, time); }

TARNEX_REGISTER(PunchScaleTween);

void PunchScaleTween::Describe(Type<PunchScaleTween>& type) {
    type.Field<&PunchScaleTween::punchScale>("punchScale")
        .Field<&PunchScaleTween::animationDuration>("animationDuration")
        .Method<static_cast<void (PunchScaleTween::*)()>(&PunchScaleTween::Play)>("Play")
        .Method<&PunchScaleTween::ZeroOut>("ZeroOut");
}

void PunchScaleTween::Play(float delay) {
    Tweens::NewSequence()
        .AppendInterval(delay)
        .Append(Tweens::Scale(GetObject(), punchScale, animationDuration))
        .Append(Tweens::Scale(GetObject(), 1, animationDuration));
}

bool PunchScaleTween::IsAtNormalScale() const {
    // One axis is enough, since SetScale and the tweens here scale evenly. A tween that is just
    // passing through 1 counts as normal too.
    return std::abs(GetObject().LocalScale().x - 1) < kNormalScaleTolerance;
}

TARNEX_REGISTER(TextPulse);

void TextPulse::Describe(Type<TextPulse>& type) {
    type.ComponentRef<&TextPulse::anim>("anim").Field<&TextPulse::text>("text");
}

void TextPulse::OnCreate() {
    ZBBehaviour::OnCreate();
    text->OnTextChange += {this, &TextPulse::OnTextChange};
}

void TextPulse::OnTextChange(const std::string& newText) {
    // The event can come with the same text again, which must not pulse. The remembered text
    // starts out empty, so the first text that is not empty does pulse.
    if (newText == oldText) return;
    oldText = newText;
    anim->SetTrigger("Idle");
    anim->SetTrigger("Pulse");
}

TARNEX_REGISTER(ShadowFlicker);

void ShadowFlicker::Describe(Type<ShadowFlicker>& type) {
    type.ComponentRef<&ShadowFlicker::shadow>("shadow")
        .Field<&ShadowFlicker::speed>("speed")
        .Field<&ShadowFlicker::min>("min")
        .Field<&ShadowFlicker::max>("max");
}

// A random starting point in the noise keeps several shadows from flickering in step.
void ShadowFlicker::OnStart() { time = static_cast<float>(Random::Range(0, kFlickerPhases)); }

void ShadowFlicker::OnFrame() {
    time += Time::Delta() * speed;
    // Noise of 0.25 between a min of 0.2 and a max of 0.6 gives an alpha of 0.3.
    shadow->color.a = Map(PerlinNoise(time, 0), 0, 1, min, max);
}

TARNEX_REGISTER(Spin2Win);

void Spin2Win::Describe(Type<Spin2Win>& type) {
    type.Field<&Spin2Win::howSpinny>("howSpinny").Field<&Spin2Win::ease>("ease");
}

void Spin2Win::OnFrame() {
    t += howSpinny * Time::Delta();
    // Dropping the whole turns keeps the counter small and also wraps backward spins: -0.1 becomes
    // 0.9.
    t -= std::floor(t);
    // With linear easing, a quarter of a turn gives 90 degrees. Another ease changes the pace
    // within each turn.
    const float degrees = Easing{ease, 1, 1}.Evaluate(t) * 360;
    GetObject().SetLocalEulerAngles(GetObject().LocalEulerAngles().WithZ(degrees));
}

}  // namespace tarnex
