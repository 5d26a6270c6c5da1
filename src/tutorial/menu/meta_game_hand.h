#pragma once

#include <deque>

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"
#include "tutorial/screen_side.h"

namespace tarnex {

class Camera;
class Canvas;
class UiRect;

/// Pops the menu's hand in and out. Requests play one after another in the order they were made.
class MetaGameHandTweening : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameHandTweening>& type);

    void ShowHand() { Enqueue(Step::Show); }
    void HideHand() { Enqueue(Step::Hide); }
    void PauseTween();
    void ResumeTween();
    /// Drops what is playing and what waits, without finishing it.
    void KillTween();
    /// Nothing plays or waits.
    [[nodiscard]] bool IsIdle() const { return !handSequence.IsActive() && waiting.empty(); }

private:
    enum class Step { Show, Hide };

    void Enqueue(Step step);
    void PlayNext();

    Ref<Object> handVisualContainer;
    float targetScaleUp = 1.2f;
    float scaleUpOvershootTime = 0.2f;
    float timeToCorrectOvershoot = 0.1f;
    float scaleDownTime = 0.15f;
    Tween handSequence;
    std::deque<Step> waiting;
    bool paused = false;
};

/// The hand over the menu that shows a new player where to tap.
class MetaGameHand : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MetaGameHand>& type);

    void ShowHand() { handTweener->ShowHand(); }
    void ShowHand(Vec3 worldPosition);
    void HideHand() { handTweener->HideHand(); }
    /// At once, also cutting short a show that is under way.
    void HideImmediate();
    [[nodiscard]] bool WasVisible() const;

    void MoveHandToPosition(Vec3 worldPosition);
    void RotateHand(float angle);
    void FlipHand(ScreenSide side);
    void PauseHand() { handTweener->PauseTween(); }
    void ResumeHand() { handTweener->ResumeTween(); }
    void KillTween() { handTweener->KillTween(); }
    void SetCanvasOrder(int order);
    /// Shown and at rest.
    [[nodiscard]] bool IsPointing() const { return handTweener->IsIdle() && WasVisible(); }

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnFrame() override;

    Ref<UiRect> handTransform;
    Ref<UiRect> canvasRectTransform;
    Ref<Object> handVisualContainer;
    /// For authoring: the hand jumps to every click.
    bool placeHandAtClickPosition = false;
    Vec2 uiOffset;
    Ref<Camera> mainCamera;
    Ref<MetaGameHandTweening> handTweener;
    Ref<Canvas> canvas;
};

}  // namespace tarnex
