/*
 * Carries a script through the reveal of an opened crate: it waits for the hint, taps until the
 * button to collect can be pressed, then collects. TurnEveryCard comes before Collect, which
 * presses that button without asking whether it is ready.
 */
#pragma once

#include "base/clock.h"
#include "engine/canvas/controls.h"
#include "journeys/client/journey.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "ui/popups/popup_manager.h"

// Steps on the screen that opens a crate.

namespace tarnex::journey {

inline Ref<CrateRevealer> Revealer() { return Scenes::FindFirst<CrateRevealer>(); }

inline Sequence TapAnywhere() { co_await Tap({4, 4}); }

inline Sequence WaitForHint(std::string hint, Where where = Where::current()) {
    // A hint can be shown and still have no height, so both are asked for, and Find is reached
    // only once IsShown holds.
    co_await WaitFor(
        hint, [hint] { return IsShown(hint) && Find(hint)->GetComponent<UiRect>()->Height() > 0; }, kPatienceSeconds,
        where);
}

/// Taps until the last card is turned and the button to collect has come.
inline Sequence TurnEveryCard(Where where = Where::current()) {
    co_await WaitForHint("TapHint", where);
    const double deadline = Clock::Monotonic() + kPatienceSeconds;
    while (!Find("Reveal/Continue")->GetComponent<UiButton>()->Interactable()) {
        Expect(Clock::Monotonic() < deadline,
               "the button to collect after every card is turned, but the reveal " +
                   std::string(Revealer()->IsRevealing ? "is still on" : "has closed"),
               where);
        co_await TapAnywhere();
        co_await Skip(0.4f);
    }
    co_await Skip(2.2f);
}

inline Sequence Collect() {
    co_await Press("Reveal/Continue");
    co_await WaitFor("the reveal to end", [] { return !Revealer()->IsRevealing; });
    // Whatever pops up after the reveal would otherwise stand over the menu that the script uses
    // next.
    Singletons::MainInstance().Get<PopupManager>()->HideAllPopUps();
}

}  // namespace tarnex::journey
