#pragma once

#include "engine/canvas/event_system.h"
#include "events/serializable_event.h"
#include "foundation/zb_ui_behaviour.h"

namespace tarnex {

class ScrollView;

using PointerEvent = SerializableEvent<PointerInfo>;

class LongPressHandler : public ZBBehaviour, public PressListener, public HoverListener {
public:
    static void Describe(Type<LongPressHandler>& type);

    /// Also for screens, when the press has turned into something else.
    void EndLongPress();
    void SetDefaults();

    void OnPointerDown(const PointerInfo& pointer) override;
    void OnPointerUp(const PointerInfo& pointer) override { EndLongPress(); }
    void OnPointerExit(const PointerInfo& pointer) override { EndLongPress(); }

    EmptyEvent OnLongPressStart;
    EmptyEvent OnLongPressEnd;

private:
    void OnCreate() override;
    Sequence StartLongPressTimer();

    /// A negative one stands for the game's default.
    float delay = -1;
    SequenceHandle longPressCoroutine;
    bool longPressActive = false;
};

/// Reports presses and releases, but only while its own object is the topmost under the pointer.
class PointerEvents : public ZBBehaviour, public PressListener {
public:
    void OnPointerDown(const PointerInfo& pointer) override;
    void OnPointerUp(const PointerInfo& pointer) override;

    Signal<const PointerInfo&> PointerDown;
    Signal<const PointerInfo&> PointerUp;
};

/// Lets content wire the pointer's callbacks.
class PointerDelegate : public ZBBehaviour, public PressListener, public HoverListener {
public:
    static void Describe(Type<PointerDelegate>& type);

    void OnPointerEnter(const PointerInfo& pointer) override { onPointerEnter.Invoke(pointer); }
    void OnPointerExit(const PointerInfo& pointer) override { onPointerExit.Invoke(pointer); }
    void OnPointerDown(const PointerInfo& pointer) override { onPointerDown.Invoke(pointer); }
    void OnPointerUp(const PointerInfo& pointer) override { onPointerUp.Invoke(pointer); }
    void OnPointerClick(const PointerInfo& pointer) override { onPointerClick.Invoke(pointer); }

    PointerEvent onPointerEnter;
    PointerEvent onPointerExit;
    PointerEvent onPointerDown;
    PointerEvent onPointerUp;
    PointerEvent onPointerClick;
};

/// The base of components that react to scrolling. An override of OnStart calls this class's.
class ScrollHandler : public ZBUIBehaviour {
public:
    static void Describe(Type<ScrollHandler>& type);

protected:
    void OnStart() override;
    virtual void OnScroll(Vec2 normalizedPosition) = 0;

    Ref<ScrollView> scrollRect;
};

/// Starts the list on its object at the top.
class ScrollRectInitializer : public Component {
private:
    void OnStart() override;
};

}  // namespace tarnex
