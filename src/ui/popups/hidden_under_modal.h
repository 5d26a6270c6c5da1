#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class CanvasGroup;
class PopupManager;

/// Keeps its object out of sight while a popup shades the screen, and shows it again once the shade is gone: a hint
/// that points at the screen beneath, such as a tapping hand, would point through the popup, or seem to belong to it.
class HiddenUnderModal : public ZBBehaviour {
public:
    static void Describe(Type<HiddenUnderModal>& type);

private:
    void OnCreate() override;
    void OnEnable() override;
    void Follow(bool modalShowing);

    Ref<CanvasGroup> group;
    Ref<PopupManager> popups;
};

}  // namespace tarnex
