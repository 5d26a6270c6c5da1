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
    /// The popup has slid in for the whole of the slide's length. A press that cuts the slide short finds it in place
    /// but not yet in place for this long: it was aimed before the player could have seen the popup.
    [[nodiscard]] bool InPlace() const;

private:
    [[nodiscard]] Ref<CanvasGroup> Group() const;
    void StopAndLock();
    void ArriveBeforeAPress();

    float shownAt = 0;
};

}  // namespace tarnex
