/*
 * Moves a reward card through its stages with tweens, and counts copies on its progress bar.
 * AnimateCardOut resets the card and flies it in, DoCardFlip turns it over, TweenTexts pops up the
 * texts, and hiding ends in another reset. AnimateCardOut has to come first, because its reset
 * shrinks and stops whatever the other steps have started. The bar counts by itself frame by frame
 * after Begin, and calls back into the card's tweener to raise the upgrade message.
 */
#include "metagame_ui/crates/crate_card_tween.h"

#include <numbers>

#include "base/random.h"
#include "engine/animation/easing.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame_ui/crates/crate_stage.h"

namespace tarnex {

TARNEX_REGISTER(CrateCardTween);

void CrateCardTween::Describe(Type<CrateCardTween>& type) {
    type.Method<&CrateCardTween::QuickHideCard>("QuickHideCard")
        .Field<&CrateCardTween::startingPosition>("startingPosition")
        .Field<&CrateCardTween::floatingAmount>("floatingAmount")
        .Field<&CrateCardTween::backingTargetXScale>("backingTargetXScale")
        .Field<&CrateCardTween::backingEndRotation>("backingEndRotation")
        .Field<&CrateCardTween::timeToTweenCardInToPosition>("timeToTweenCardInToPosition")
        .Field<&CrateCardTween::timeBeforeFlippingBacking>("timeBeforeFlippingBacking")
        .Field<&CrateCardTween::backingFlipTime>("backingFlipTime")
        .Field<&CrateCardTween::iconFlipTime>("iconFlipTime")
        .Field<&CrateCardTween::timeToHideCard>("timeToHideCard")
        .Field<&CrateCardTween::timeToHideCardQuick>("timeToHideCardQuick")
        .Field<&CrateCardTween::textTargetScale>("textTargetScale")
        .Field<&CrateCardTween::textScaleUpDuration>("textScaleUpDuration")
        .Field<&CrateCardTween::textScaleDownDuration>("textScaleDownDuration")
        .Field<&CrateCardTween::titleDelay>("titleDelay")
        .Field<&CrateCardTween::desciptionDelay>("desciptionDelay")
        .Field<&CrateCardTween::upgradeOrUnlockMessageTweenDuration>("upgradeOrUnlockMessageTweenDuration")
        .Field<&CrateCardTween::unlockStarburstTargetScale>("unlockStarburstTargetScale")
        .Field<&CrateCardTween::unlockStarburstRotationSpeed>("unlockStarburstRotationSpeed")
        .Field<&CrateCardTween::progressBarTweenDuration>("progressBarTweenDuration")
        .Field<&CrateCardTween::progressBarTransform>("progressBarTransform")
        .Field<&CrateCardTween::cardFront>("cardFront")
        .Field<&CrateCardTween::cardBacking>("cardBacking")
        .Field<&CrateCardTween::cardTitleTransform>("cardTitleTransform")
        .Field<&CrateCardTween::cardDescriptionTransform>("cardDescriptionTransform")
        .Field<&CrateCardTween::cardRewardAmountTransform>("cardRewardAmountTransform")
        .Field<&CrateCardTween::unlockStarburstTransform>("unlockStarburstTransform")
        .Field<&CrateCardTween::upgradeMessageTransform>("upgradeMessageTransform")
        .Field<&CrateCardTween::unlockMessageTransform>("unlockMessageTransform")
        .Field<&CrateCardTween::cardVisualContainer>("cardVisualContainer")
        .Field<&CrateCardTween::cardRoot>("cardRoot")
        .Field<&CrateCardTween::onUnlock>("onUnlock");
}

// Each axis gets a random phase within a full turn, so cards start at different points of their
// drift. The reset leaves the card at scale zero until AnimateCardOut.
void CrateCardTween::OnCreate() {
    ZBBehaviour::OnCreate();
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    timeOffset = {Random::Range(0.0f, kTurn), Random::Range(0.0f, kTurn)};
    ResetTweenProperties();
}

// The clock stutters at random, so that the cards don't bob in step.
void CrateCardTween::OnFrame() {
    curTime += Time::Delta() * Random::Value();
    // The axes run at different speeds, 0.8 and 1, so the path doesn't repeat as one plain loop.
    // Sine and cosine stay within 1, which keeps the drift within floatingAmount on either axis.
    const Vec2 drift{std::sin((curTime + timeOffset.x) * 0.8f), std::cos(curTime + timeOffset.y)};
    // Written as a position, not added to one, so the drift can't pile up. AnimateCardOut moves
    // the rect of the card's own object, so cardRoot has to be a different one or the two would
    // overwrite each other.
    cardRoot->SetAnchoredPosition(drift * floatingAmount);
}

// Puts the card face down, at scale zero, at its starting position. It runs on creation, before
// each flight in and after each hide, so a card can be used again.
void CrateCardTween::ResetTweenProperties() {
    markedAsUnlocked = false;
    // A hide still under way would otherwise complete later and reset a card that has been flown
    // in again.
    hiding.Kill();
    for (const auto& part :
         {Ref<Object>(&GetObject()), progressBarTransform, cardTitleTransform, cardDescriptionTransform,
          cardRewardAmountTransform, upgradeMessageTransform, unlockMessageTransform, unlockStarburstTransform}) {
        // Tweens go before the scale is written, or a running one would write over the zero. This
        // is also what ends the endless turning of the starburst.
        Tweens::Kill(part);
        part->SetLocalScale(Vec3::Zero());
    }
    cardBacking->SetActive(true);
    cardBacking->SetLocalScale(Vec3::One());
    cardFront->SetActive(false);
    // The front waits as narrow as the backing becomes in DoCardFlip, 0.2 by default in both, so
    // the swap of sides shows no jump in width.
    cardFront->SetLocalScale({backingEndRotation.x, backingEndRotation.y, 1});
    cardVisualContainer->SetLocalScale(Vec3::One());
    upgradeMessageTransform->SetActive(true);
    unlockMessageTransform->SetActive(false);
    UiRect::Of(GetObject())->SetAnchoredPosition(startingPosition);
}

// Works on the inner container, so the squashes don't touch the scale that the flight gives the
// card's own object.
Tween CrateCardTween::Squash(float x, float y, float seconds) const {
    return Tweens::Scale(cardVisualContainer, Vec3{x, y, 1}, seconds);
}

// The card grows and travels in the same 0.3 seconds, then the three squashes follow one by one,
// for 0.55 seconds in all with the default times. The tween is returned so that the caller can
// wait for it.
Tween CrateCardTween::AnimateCardOut(float x, float y, bool showUnlockText) {
    ResetTweenProperties();
    // Set after the reset, which clears it; TweenTexts reads it later.
    markedAsUnlocked = showUnlockText;
    const Ref<UiRect> rect = UiRect::Of(GetObject());
    // Even speed across with a slowing climb or fall bends the flight into a curve.
    return Tweens::NewSequence()
        .Append(Tweens::Scale(&GetObject(), 1, timeToTweenCardInToPosition))
        .Join(Tweens::AnchoredX(rect, x, timeToTweenCardInToPosition).SetEase(Ease::Linear))
        .Join(Tweens::AnchoredY(rect, y, timeToTweenCardInToPosition).SetEase(Ease::OutCubic))
        .Append(Squash(1.1f, 0.9f, 0.1f))
        .Append(Squash(0.9f, 1.1f, 0.1f))
        .Append(Squash(1, 1, 0.05f));
}

// The backing narrows, the sides are swapped at the narrowest point, and the front widens to full
// size. By default that takes 0.15 and then 0.2 seconds.
void CrateCardTween::DoCardFlip() {
    const auto turn = [this] {
        cardBacking->SetActive(false);
        cardFront->SetActive(true);
    };
    Tweens::NewSequence()
        .AppendInterval(timeBeforeFlippingBacking)
        .Append(Tweens::ScaleX(cardBacking, backingTargetXScale, backingFlipTime).SetEase(Ease::InCirc))
        .AppendCallback({this, turn})
        .Append(Tweens::ScaleX(cardFront, 1, iconFlipTime).SetEase(Ease::OutCirc));
}

// The texts start one after another, by default at 0, 0.15 and 0.3 seconds. Only a card that
// AnimateCardOut marked as unlocked goes on to the unlock message and starburst, which start at
// once.
void CrateCardTween::TweenTexts() {
    const auto pop = [this](const Ref<Object>& text, float delay) {
        PunchScale(text, textTargetScale, textScaleUpDuration, textScaleDownDuration).SetDelay(delay);
    };
    pop(cardRewardAmountTransform, 0);
    pop(cardTitleTransform, titleDelay);
    pop(cardDescriptionTransform, desciptionDelay);
    if (!markedAsUnlocked) return;

    upgradeMessageTransform->SetActive(false);
    unlockMessageTransform->SetActive(true);
    // Linear, because an eased turn would slow down at every loop. It goes on until
    // ResetTweenProperties kills it.
    Tweens::RotateBy(unlockStarburstTransform, {0, 0, -360}, unlockStarburstRotationSpeed)
        .SetEase(Ease::Linear)
        .SetLoops(Tween::kForever);
    Tweens::Scale(unlockStarburstTransform, unlockStarburstTargetScale, upgradeOrUnlockMessageTweenDuration)
        .SetEase(Ease::OutBack);
    Tweens::Scale(unlockMessageTransform, 1, upgradeOrUnlockMessageTweenDuration).SetEase(Ease::OutBack);
    onUnlock.Invoke();
}

// Starts from the zero scale left by the reset. The card waits for this tween before it lets the
// bar count.
Tween CrateCardTween::AnimateProgressBarOut() {
    return Tweens::Scale(progressBarTransform, 1, progressBarTweenDuration).SetEase(Ease::OutBack);
}

// Has no visible effect on a card marked as unlocked once TweenTexts has switched the upgrade
// message off.
Tween CrateCardTween::AnimateOutUpgradeMessage() {
    return Tweens::Scale(upgradeMessageTransform, 1, upgradeOrUnlockMessageTweenDuration).SetEase(Ease::OutBack);
}

// The tween is kept in a field so that a reset can cancel it before its callback runs.
void CrateCardTween::Hide(float seconds) {
    hiding = Tweens::Scale(&GetObject(), 0, seconds).OnComplete({this, &CrateCardTween::ResetTweenProperties});
}

TARNEX_REGISTER(UpgradeBarLerper);

void UpgradeBarLerper::Describe(Type<UpgradeBarLerper>& type) {
    type.Field<&UpgradeBarLerper::progressBar>("progressBar")
        .Field<&UpgradeBarLerper::progressArrow>("progressArrow")
        .Field<&UpgradeBarLerper::upgradeArrowSprite>("upgradeArrowSprite")
        .Field<&UpgradeBarLerper::upgradeBarSprite>("upgradeBarSprite")
        .Field<&UpgradeBarLerper::duration>("duration")
        .Field<&UpgradeBarLerper::ownedCards>("ownedCards")
        .Field<&UpgradeBarLerper::neededCards>("neededCards")
        .Field<&UpgradeBarLerper::numCardsTextLocalizer>("numCardsTextLocalizer")
        .Field<&UpgradeBarLerper::cardTweener>("cardTweener");
}

// Clears the former count first, so one bar can count several times, as it does for the upgrade
// and then for the doubling.
void UpgradeBarLerper::Begin(int previousCount, int finishedCount, int neededCount) {
    Stop();
    ready = true;
    startCardCount = previousCount;
    finishedCardCount = finishedCount;
    neededCardCount = neededCount;
    // Decided up front: counting from 7 to 9 with 10 needed raises no message, while 12 to 17
    // raises it on the first frame.
    willTriggerUpgradeMessage = finishedCount >= neededCount;
}

// Leaves the last count on screen. Afterwards both Counting and Finished are false, which tells a
// stopped count from a completed one.
void UpgradeBarLerper::Stop() {
    finished = false;
    ready = false;
    lerp = 0;
}

// The text drops the fraction while the bar keeps it: 7.6 of 10 reads as 7 and fills 0.76. With
// nothing needed the bar is full, which also avoids a division by zero.
void UpgradeBarLerper::Show(float count, int neededCount) {
    numCardsTextLocalizer->SetValue(ownedCards, static_cast<int>(count));
    numCardsTextLocalizer->SetValue(neededCards, neededCount);
    progressBar->SetFillAmount(neededCount > 0 ? count / static_cast<float>(neededCount) : 1);
}

void UpgradeBarLerper::OnFrame() {
    if (!ready) return;
    lerp += Time::Delta() / duration;
    // The clamp keeps a long frame from running past the end. From 7 to 12 in one second, half a
    // second gives 9.5.
    const float value =
        std::lerp(static_cast<float>(startCardCount), static_cast<float>(finishedCardCount), Clamp01(lerp));
    Show(value, neededCardCount);

    // Cut to a whole number just as Show does, so the message comes with the number the player
    // reads.
    const int count = static_cast<int>(value);
    if (willTriggerUpgradeMessage && count >= neededCardCount) {
        // Cleared so that the message is raised once per Begin, not on each later frame.
        willTriggerUpgradeMessage = false;
        cardTweener->AnimateOutUpgradeMessage();
        progressArrow->SetSprite(upgradeArrowSprite);
        progressBar->SetSprite(upgradeBarSprite);
    }
    // At 1 the interpolation returns the end value exactly, so the count is sure to match by then.
    // Equal start and end counts finish on the first frame.
    finished = count == finishedCardCount;
    ready = !finished;
}

}  // namespace tarnex
