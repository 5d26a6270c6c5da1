/*
 * Mirrors the popup manager's modal state into a canvas group's alpha, by a subscription and by a
 * fresh reading whenever the object is enabled.
 */
#include "ui/popups/hidden_under_modal.h"

#include "engine/canvas/canvas.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {

TARNEX_REGISTER(HiddenUnderModal);

void HiddenUnderModal::Describe(Type<HiddenUnderModal>& type) { type.ComponentRef<&HiddenUnderModal::group>("group"); }

void HiddenUnderModal::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<PopupManager>(this, [this](Ref<PopupManager> manager) {
        popups = manager;
        popups->OnModalShowingChanged += {this, &HiddenUnderModal::Follow};
        Follow(popups->IsModalShowing());
    });
}

void HiddenUnderModal::OnEnable() {
    // Null until the manager arrives; the callback in OnCreate then applies the state itself.
    if (popups) Follow(popups->IsModalShowing());
}

void HiddenUnderModal::Follow(bool modalShowing) { group->SetAlpha(modalShowing ? 0 : 1); }

}  // namespace tarnex
