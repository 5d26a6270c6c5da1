#pragma once

#include "foundation/zb_ui_behaviour.h"

namespace tarnex {

class CanvasGroup;

/// Slides a popup in from the left and out to the right. It takes no clicks on the way, but a press that comes while
/// it slides in finds it in place already, where the player aims at it.
class PopupAnimator : public ZBUIBehaviour {
public:
    /// The object's animator, added if it has none.
    static Ref<PopupAnimator> AddTo(Object& popup);

    void Show(Callback<> onComplete = {});
    void Hide(Callback<> onComplete = {});
    [[nodiscard]] bool TakesInput() const;

private:
    [[nodiscard]] Ref<CanvasGroup> Group() const;
    void StopAndLock();
    void ArriveBeforeAPress();
};

}  // namespace tarnex
