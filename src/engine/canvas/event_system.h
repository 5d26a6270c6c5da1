#pragma once

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/object.h"

namespace tarnex {

class Camera;

/// The mouse or one finger, as the canvas sees it. Positions are screen pixels.
struct PointerInfo {
    int id = kMousePointer;
    Vec2 position;
    Vec2 pressPosition;
    /// Since this pointer's last event.
    Vec2 delta;
    /// The camera of the canvas that was pressed.
    Ref<Camera> camera;
    /// The topmost object under the pointer.
    Ref<Object> hit;
    /// The objects whose listeners get this press and its drag.
    Ref<Object> pressed;
    Ref<Object> dragged;
    bool dragging = false;
};

// A component takes part in pointer events by deriving from these. A press, a drag or a turn of the wheel goes to the
// nearest object, from the one that was hit upwards, with an enabled listener of that kind, and to all such on it.

class PressListener {
public:
    virtual void OnPointerDown(const PointerInfo& pointer) {}
    /// Also when another object takes the press over as a drag; no click follows then.
    virtual void OnPointerUp(const PointerInfo& pointer) {}
    /// After the release, if that was over the object that was pressed.
    virtual void OnPointerClick(const PointerInfo& pointer) {}

protected:
    ~PressListener() = default;
};

/// Reaches the object that is hit and all its ancestors.
class HoverListener {
public:
    virtual void OnPointerEnter(const PointerInfo& pointer) {}
    virtual void OnPointerExit(const PointerInfo& pointer) {}

protected:
    ~HoverListener() = default;
};

class DragListener {
public:
    /// At the press.
    virtual void OnInitializePotentialDrag(const PointerInfo& pointer) {}
    /// Once the pointer has passed the drag threshold. The first `OnDrag` follows at once.
    virtual void OnBeginDrag(const PointerInfo& pointer) {}
    virtual void OnDrag(const PointerInfo& pointer) {}
    virtual void OnEndDrag(const PointerInfo& pointer) {}

protected:
    ~DragListener() = default;
};

class WheelListener {
public:
    virtual void OnWheel(Vec2 notches) = 0;

protected:
    ~WheelListener() = default;
};

/// A component that can hold the keyboard's focus.
class KeyboardListener {
public:
    virtual void OnKey(KeyCode key) = 0;
    virtual void OnTyped(std::string_view utf8) = 0;
    virtual void OnFocusLost() = 0;

protected:
    ~KeyboardListener() = default;
};

/// Turns each frame's input into the calls above, before any frame hook runs.
class EventSystem {
public:
    /// In pixels.
    [[nodiscard]] static float DragThreshold();
    static void SetDragThreshold(float pixels);

    /// Replaces `hits` with the objects under a screen position, the topmost first.
    static void RaycastAll(Vec2 screen, std::vector<Ref<Object>>& hits);
    [[nodiscard]] static Ref<Object> TopHit(Vec2 screen);
    /// The object that would get a press at this position, or none.
    [[nodiscard]] static Ref<Object> PressTarget(Vec2 screen);
    /// Fires as a press comes, before anything is hit by it. What is still on its way into place goes there now, so
    /// that the press lands where the player aimed: at the place where it comes to rest, not at one it passes.
    [[nodiscard]] static Signal<>& OnPressComing();

    /// A press anywhere else takes the focus away.
    [[nodiscard]] static Ref<KeyboardListener> Focus();
    static void SetFocus(const Ref<KeyboardListener>& listener);
};

}  // namespace tarnex
