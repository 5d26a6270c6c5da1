#pragma once

#include "ui/pointer/pointer_handlers.h"

namespace tarnex {

class UiButton;

/// A component of an item that has a say in whether it can be dragged.
class DragChecker {
public:
    virtual ~DragChecker() = default;
    [[nodiscard]] virtual bool CanDrag() = 0;

    /// Fire it whenever the answer may have changed.
    Signal<> OnDragStateChanged;
};

/// On a draggable item. A drag that starts towards `TargetDirection` lifts the item; any other scrolls its list.
class DragHandler : public ZBBehaviour, public DragListener {
public:
    static void Describe(Type<DragHandler>& type);

    /// Enables this only if every checker on the object agrees.
    void EvaluateCheckers();

    void OnInitializePotentialDrag(const PointerInfo& pointer) override;
    void OnBeginDrag(const PointerInfo& pointer) override;
    void OnDrag(const PointerInfo& pointer) override;
    void OnEndDrag(const PointerInfo& pointer) override;

    /// When false, every drag lifts the item.
    bool ProxyEnabled = true;
    /// The least cosine between the drag and `TargetDirection` that lifts the item.
    float ProxyDot = 0;
    Vec2 TargetDirection;
    PointerEvent OnDragStart;
    PointerEvent OnDragEnd;
    Signal<const PointerInfo&> OnDragEvt;
    /// The DragView is done with the item.
    EmptyEvent OnDragEndAnimation;

private:
    void OnCreate() override;
    /// A drag that is cut short gets no end event.
    void OnDisable() override { ReleaseButton(); }
    void ReleaseButton();
    /// Looked up each time, since items are moved between lists.
    [[nodiscard]] Ref<ScrollView> Parent() const;

    std::string cardStartSound = "Play_trx_ui_card_select_hold";
    std::string cardEndSound = "Play_trx_ui_card_select_release";
    /// Kept from reacting during a drag.
    Ref<UiButton> button;

    std::vector<Ref<DragChecker>> checkers;
    bool proxying = false;
    bool holdsButton = false;
};

}  // namespace tarnex
