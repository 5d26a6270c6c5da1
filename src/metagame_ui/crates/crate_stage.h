/*
 * Declares the parts that move on the crate screen and the two animation helpers they share. Each
 * part wraps one visual element and is steered from outside through short calls that start an
 * animation. Only the new card panel reports back, through a flag that its owner can watch.
 * Durations, scales and animation names are described fields with defaults here.
 */
#pragma once

#include "battle/entities/entity_fwd.h"
#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class CanvasGroup;
class LocalizedTextSetter;
class PlayfabItem;
class RarityFrameMapping;
class Stat;
class UiImage;
class UiSkeleton;

/// The monthly crate's skin at that Unix time: "1JAN" to "12DEC".
[[nodiscard]] std::string MonthlyCrateSkin(std::int64_t time);

/// Whether a skeleton is told so before or after its creation, it starts with `first` and then loops `idle`.
void PlayThenLoop(const Ref<UiSkeleton>& skeleton, std::string_view first, std::string_view idle);

// ShowCrate comes first, since it loads the item into the skeleton; QueueClosedIdle then keeps it
// waiting, OpenCrate opens it, and AwardCard can follow once for each card.
class CrateRevealSpineController : public ZBBehaviour {
public:
    static void Describe(Type<CrateRevealSpineController>& type);

    void ShowCrate(const Ref<PlayfabItem>& item);
    void QueueClosedIdle();
    void OpenCrate() { PlayThenLoop(crateAnimation, openAnimation, idleOpenAnimation); }
    // Falls back to the opened loop, so it fits only a crate that is already open. A new call cuts
    // off a jump still playing and starts again.
    void AwardCard() { PlayThenLoop(crateAnimation, jumpAnimation, idleOpenAnimation); }

private:
    // The same five names serve whichever item is shown, so the skeleton data of each crate has to
    // contain them.
    std::string enterAnimation = "Setup";
    std::string openAnimation = "Open";
    std::string idleClosedAnimation = "IdleLoop";
    std::string idleOpenAnimation = "OpenedLoop";
    std::string jumpAnimation = "Jump";
    Ref<PlayfabItem> quorvicCrateItem;
    Ref<UiSkeleton> crateAnimation;
};

/// The little card beside the crate that says how many rewards it holds.
class CardCountObjectTweener : public ZBBehaviour {
public:
    static void Describe(Type<CardCountObjectTweener>& type);

    void DoZeroOut();
    void DoCardShow();
    void DoCardPunchUp();
    void DoCardHide();

private:
    Ref<Object> cardTransform;
    Ref<Object> cardShadowTransform;
    Ref<Object> cardTextTransform;
    Ref<UiImage> cardIconImage;
    // The first appearance grows more slowly than later bounces, 0.3 against 0.1 seconds; both
    // shrink back in cardPunchDownDuration.
    float cardShowPunchUpDuration = 0.3f;
    float cardPunchUpDuration = 0.1f;
    float cardPunchDownDuration = 0.1f;
    float cardPunchUpScale = 1.5f;
    float textPunchUpDuration = 0.1f;
    float textPunchDownDuration = 0.1f;
    float textTargetPunchScale = 1.75f;
};

// A glow that is hidden by a scale of zero until ShowEffect is called.
class CrateRevealGreenEffect : public ZBBehaviour {
public:
    static void Describe(Type<CrateRevealGreenEffect>& type);

    void ShowEffect();
    void Reset();

private:
    // Enabling hides the effect too, so ShowEffect must come after the object is enabled, or its
    // scale is wiped again.
    void OnEnable() override { Reset(); }
    void OnDisable() override { Reset(); }

    std::string startAnimation = "CardEffectStart";
    std::string loopAnimation = "CardEffectLoop";
    std::string skin = "CardEffect_RevealUnlocked";
    Ref<UiSkeleton> animationGraphic;
    float normalScale = 2;
};

// SetUp fills the panel, AnimateIn grows it and then accepts clicks, and FinishedWithModal turns
// true on the first accepted one. The owner then calls AnimateOut.
class NewCardModal : public ZBBehaviour {
public:
    static void Describe(Type<NewCardModal>& type);

    void SetUp(const EntityPtr& entity);
    void AnimateIn();
    // Returns the tween so that the caller can wait for the panel to be gone. The flags stay as
    // they are until the next SetUp.
    Tween AnimateOut() { return Tweens::Scale(&GetObject(), 0, animationTime); }
    // A click while clickable is false changes nothing, and once the flag is true a further click
    // can't clear it.
    void FireContinueClicked() { FinishedWithModal = FinishedWithModal || clickable; }

    bool FinishedWithModal = false;

private:
    Ref<LocalizedTextSetter> turretTitle;
    Ref<LocalizedTextSetter> turretCost;
    Ref<UiImage> turretImage;
    Ref<UiImage> cardFrame;
    Ref<RarityFrameMapping> frameMapping;
    Ref<Stat> costStat;
    float animationTime = 0.1f;
    float targetScale = 1;

    bool clickable = false;
};

// Both times default to 0, so a visible fade needs them to be set through the described fields.
class SummaryTweener : public ZBBehaviour {
public:
    static void Describe(Type<SummaryTweener>& type);

    void ShowCanvasGroup() { Tweens::Fade(canvasGroup, 1, timeToShowCanvasGroup); }
    void HideCanvasGroup() { Tweens::Fade(canvasGroup, 0, timeToHideCanvasGroup); }

private:
    Ref<CanvasGroup> canvasGroup;
    float timeToShowCanvasGroup = 0;
    float timeToHideCanvasGroup = 0;
};

/// Grows an object to `peak` and lets it settle at its normal size.
Tween PunchScale(const Ref<Object>& object, float peak, float upSeconds, float downSeconds);

}  // namespace tarnex
