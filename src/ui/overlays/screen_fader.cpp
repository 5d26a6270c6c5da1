#include "ui/overlays/screen_fader.h"

#include "engine/canvas/canvas.h"

namespace tarnex {

TARNEX_REGISTER(ScreenFader);

void ScreenFader::Describe(Type<ScreenFader>& type) {
    type.Method<&ScreenFader::FadeIn>("FadeIn")
        .Method<&ScreenFader::CallFadeOut>("CallFadeOut")
        .Method<&ScreenFader::DoQuickShowAndHide>("DoQuickShowAndHide");
}

void ScreenFader::OnCreate() {
    ZBBehaviour::OnCreate();
    cover = GetComponent<CanvasGroup>(Reach::Children);
    cover->GetObject().SetActive(false);
    Singletons().Register(this);
}

void ScreenFader::OnDestroy() { Singletons().Withdraw(this); }

// The cover holds presses back while it comes down and while it hides the screen, where a press would reach what the
// player can't see. As it lifts, the player sees the screen again and may press on it at once.
Tween ScreenFader::Fade(float finalAlpha, float duration) {
    fade.Kill();
    cover->SetBlocksRaycasts(finalAlpha > 0);
    fade = Tweens::Fade(cover, finalAlpha, duration);
    return fade;
}

void ScreenFader::FadeIn(float duration) {
    cover->GetObject().SetActive(true);
    Fade(1, duration);
}

Sequence ScreenFader::FadeInRoutine(float duration) {
    FadeIn(duration);
    co_await fade;
}

Sequence ScreenFader::FadeOut(float duration, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Tween ownFade = Fade(0, duration);
    co_await ownFade;
    // If a newer fade took over, it still needs the cover.
    if (ownFade.IsComplete() && !IsFading()) cover->GetObject().SetActive(false);
}

void ScreenFader::CallFadeOut(float duration, float delay) { StartSequence(FadeOut(duration, delay)); }

Sequence ScreenFader::FadeInAndFadeOut(float fadeInDuration, float fadeOutDuration, float timeInBetween) {
    co_await FadeInRoutine(fadeInDuration);
    co_await FadeOut(fadeOutDuration, timeInBetween);
    inAnimation = false;
}

void ScreenFader::DoQuickShowAndHide(float show, float hide, float inbetween) {
    if (!std::exchange(inAnimation, true)) StartSequence(FadeInAndFadeOut(show, hide, inbetween));
}

}  // namespace tarnex
