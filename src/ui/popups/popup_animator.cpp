#include "ui/popups/popup_animator.h"

#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "ui/themes/transform_extensions.h"

namespace tarnex {
namespace {

constexpr float kSlideDuration = 1.0f / 3;
constexpr float kSlideFadeDuration = 0.13333334f;
constexpr float kSlideDistance = 590;
constexpr float kElasticAmplitude = 2.5f;
constexpr float kElasticPeriod = -0.2f;

}  // namespace

TARNEX_REGISTER(PopupAnimator);

Ref<PopupAnimator> PopupAnimator::AddTo(Object& popup) {
    if (!popup.GetComponent<CanvasGroup>()) popup.AddComponent<CanvasGroup>();
    const Ref<PopupAnimator> animator = popup.GetComponent<PopupAnimator>();
    return animator ? animator : popup.AddComponent<PopupAnimator>();
}

void PopupAnimator::Show(Callback<> onComplete) {
    StopAndLock();
    shownAt = Time::Now();
    Group()->SetAlpha(0);
    GetObject().SetActive(true);
    SetLocalX(GetObject(), -kSlideDistance);
    Tweens::Fade(Group(), 1, kSlideFadeDuration).SetEase(Ease::Linear);
    Tweens::LocalMoveX(GetObject(), 0, kSlideDuration)
        .SetEase(Ease::OutElastic, kElasticAmplitude, kElasticPeriod)
        .OnComplete({this, [this, onComplete] {
                         EventSystem::OnPressComing() -= {this, &PopupAnimator::ArriveBeforeAPress};
                         Group()->SetBlocksRaycasts(true);
                         onComplete();
                     }});
    EventSystem::OnPressComing() += {this, &PopupAnimator::ArriveBeforeAPress};
}

// Most of the way is over in a tenth of a second, and a press on the popup's button after that would otherwise go to
// the background under it, whose click then closes the popup as soon as it takes input.
void PopupAnimator::ArriveBeforeAPress() {
    Tweens::Kill(Group(), true);
    Tweens::Kill(GetObject(), true);
}

void PopupAnimator::Hide(Callback<> onComplete) {
    StopAndLock();
    Tweens::Fade(Group(), 0, kSlideFadeDuration).SetEase(Ease::Linear).SetDelay(kSlideDuration - kSlideFadeDuration);
    Tweens::LocalMoveX(GetObject(), kSlideDistance, kSlideDuration)
        .SetEase(Ease::InBack)
        .OnComplete({this, [this, onComplete] {
                         GetObject().SetActive(false);
                         onComplete();
                     }});
}

bool PopupAnimator::TakesInput() const { return Group()->BlocksRaycasts(); }

bool PopupAnimator::InPlace() const { return TakesInput() && Time::Now() - shownAt >= kSlideDuration; }

Ref<CanvasGroup> PopupAnimator::Group() const { return GetComponent<CanvasGroup>(); }

// A slide that was cut short must not finish later and hand the pointer back.
void PopupAnimator::StopAndLock() {
    EventSystem::OnPressComing() -= {this, &PopupAnimator::ArriveBeforeAPress};
    Tweens::Kill(GetObject());
    Tweens::Kill(Group());
    Group()->SetBlocksRaycasts(false);
}

}  // namespace tarnex
