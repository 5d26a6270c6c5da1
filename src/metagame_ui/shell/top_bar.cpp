/*
 * Moves the top bar and the navigation bar on request and fits the top bar to open popups.
 * `UICoordinator` passes a request on as a signal; `TopBar` and the menu's loader both answer it
 * with `SlideBar`, each with its own way to block presses. `TopBar` also follows two signals of
 * the popup manager: one changes its drawing order, the other whether it reacts.
 */
#include "metagame_ui/shell/top_bar.h"

#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "ui/overlays/loading_screen.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

// Shared by both bars, whatever their shown position is.
constexpr float kHiddenY = 280;
constexpr float kSlideSeconds = 0.25f;

}  // namespace

TARNEX_REGISTER(UICoordinator);

void UICoordinator::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void UICoordinator::OnDestroy() { Singletons().Withdraw(this); }

void SlideBar(const Ref<UiRect>& bar, float shownY, bool showing, float delay, const Callback<bool>& setUsable) {
    // `OutBack` runs a little past the shown position and settles; `InBack` first pulls back the
    // other way before it leaves.
    const Tween slide = Tweens::AnchoredY(bar, showing ? shownY : kHiddenY, kSlideSeconds)
                            .SetEase(showing ? Ease::OutBack : Ease::InBack)
                            .SetDelay(delay);
    // A bar that comes in is usable only once the tween completes. One that goes out is blocked
    // right away, even if `delay` holds the motion back.
    if (showing) {
        slide.OnComplete({bar, [setUsable] { setUsable(true); }});
    } else {
        setUsable(false);
    }
}

TARNEX_REGISTER(TopBar);

void TopBar::Describe(Type<TopBar>& type) {
    type.Field<&TopBar::topBarRoot>("topBarRoot")
        .Field<&TopBar::orderWithNoModal>("orderWithNoModal")
        .Field<&TopBar::orderWithModal>("orderWithModal")
        .Field<&TopBar::group>("group")
        .Field<&TopBar::canvas>("canvas");
}

void TopBar::OnCreate() {
    ZBUIBehaviour::OnCreate();
    Singletons().Depend<UICoordinator>(this, [this](Ref<UICoordinator> coordinator) {
        coordinator->OnTopBarActiveChanged += {this, &TopBar::SetTopbarShowing};
    });
    const Ref<PopupManager> popups = Singletons().Get<PopupManager>();
    popups->OnModalShowingChanged += {this, &TopBar::OnModalShowing};
    popups->OnModalBlockingChanged += {this, &TopBar::OnModalBlocking};
}

void TopBar::SetTopbarShowing(bool showing, float delay) {
    SlideBar(topBarRoot, 0, showing, delay, {this, [this](bool usable) { group->SetBlocksRaycasts(usable); }});
}

void TopBar::OnModalShowing(bool showing) {
    const auto loading = Singletons().TryGet<LoadingScreen>();
    // Only the raise is skipped under an open loading screen. The return to the normal order
    // always goes through, so the bar can't stay raised after the popup has gone.
    if (showing && loading && loading->IsOpen()) return;
    canvas->SetSortingOrder(showing ? orderWithModal : orderWithNoModal);
}

// Not at the end of the shade's fade: a press made as a popup leaves reaches the bar.
void TopBar::OnModalBlocking(bool blocking) {
    const auto loading = Singletons().TryGet<LoadingScreen>();
    // As above, only the blocking is skipped; unblocking is carried out even while the loading
    // screen is open.
    if (blocking && loading && loading->IsOpen()) return;
    group->SetInteractable(!blocking);
    group->SetBlocksRaycasts(!blocking);
}

}  // namespace tarnex
