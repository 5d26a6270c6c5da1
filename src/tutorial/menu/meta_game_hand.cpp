/*
 * Places a hand over a canvas at a world position and scales it in and out. MetaGameHand does the
 * placing and leaves the animation to MetaGameHandTweening, which plays queued steps one at a
 * time, each finished sequence calling PlayNext for the next. Position, rotation and flip bypass
 * that queue and apply at once.
 */
#include "tutorial/menu/meta_game_hand.h"

#include "engine/canvas/canvas.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"

namespace tarnex {

TARNEX_REGISTER(MetaGameHandTweening);
TARNEX_REGISTER(MetaGameHand);

void MetaGameHandTweening::Describe(Type<MetaGameHandTweening>& type) {
    type.Field<&MetaGameHandTweening::handVisualContainer>("handVisualContainer")
        .Field<&MetaGameHandTweening::targetScaleUp>("targetScaleUp")
        .Field<&MetaGameHandTweening::scaleUpOvershootTime>("scaleUpOvershootTime")
        .Field<&MetaGameHandTweening::timeToCorrectOvershoot>("timeToCorrectOvershoot")
        .Field<&MetaGameHandTweening::scaleDownTime>("scaleDownTime");
}

void MetaGameHandTweening::Enqueue(Step step) {
    waiting.push_back(step);
    // A running sequence reaches the new step through its completion callback; only an idle queue
    // has to be started here.
    if (!handSequence.IsActive() && !paused) PlayNext();
}

void MetaGameHandTweening::PlayNext() {
    if (waiting.empty() || paused) return;
    const Step step = waiting.front();
    waiting.pop_front();
    const Tween steps = Tweens::NewSequence().SetTarget(this);
    if (step == Step::Show) {
        // Goes to targetScaleUp first and then settles at 1, whatever that target is.
        steps.Append(Tweens::Scale(handVisualContainer, targetScaleUp, scaleUpOvershootTime))
            .Append(Tweens::Scale(handVisualContainer, 1, timeToCorrectOvershoot));
    } else {
        steps.Append(Tweens::Scale(handVisualContainer, 0, scaleDownTime));
    }
    handSequence = steps.OnComplete({this, &MetaGameHandTweening::PlayNext});
}

void MetaGameHandTweening::PauseTween() {
    // Set even when nothing is playing, so that steps queued during the pause wait for
    // ResumeTween.
    paused = true;
    handSequence.Pause();
}

void MetaGameHandTweening::ResumeTween() {
    paused = false;
    // An interrupted sequence continues, and its completion starts the rest of the queue. With
    // none active, steps queued during the pause need a start of their own.
    if (handSequence.IsActive()) {
        handSequence.Play();
    } else {
        PlayNext();
    }
}

void MetaGameHandTweening::KillTween() {
    // Emptied before the kill, so that no queued step can follow. The paused flag stays as it was.
    waiting.clear();
    handSequence.Kill();
}

void MetaGameHand::Describe(Type<MetaGameHand>& type) {
    type.Field<&MetaGameHand::handTransform>("handTransform")
        .Field<&MetaGameHand::canvasRectTransform>("canvasRectTransform")
        .Field<&MetaGameHand::handVisualContainer>("handVisualContainer")
        .Field<&MetaGameHand::placeHandAtClickPosition>("placeHandAtClickPosition")
        .Field<&MetaGameHand::handTweener>("handTweener")
        .Field<&MetaGameHand::canvas>("canvas")
        .Method<Overload<>(&MetaGameHand::ShowHand)>("ShowHand")
        .Method<&MetaGameHand::HideHand>("HideHand")
        .Method<&MetaGameHand::HideImmediate>("HideImmediate")
        .Method<&MetaGameHand::SetCanvasOrder>("SetCanvasOrder");
}

void MetaGameHand::OnCreate() {
    ZBBehaviour::OnCreate();
    mainCamera = Camera::Main();
    Singletons().Register(this);
}

void MetaGameHand::OnFrame() {
    if (placeHandAtClickPosition && Input::PointerDown() && mainCamera) {
        const Vec2 screen = Input::PressPosition();
        // The press goes from screen to world here and back to the viewport in MoveHandToPosition,
        // so both entry points share one placement.
        MoveHandToPosition(mainCamera->ScreenToWorld({screen.x, screen.y, 0}));
    }
}

void MetaGameHand::ShowHand(Vec3 worldPosition) {
    handTweener->ShowHand();
    MoveHandToPosition(worldPosition);
}

void MetaGameHand::HideImmediate() {
    // A tween left alive would go on writing the scale and undo the zero set below.
    handTweener->KillTween();
    handVisualContainer->SetLocalScale(Vec3::Zero());
}

// Reads the current scale, so it is also true part-way through growing or shrinking.
bool MetaGameHand::WasVisible() const { return handVisualContainer->LocalScale().x != 0; }

void MetaGameHand::MoveHandToPosition(Vec3 worldPosition) {
    // OnCreate may have found no main camera, or the one it found may be gone.
    if (!mainCamera) mainCamera = Camera::Main();
    const Vec2 size = canvasRectTransform->Size();
    uiOffset = size / 2;
    // Viewport coordinates run from 0 to 1 across the screen. On a canvas of 1000 by 600, a point
    // at (0.75, 0.5) becomes (750, 300), and less the offset (500, 300) the hand lands at (250,
    // 0).
    const Vec3 viewport = mainCamera->WorldToViewport(worldPosition);
    // The hand is anchored at the canvas's centre.
    handTransform->SetAnchoredPosition(Vec2{viewport.x * size.x, viewport.y * size.y} - uiOffset);
}

void MetaGameHand::RotateHand(float angle) { handTransform->GetObject().SetEulerAngles({0, 0, angle}); }

void MetaGameHand::FlipHand(ScreenSide side) {
    // Mirrors through handTransform, while the show and hide tweens scale handVisualContainer. On
    // one shared object they would overwrite each other.
    handTransform->GetObject().SetLocalScale({side == ScreenSide::Right ? 1.0f : -1.0f, 1, 1});
}

void MetaGameHand::SetCanvasOrder(int order) { canvas->SetSortingOrder(order); }

}  // namespace tarnex
