/*
 * Decides at the start of each drag whether it lifts the item or scrolls the list around it, and
 * sends the rest of that drag to the same receiver. The item's button is off meanwhile, and comes
 * back on with the end event or when this component is disabled.
 */
#include "ui/pointer/drag_handler.h"

#include "engine/canvas/controls.h"
#include "engine/canvas/scroll_view.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(DragHandler);

void DragHandler::Describe(Type<DragHandler>& type) {
    type.Field<&DragHandler::ProxyEnabled>("ProxyEnabled")
        .Field<&DragHandler::ProxyDot>("ProxyDot")
        .Field<&DragHandler::TargetDirection>("TargetDirection")
        .Field<&DragHandler::OnDragStart>("OnDragStart")
        .Field<&DragHandler::OnDragEnd>("OnDragEnd")
        .Field<&DragHandler::OnDragEndAnimation>("OnDragEndAnimation")
        .Field<&DragHandler::cardStartSound>("cardStartSound")
        .Field<&DragHandler::cardEndSound>("cardEndSound")
        .Field<&DragHandler::button>("button")
        .Method<&DragHandler::EvaluateCheckers>("EvaluateCheckers");
}

void DragHandler::OnCreate() {
    ZBBehaviour::OnCreate();
    checkers = GetObject().GetComponents<DragChecker>();
    for (const Ref<DragChecker>& checker : checkers) {
        checker->OnDragStateChanged += {this, &DragHandler::EvaluateCheckers};
    }
}

void DragHandler::EvaluateCheckers() {
    // With no checkers `all_of` is true, so the call enables the handler.
    SetEnabled(std::ranges::all_of(checkers, [](const Ref<DragChecker>& checker) { return checker->CanDrag(); }));
}

Ref<ScrollView> DragHandler::Parent() const { return GetComponent<ScrollView>(Reach::Parents); }

void DragHandler::OnInitializePotentialDrag(const PointerInfo& pointer) {
    if (const Ref<ScrollView> parent = Parent()) parent->OnInitializePotentialDrag(pointer);
}

void DragHandler::OnBeginDrag(const PointerInfo& pointer) {
    if (button) {
        // Sent while the button is still enabled, so that it learns of the pointer leaving before
        // it is switched off.
        button->OnPointerExit(pointer);
        button->SetEnabled(false);
        holdsButton = true;
    }
    AudioManager::PostEvent(cardStartSound, GetObject());
    const Vec2 direction = (pointer.position - pointer.pressPosition).Normalized();
    // With a target direction of (0, 1) and a `ProxyDot` of 0.5, a sideways drag gives 0 and
    // scrolls, while a straight upward one gives 1 and lifts the item. Without a list around it,
    // the item is lifted either way.
    proxying = ProxyEnabled && Parent() && Dot(direction, TargetDirection) < ProxyDot;
    proxying ? Parent()->OnBeginDrag(pointer) : OnDragStart.Invoke(pointer);
}

void DragHandler::OnDrag(const PointerInfo& pointer) { proxying ? Parent()->OnDrag(pointer) : OnDragEvt.Fire(pointer); }

void DragHandler::OnEndDrag(const PointerInfo& pointer) {
    AudioManager::PostEvent(cardEndSound, GetObject());
    ReleaseButton();
    proxying ? Parent()->OnEndDrag(pointer) : OnDragEnd.Invoke(pointer);
}

void DragHandler::ReleaseButton() {
    // Clearing the flag makes a second call do nothing, as when the item is disabled after its
    // drag ended. A button that no drag switched off is left alone.
    if (std::exchange(holdsButton, false) && button) button->SetEnabled(true);
}

}  // namespace tarnex
