/*
 * Turns raw pointer callbacks into long presses, topmost-only signals and content-wired events,
 * and ties two small components to a ScrollView. A long press runs as a coroutine: a press starts
 * its timer, and a release, an exit or an outside call to EndLongPress stops it. The flag
 * longPressActive links the two ends, so an end is reported only after a start was.
 */
#include "ui/pointer/pointer_handlers.h"

#include "engine/canvas/scroll_view.h"
#include "ui/themes/themes.h"

namespace tarnex {

TARNEX_REGISTER(LongPressHandler);

void LongPressHandler::Describe(Type<LongPressHandler>& type) {
    type.Field<&LongPressHandler::OnLongPressStart>("OnLongPressStart")
        .Field<&LongPressHandler::OnLongPressEnd>("OnLongPressEnd")
        .Field<&LongPressHandler::delay>("delay")
        .Method<&LongPressHandler::EndLongPress>("EndLongPress");
}

void LongPressHandler::OnCreate() {
    ZBBehaviour::OnCreate();
    SetDefaults();
}

void LongPressHandler::SetDefaults() {
    // Only a negative delay is replaced, so a configured zero stays zero.
    if (delay < 0) delay = UISettings::Instance()->DefaultLongPressDelay();
}

void LongPressHandler::OnPointerDown(const PointerInfo& pointer) {
    // A second press starts the wait afresh instead of leaving two timers running.
    longPressCoroutine.Stop();
    longPressCoroutine = StartSequence(StartLongPressTimer());
}

Sequence LongPressHandler::StartLongPressTimer() {
    co_await Seconds(delay);
    longPressActive = true;
    OnLongPressStart.Invoke();
}

void LongPressHandler::EndLongPress() {
    longPressCoroutine.Stop();
    // The flag is cleared before listeners run, so a release followed by an exit reports one end,
    // and a press shorter than the delay reports none.
    if (std::exchange(longPressActive, false)) OnLongPressEnd.Invoke();
}

TARNEX_REGISTER(PointerEvents);

void PointerEvents::OnPointerDown(const PointerInfo& pointer) {
    if (EventSystem::TopHit(pointer.position) == &GetObject()) PointerDown.Fire(pointer);
}

void PointerEvents::OnPointerUp(const PointerInfo& pointer) {
    if (EventSystem::TopHit(pointer.position) == &GetObject()) PointerUp.Fire(pointer);
}

TARNEX_REGISTER(PointerDelegate);

void PointerDelegate::Describe(Type<PointerDelegate>& type) {
    type.Field<&PointerDelegate::onPointerEnter>("onPointerEnter")
        .Field<&PointerDelegate::onPointerExit>("onPointerExit")
        .Field<&PointerDelegate::onPointerDown>("onPointerDown")
        .Field<&PointerDelegate::onPointerUp>("onPointerUp")
        .Field<&PointerDelegate::onPointerClick>("onPointerClick");
}

TARNEX_REGISTER(ScrollHandler);

void ScrollHandler::Describe(Type<ScrollHandler>& type) { type.Field<&ScrollHandler::scrollRect>("scrollRect"); }

void ScrollHandler::OnStart() { scrollRect->onValueChanged += {this, &ScrollHandler::OnScroll}; }

TARNEX_REGISTER(ScrollRectInitializer);

void ScrollRectInitializer::OnStart() { GetComponent<ScrollView>()->SetVerticalPosition(1); }

}  // namespace tarnex
