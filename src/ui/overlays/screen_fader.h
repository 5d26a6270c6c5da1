#pragma once

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

/// A cover over the whole screen, for hiding a change behind a short blackout.
class ScreenFader : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ScreenFader>& type);

    /// The cover catches the pointer meanwhile.
    Tween Fade(float finalAlpha, float duration);
    void FadeIn(float duration);
    Sequence FadeInRoutine(float duration);
    Sequence FadeOut(float duration, float delay = 0);
    /// `FadeOut`, run by the fader itself.
    void CallFadeOut(float duration, float delay);
    Sequence FadeInAndFadeOut(float fadeInDuration, float fadeOutDuration, float timeInBetween);
    /// Ignored while an earlier one runs.
    void DoQuickShowAndHide(float show, float hide, float inbetween);

    [[nodiscard]] bool IsFading() const { return fade.IsActive(); }
    [[nodiscard]] bool InAnimation() const { return inAnimation; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<CanvasGroup> cover;
    Tween fade;
    bool inAnimation = false;
};

}  // namespace tarnex
