#pragma once

#include "foundation/zb_ui_behaviour.h"

namespace tarnex {

class Canvas;
class CanvasGroup;

/// Lets a screen that wants the whole view send the top bar and the navigation bar away.
class UICoordinator : public ZBBehaviour, public Singleton {
public:
    void SetTopbarActive(bool active, float delay) { OnTopBarActiveChanged.Fire(active, delay); }

    Signal<bool, float> OnTopBarActiveChanged;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Moves one of the two bars in from above, or out. It stops being usable at once, and starts again on arrival.
void SlideBar(const Ref<UiRect>& bar, float shownY, bool showing, float delay, const Callback<bool>& setUsable);

/// The bar with the player's name and funds. It can be read but not touched while a window darkens the menu.
class TopBar : public ZBUIBehaviour {
public:
    static void Describe(Type<TopBar>& type);

    void SetTopbarShowing(bool showing, float delay);
    void OnModalShowing(bool showing);
    void OnModalBlocking(bool blocking);

private:
    void OnCreate() override;

    Ref<UiRect> topBarRoot;
    int orderWithNoModal = 0;
    int orderWithModal = 0;
    Ref<CanvasGroup> group;
    Ref<Canvas> canvas;
};

}  // namespace tarnex
