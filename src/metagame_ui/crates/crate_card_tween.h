/*
 * Declares the two behaviours that animate a reward card: one moves and flips it, the other counts
 * its copies. The counter holds a reference to the mover for the upgrade message, while the mover
 * knows nothing of the counter. The values given here are defaults for fields that Describe
 * registers.
 */
#pragma once

#include "engine/animation/tween.h"
#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class LocalizedTextSetter;
class PlaceholderId;
class Sprite;
class UiImage;
class UiRect;

/// Flies a reward card in, keeps it afloat, turns it over and hides it.
class CrateCardTween : public ZBBehaviour {
public:
    static void Describe(Type<CrateCardTween>& type);

    Tween AnimateCardOut(float x, float y, bool showUnlockText);
    void DoCardFlip();
    void TweenTexts();
    void HideCard() { Hide(timeToHideCard); }
    void QuickHideCard() { Hide(timeToHideCardQuick); }
    Tween AnimateProgressBarOut();
    Tween AnimateOutUpgradeMessage();
    void ResetTweenProperties();

private:
    void OnCreate() override;
    void OnFrame() override;
    void Hide(float seconds);
    [[nodiscard]] Tween Squash(float x, float y, float seconds) const;

    Vec2 startingPosition{-400, -100};
    // The farthest the card drifts from its centre on either axis.
    float floatingAmount = 15;
    // Best kept equal to the x of backingEndRotation, since the sides are swapped at these widths.
    float backingTargetXScale = 0.2f;
    // Used as the x and y scale at which the front starts, not as an angle.
    Vec2 backingEndRotation{0.2f, 1};
    float timeToTweenCardInToPosition = 0.3f;
    float timeBeforeFlippingBacking = 0;
    float backingFlipTime = 0.15f;
    float iconFlipTime = 0.2f;
    float timeToHideCard = 0.4f;
    float timeToHideCardQuick = 0.1f;
    float textTargetScale = 1.2f;
    float textScaleUpDuration = 0.2f;
    float textScaleDownDuration = 0.1f;
    float titleDelay = 0.15f;
    float desciptionDelay = 0.3f;
    float upgradeOrUnlockMessageTweenDuration = 0.3f;
    float unlockStarburstTargetScale = 2;
    /// Seconds per turn.
    float unlockStarburstRotationSpeed = 1;
    float progressBarTweenDuration = 0.3f;
    Ref<Object> progressBarTransform;
    Ref<Object> cardFront;
    Ref<Object> cardBacking;
    Ref<Object> cardTitleTransform;
    Ref<Object> cardDescriptionTransform;
    Ref<Object> cardRewardAmountTransform;
    Ref<Object> unlockStarburstTransform;
    Ref<Object> upgradeMessageTransform;
    Ref<Object> unlockMessageTransform;
    Ref<Object> cardVisualContainer;
    Ref<UiRect> cardRoot;
    /// As a new card gets its starburst.
    EmptyEvent onUnlock;

    // Set by AnimateCardOut and cleared by each reset.
    bool markedAsUnlocked = false;
    // Phases in radians, one for each axis.
    Vec2 timeOffset;
    float curTime = 0;
    Tween hiding;
};

/// Counts a card's copies up, and fills its bar with them.
class UpgradeBarLerper : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeBarLerper>& type);

    void Begin(int previousCount, int finishedCount, int neededCount);
    void Stop();
    /// Shows a count at once.
    void Show(float count, int neededCount);
    [[nodiscard]] bool Finished() const { return finished; }
    /// From Begin until the count has ended or was stopped.
    [[nodiscard]] bool Counting() const { return ready; }

private:
    void OnFrame() override;

    Ref<UiImage> progressBar;
    Ref<UiImage> progressArrow;
    Ref<Sprite> upgradeArrowSprite;
    Ref<Sprite> upgradeBarSprite;
    // Seconds for a whole count, however many copies it covers, so it must be above zero.
    float duration = 1;
    Ref<PlaceholderId> ownedCards;
    Ref<PlaceholderId> neededCards;
    Ref<LocalizedTextSetter> numCardsTextLocalizer;
    Ref<CrateCardTween> cardTweener;

    int startCardCount = 0;
    int finishedCardCount = 0;
    int neededCardCount = 0;
    // Progress since Begin. It may pass 1 and is clamped where it is read.
    float lerp = 0;
    bool ready = false;
    // Armed by Begin if the final count is enough, and cleared once the message is out.
    bool willTriggerUpgradeMessage = false;
    bool finished = false;
};

}  // namespace tarnex
