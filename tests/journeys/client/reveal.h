#pragma once

#include "engine/canvas/controls.h"
#include "journeys/client/journey.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "ui/popups/popup_manager.h"

// Steps on the screen that opens a crate.

namespace tarnex::journey {

inline Ref<CrateRevealer> Revealer() { return Scenes::FindFirst<CrateRevealer>(); }

inline Sequence TapAnywhere() { co_await Tap({4, 4}); }

inline Sequence WaitForHint(std::string hint) {
    co_await WaitFor(hint, [hint] { return IsShown(hint) && Find(hint)->GetComponent<UiRect>()->Height() > 0; });
}

inline Sequence TurnEveryCard() {
    co_await WaitForHint("TapHint");
    while (!Find("Reveal/Continue")->GetComponent<UiButton>()->Interactable()) {
        co_await TapAnywhere();
        co_await Skip(0.4f);
    }
    co_await Skip(2.2f);
}

inline Sequence Collect() {
    co_await Press("Reveal/Continue");
    co_await WaitFor("the reveal to end", [] { return !Revealer()->IsRevealing; });
    Singletons::MainInstance().Get<PopupManager>()->HideAllPopUps();
}

}  // namespace tarnex::journey
