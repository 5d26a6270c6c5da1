/*
 * Plays the window that reveals an upgrade: the card pops in with its title, slides to its place
 * and pulses, and then the stat rows and the experience display follow.
 * UpgradeInfoAnimatorController runs this as one sequence that waits for the card and the rows in
 * turn, while the animators own the tweens. The title, card and row animators share a pattern in
 * which Reset stops what is playing and scales to zero, and the entrance starts from there.
 * Starting or hiding stops a reveal that is still running.
 */
#include "metagame_ui/cards/upgrade_info_animation.h"

#include "engine/animation/easing.h"
#include "metagame_ui/cards/stat_bars.h"
#include "ui/overlays/screen_fader.h"
#include "ui/popups/popup_registration.h"
#include "ui/widgets/effects.h"

namespace tarnex {
namespace {

constexpr float kHeaderShowSeconds = 0.2f;

}  // namespace

TARNEX_REGISTER(UpgradeInfoTitleTextAnimator);

void UpgradeInfoTitleTextAnimator::Describe(Type<UpgradeInfoTitleTextAnimator>& type) {
    type.Field<&UpgradeInfoTitleTextAnimator::targetScaleUpScale>("targetScaleUpScale")
        .Field<&UpgradeInfoTitleTextAnimator::timeToReachScaleUpScale>("timeToReachScaleUpScale")
        .Field<&UpgradeInfoTitleTextAnimator::timeToReachNormalScale>("timeToReachNormalScale")
        .Field<&UpgradeInfoTitleTextAnimator::textTransform>("textTransform");
}

// Resetting first lets a call in the middle of the pop start over from nothing. With the default
// values the text grows to 1.2 in 0.15 seconds and settles at 1 in another 0.1.
void UpgradeInfoTitleTextAnimator::Animate() {
    Reset();
    Tweens::NewSequence()
        .Append(Tweens::Scale(textTransform, targetScaleUpScale, timeToReachScaleUpScale))
        .Append(Tweens::Scale(textTransform, 1, timeToReachNormalScale));
}

void UpgradeInfoTitleTextAnimator::Reset() {
    Tweens::Kill(textTransform);
    textTransform->SetLocalScale(Vec3::Zero());
}

TARNEX_REGISTER(UpgradeInfoCardAnimator);

void UpgradeInfoCardAnimator::Describe(Type<UpgradeInfoCardAnimator>& type) {
    type.Field<&UpgradeInfoCardAnimator::targetPunchUpScale>("targetPunchUpScale")
        .Field<&UpgradeInfoCardAnimator::tweenTime>("tweenTime")
        .Field<&UpgradeInfoCardAnimator::targetXPos>("targetXPos")
        .Field<&UpgradeInfoCardAnimator::timeToReachTargetXPos>("timeToReachTargetXPos")
        .Field<&UpgradeInfoCardAnimator::squashedXScale>("squashedXScale")
        .Field<&UpgradeInfoCardAnimator::timeToSquashX>("timeToSquashX")
        .Field<&UpgradeInfoCardAnimator::timeToReturnToNormal>("timeToReturnToNormal")
        .Field<&UpgradeInfoCardAnimator::targetEntrancePunchUpScale>("targetEntrancePunchUpScale")
        .Field<&UpgradeInfoCardAnimator::timeToReachEntranceScale>("timeToReachEntranceScale")
        .Field<&UpgradeInfoCardAnimator::timeToNormalize>("timeToNormalize")
        .Field<&UpgradeInfoCardAnimator::targetTransform>("targetTransform")
        .Field<&UpgradeInfoCardAnimator::startingPosition>("startingPosition")
        .ComponentRef<&UpgradeInfoCardAnimator::titleAnimator>("titleAnimator");
}

Tween UpgradeInfoCardAnimator::AnimateIn() {
    Reset();
    // Kept in motion so that Reset can stop it, and returned so that the caller can wait for it.
    // By default the title starts at 0.2 seconds, the card settles at 0.32 and the title at 0.45,
    // so the title is still moving when this tween ends.
    return motion = Tweens::NewSequence()
                        .Append(Tweens::Scale(targetTransform, targetEntrancePunchUpScale, timeToReachEntranceScale))
                        .AppendCallback({this, [this] { titleAnimator->Animate(); }})
                        .Append(Tweens::Scale(targetTransform, 1, timeToNormalize));
}

Tween UpgradeInfoCardAnimator::SlideOver() {
    // The squash has to start from full size, whatever scale the card was left at.
    targetTransform->SetLocalScale(Vec3::One());
    // The move is joined to the stretch back, so both start after the squash: 0.05 seconds, then
    // the longer of 0.2 and 0.25, make 0.3 by default. The pulse is started on completion rather
    // than appended, because it never ends and a caller waiting for this tween would never go on.
    return motion = Tweens::NewSequence()
                        .Append(Tweens::ScaleX(targetTransform, squashedXScale, timeToSquashX).SetEase(Ease::Linear))
                        .Append(Tweens::ScaleX(targetTransform, 1, timeToReturnToNormal).SetEase(Ease::Linear))
                        .Join(Tweens::LocalMoveX(targetTransform, targetXPos, timeToReachTargetXPos))
                        .OnComplete({this, &UpgradeInfoCardAnimator::AnimatePulse});
}

void UpgradeInfoCardAnimator::AnimatePulse() {
    motion.Kill();
    targetTransform->SetLocalScale(Vec3::One());
    // Swings between 1 and 1.04 by default, 0.8 seconds each way, until motion is killed. That is
    // why it is stored in place of the finished slide.
    motion = Tweens::Scale(targetTransform, targetPunchUpScale, tweenTime).SetLoops(Tween::kForever, LoopType::Yoyo);
}

void UpgradeInfoCardAnimator::Reset() {
    // Killed before the values are set, or a running tween would write over them.
    motion.Kill();
    // Undoes the sideways move of SlideOver. Only x and y come from startingPosition; the depth
    // stays as it is.
    targetTransform->SetPosition({startingPosition, targetTransform->Position().z});
    targetTransform->SetLocalScale(Vec3::Zero());
}

TARNEX_REGISTER(UpgradeInfoStatusAnimator);

void UpgradeInfoStatusAnimator::Describe(Type<UpgradeInfoStatusAnimator>& type) {
    type.Field<&UpgradeInfoStatusAnimator::iconTransform>("iconTransform")
        .Field<&UpgradeInfoStatusAnimator::nameTransform>("nameTransform")
        .Field<&UpgradeInfoStatusAnimator::previousValue>("previousValue")
        .Field<&UpgradeInfoStatusAnimator::upgradeAmountValue>("upgradeAmountValue")
        .Field<&UpgradeInfoStatusAnimator::targetPunchUpScale>("targetPunchUpScale")
        .Field<&UpgradeInfoStatusAnimator::timeToReachPunchUpScale>("timeToReachPunchUpScale")
        .Field<&UpgradeInfoStatusAnimator::timeToNormalize>("timeToNormalize")
        .Field<&UpgradeInfoStatusAnimator::timeInBetween>("timeInBetween");
}

void UpgradeInfoStatusAnimator::Animate() {
    Reset();
    showSequences = Tweens::NewSequence();
    // The pieces are appended to one sequence, so each waits for the one before. By default a
    // piece takes 0.2 + 0.1 + 0.05 = 0.35 seconds, and the four take 1.4. StatBarsDisplay starts
    // its rows 0.25 seconds apart by default, so several rows play at once.
    for (const Ref<Object>& piece : Pieces()) {
        showSequences.Append(Tweens::Scale(piece, targetPunchUpScale, timeToReachPunchUpScale))
            .Append(Tweens::Scale(piece, 1, timeToNormalize))
            .AppendInterval(timeInBetween);
    }
}

void UpgradeInfoStatusAnimator::Reset() {
    // The sequence has to stop first, or its next step would scale a piece up again after it was
    // set to zero.
    showSequences.Kill();
    for (const Ref<Object>& piece : Pieces()) piece->SetLocalScale(Vec3::Zero());
}

TARNEX_REGISTER(UpgradeInfoAnimatorController);

void UpgradeInfoAnimatorController::Describe(Type<UpgradeInfoAnimatorController>& type) {
    type.Method<&UpgradeInfoAnimatorController::StartAnimationOfUpgrade>("StartAnimationOfUpgrade")
        .Method<&UpgradeInfoAnimatorController::StartQuickHide>("StartQuickHide")
        .ComponentRef<&UpgradeInfoAnimatorController::titleTextAnimator>("titleTextAnimator")
        .ComponentRef<&UpgradeInfoAnimatorController::cardAnimator>("cardAnimator")
        .ComponentRef<&UpgradeInfoAnimatorController::statBarDisplay>("statBarDisplay")
        .ComponentRef<&UpgradeInfoAnimatorController::xpScaleTweener>("xpScaleTweener")
        .ComponentRef<&UpgradeInfoAnimatorController::popupRegistration>("popupRegistration")
        .Field<&UpgradeInfoAnimatorController::statHeader>("statHeader");
}

void UpgradeInfoAnimatorController::StartAnimationOfUpgrade() {
    // Keeps a second call from running two reveals over the same objects.
    StopAllSequences();
    StartSequence(Reveal());
}

Sequence UpgradeInfoAnimatorController::Reveal() {
    // The fader lifts its own cover, so the screen can't stay dark if the window is closed meanwhile.
    const auto fader = Singletons().Get<ScreenFader>();
    fader->FadeIn(0.2f);
    fader->CallFadeOut(0.25f, 0.25f);
    // Everything that comes in later is reset before the first wait, so nothing from an earlier
    // reveal stays on view during the pause.
    cardAnimator->Reset();
    titleTextAnimator->Reset();
    statBarDisplay->ResetTweens();
    if (statHeader) {
        // The caption's tween isn't kept anywhere, so it is stopped through its target.
        Tweens::Kill(statHeader);
        statHeader->SetLocalScale(Vec3::Zero());
    }
    xpScaleTweener->ZeroOut();
    co_await Seconds(0.5f);

    // Waits until the card has settled; the pause after it also gives the title time to finish
    // before the card moves.
    co_await cardAnimator->AnimateIn();
    co_await Seconds(0.5f);
    co_await cardAnimator->SlideOver();
    // Not waited for, so the captions grow while the first row is already coming in.
    if (statHeader) Tweens::Scale(statHeader, 1, kHeaderShowSeconds).SetEase(Ease::OutBack);
    // Returns one interval after the last row has started, not when that row is done, so the
    // experience punch below can begin while the last pieces are still popping in.
    co_await statBarDisplay->StartAnimatingStatBars();
    xpScaleTweener->PunchUpAndDown(true);
}

void UpgradeInfoAnimatorController::StartQuickHide() {
    // Stopped first, so that a reveal halfway through can't go on bringing pieces in while the
    // window closes.
    StopAllSequences();
    const auto fader = Singletons().Get<ScreenFader>();
    fader->FadeIn(0.25f);
    fader->CallFadeOut(0.35f, 0.55f);
    // Called right after the fades are requested, without waiting for them.
    popupRegistration->HideMyself();
}

}  // namespace tarnex
