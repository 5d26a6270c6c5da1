#pragma once

#include <array>

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class PopupRegistration;
class StatBarsDisplay;
class TargetedScaleTween;

class UpgradeInfoTitleTextAnimator : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeInfoTitleTextAnimator>& type);

    void Animate();
    void Reset();

private:
    float targetScaleUpScale = 1.2f;
    float timeToReachScaleUpScale = 0.15f;
    float timeToReachNormalScale = 0.1f;
    Ref<Object> textTransform;
};

class UpgradeInfoCardAnimator : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeInfoCardAnimator>& type);

    /// The title pops as the card reaches its largest size.
    Tween AnimateIn();
    /// The pulse follows.
    Tween SlideOver();
    void AnimatePulse();
    void Reset();

private:
    float targetPunchUpScale = 1.04f;
    float tweenTime = 0.8f;
    float targetXPos = 0;
    float timeToReachTargetXPos = 0.25f;
    float squashedXScale = 0.75f;
    float timeToSquashX = 0.05f;
    float timeToReturnToNormal = 0.2f;
    float targetEntrancePunchUpScale = 1.3f;
    float timeToReachEntranceScale = 0.2f;
    float timeToNormalize = 0.12f;
    Ref<Object> targetTransform;
    /// In the world.
    Vec2 startingPosition;
    Ref<UpgradeInfoTitleTextAnimator> titleAnimator;
    /// Whichever of the three is playing.
    Tween motion;
};

/// Pops the pieces of a stat's row in, one after another.
class UpgradeInfoStatusAnimator : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeInfoStatusAnimator>& type);

    void Animate();
    void Reset();

private:
    [[nodiscard]] std::array<Ref<Object>, 4> Pieces() const {
        return {iconTransform, nameTransform, previousValue, upgradeAmountValue};
    }

    Ref<Object> iconTransform;
    Ref<Object> nameTransform;
    Ref<Object> previousValue;
    Ref<Object> upgradeAmountValue;
    float targetPunchUpScale = 1.25f;
    float timeToReachPunchUpScale = 0.2f;
    float timeToNormalize = 0.1f;
    float timeInBetween = 0.05f;
    Tween showSequences;
};

/// Plays the reveal of the window that follows an upgrade.
class UpgradeInfoAnimatorController : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeInfoAnimatorController>& type);

    void StartAnimationOfUpgrade();
    void StartQuickHide();

private:
    Sequence Reveal();

    Ref<UpgradeInfoTitleTextAnimator> titleTextAnimator;
    Ref<UpgradeInfoCardAnimator> cardAnimator;
    Ref<StatBarsDisplay> statBarDisplay;
    Ref<TargetedScaleTween> xpScaleTweener;
    Ref<PopupRegistration> popupRegistration;
    /// The captions over the stat rows, if the window has them: they come in with the rows, so that they never stand
    /// over an empty space.
    Ref<Object> statHeader;
};

}  // namespace tarnex
