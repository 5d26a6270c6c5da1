/*
 * Feeds each frame's input events to the listeners of the objects they hit. The input task updates
 * the canvases, repeats the hit test of every known pointer and then dispatches the events in
 * order. A tracker for each pointer keeps its press, drag and hover state between events and
 * reports changes through Tell, which holds back the failures of listeners. Keys and typed text go
 * to the focused listener instead. All of it shares one global state, which the reset task
 * replaces.
 */
#include "engine/canvas/event_system.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/camera.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// Calls every enabled listener on an object that may be gone, each isolated from the others' failures.
template <class Listener, class Argument>
void Tell(Ref<Object> target, void (Listener::*call)(Argument), const std::remove_cvref_t<Argument>& argument) {
    // The target may have been destroyed or deactivated since it was recorded, often by an earlier
    // listener. The call is then dropped.
    if (!target || !target->ActiveInHierarchy()) return;
    const Object& object = *target;
    ForEachEnabled<Listener>(object, [&](Listener& listener) {
        try {
            (listener.*call)(argument);
        } catch (...) {
            LogCurrentException(object.Name());
        }
    });
}

template <class Listener>
Ref<Object> NearestWith(Ref<Object> object) {
    while (object && !FindEnabled<Listener>(*object)) object = object->Parent();
    return object;
}

/// Follows the mouse or one finger.
class PointerTracker {
public:
    explicit PointerTracker(int id) { info.id = id; }

    [[nodiscard]] int Id() const { return info.id; }
    [[nodiscard]] const Ref<Object>& Hit() const { return info.hit; }

    void MoveTo(Vec2 position) {
        info.delta = position - info.position;
        info.position = position;
        Hover(EventSystem::TopHit(position));
        if (!info.dragged || info.delta == Vec2()) return;

        if (!info.dragging) {
            // Measured from the press and not from the last event. With a threshold of 10, three
            // moves of 4 pixels in one direction give 4, 8 and 12, so the third starts the drag,
            // and its `OnDrag` has a delta of 4, not 12.
            if (Distance(position, info.pressPosition) < EventSystem::DragThreshold()) return;
            info.dragging = true;
            Tell(info.dragged, &DragListener::OnBeginDrag, info);
            // When one object takes both, its press lives on through the drag and can still end in
            // a click. Otherwise the press ends here, and clearing `pressed` rules the click out.
            if (info.pressed != info.dragged) {
                Tell(info.pressed, &PressListener::OnPointerUp, info);
                info.pressed = nullptr;
            }
        }
        Tell(info.dragged, &DragListener::OnDrag, info);
    }

    /// The screen moves under a pointer that rests.
    void LookAgain() { Hover(EventSystem::TopHit(info.position)); }

    void Press() {
        // Ends a press that never got its release, without a click. After a normal release the
        // fields are null and this does nothing.
        Release(false);
        const Ref<Component> focused = EventSystem::Focus().As<Component>();
        // The old focus goes before the down hook runs, since that hook may set a new one. A press
        // inside the focused object leaves it alone.
        if (focused && !(info.hit && info.hit->IsInside(focused->GetObject()))) EventSystem::SetFocus(nullptr);

        const Ref<Canvas> canvas = info.hit ? info.hit->GetComponent<Canvas>(Reach::Parents) : nullptr;
        // Must be set before the down hook, where an input field uses the camera to place its
        // caret.
        info.camera = canvas ? canvas->GetCamera() : nullptr;
        info.pressPosition = info.position;
        info.pressed = NearestWith<PressListener>(info.hit);
        Tell(info.pressed, &PressListener::OnPointerDown, info);
        // Looked up apart from the press, so a button can take the press while an ancestor of it
        // takes the drag.
        info.dragged = NearestWith<DragListener>(info.hit);
        Tell(info.dragged, &DragListener::OnInitializePotentialDrag, info);
    }

    void Release(bool mayClick) {
        // The release comes before the click, so a control is no longer held when its click
        // handler runs. The fields are cleared last, because the hooks are passed this same info.
        Tell(info.pressed, &PressListener::OnPointerUp, info);
        if (mayClick && IsOnPressed()) Tell(info.pressed, &PressListener::OnPointerClick, info);
        if (info.dragging) Tell(info.dragged, &DragListener::OnEndDrag, info);
        info.pressed = info.dragged = nullptr;
        info.dragging = false;
    }

    void Hover(const Ref<Object>& hit) {
        info.hit = hit;
        // Exits go out before enters. When the pointer moves from A to its sibling B, A gets an
        // exit and B an enter, while their parent stays in the list and hears nothing.
        for (size_t i = 0; i < hovered.size();) {
            const Ref<Object> object = hovered[i];
            if (hit && object && hit->IsInside(*object)) {
                ++i;
                continue;
            }
            hovered.erase(hovered.begin() + static_cast<std::ptrdiff_t>(i));
            Tell(object, &HoverListener::OnPointerExit, info);
        }
        // The enter hook may destroy the object, hence the second test before the climb goes on.
        for (Ref<Object> object = hit; object; object = object ? object->Parent() : nullptr) {
            if (std::ranges::find(hovered, object) != hovered.end()) continue;
            hovered.push_back(object);
            Tell(object, &HoverListener::OnPointerEnter, info);
        }
    }

private:
    /// Whatever came over the pressed control since the press, such as a popup that opened in that moment, doesn't
    /// take the press from it; a control that has moved away from under the pointer is no longer pressed.
    [[nodiscard]] bool IsOnPressed() const {
        if (!info.pressed) return false;
        if (NearestWith<PressListener>(info.hit) == info.pressed) return true;
        std::vector<Ref<Object>> hits;
        EventSystem::RaycastAll(info.position, hits);
        return std::ranges::any_of(
            hits, [this](const Ref<Object>& hit) { return NearestWith<PressListener>(hit) == info.pressed; });
    }

    PointerInfo info;
    std::vector<Ref<Object>> hovered;
};

struct EventState {
    std::vector<PointerTracker> pointers;
    std::vector<Ref<UiGraphic>> hits;
    Ref<KeyboardListener> focus;
    Signal<> pressComing;
    float dragThreshold = 10;

    // The reference holds only until a tracker is added or erased, as either can move the others
    // in the vector.
    PointerTracker& Tracker(int id) {
        const auto found = std::ranges::find(pointers, id, &PointerTracker::Id);
        return found != pointers.end() ? *found : pointers.emplace_back(id);
    }

    void DispatchPointer(const InputEvent& event) {
        PointerTracker& pointer = Tracker(event.pointer);
        if (event.kind == InputEvent::Kind::PointerDown) pressComing.FireIsolated();
        // Moving first, on a press or release too, gives the calls below a current position and
        // hit.
        pointer.MoveTo(event.position);
        if (event.kind == InputEvent::Kind::PointerDown) pointer.Press();
        if (event.kind != InputEvent::Kind::PointerUp) return;
        pointer.Release(true);
        if (event.pointer == kMousePointer) return;
        // A lifted finger is over nothing, so the exits are sent before its tracker goes; without
        // them the controls would stay highlighted. The mouse keeps its tracker.
        pointer.Hover(nullptr);
        std::erase_if(pointers, [&](const PointerTracker& finger) { return finger.Id() == event.pointer; });
    }

    void Dispatch(const InputEvent& event) {
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
            case InputEvent::Kind::PointerMove:
            case InputEvent::Kind::PointerUp: DispatchPointer(event); break;
            case InputEvent::Kind::Wheel:
                // The wheel goes to what the mouse was last found over. If the mouse hasn't been
                // seen yet, the hit is null and Tell drops the call.
                Tell(NearestWith<WheelListener>(Tracker(kMousePointer).Hit()), &WheelListener::OnWheel, event.wheel);
                break;
            case InputEvent::Kind::KeyDown:
                if (focus) focus->OnKey(event.key);
                break;
            case InputEvent::Kind::Text:
                if (focus) focus->OnTyped(event.text);
                break;
            case InputEvent::Kind::KeyUp: break;
        }
    }
};

EventState eventState;

const FrameTask kDispatchInput(Phase::Input, [] {
    Input::BeginFrame();
    // A new scene or window size must be in place for these events and for the start hooks that follow.
    Canvas::UpdateAll();
    for (PointerTracker& pointer : eventState.pointers) pointer.LookAgain();
    for (const InputEvent& event : Input::Events()) eventState.Dispatch(event);
});

const FrameTask kForgetInput(Phase::Reset, [] {
    Input::Reset();
    // Forgets pointers and focus without calling exit or focus hooks, and puts the drag threshold
    // back to 10.
    eventState = {};
});

}  // namespace

Signal<>& EventSystem::OnPressComing() { return eventState.pressComing; }

float EventSystem::DragThreshold() { return eventState.dragThreshold; }

void EventSystem::SetDragThreshold(float pixels) { eventState.dragThreshold = pixels; }

void EventSystem::RaycastAll(Vec2 screen, std::vector<Ref<Object>>& hits) {
    // The shared vector is scratch room that the next hit test overwrites, so the caller gets its
    // own list.
    Canvas::RaycastAll(screen, eventState.hits);
    hits.clear();
    for (const Ref<UiGraphic>& graphic : eventState.hits) hits.emplace_back(graphic->GetObject());
}

Ref<Object> EventSystem::TopHit(Vec2 screen) {
    Canvas::RaycastAll(screen, eventState.hits);
    return eventState.hits.empty() ? nullptr : &eventState.hits.front()->GetObject();
}

Ref<Object> EventSystem::PressTarget(Vec2 screen) { return NearestWith<PressListener>(TopHit(screen)); }

Ref<KeyboardListener> EventSystem::Focus() { return eventState.focus; }

void EventSystem::SetFocus(const Ref<KeyboardListener>& listener) {
    if (eventState.focus == listener) return;
    // The focus has changed before the old listener hears of it. If a handler then disables that
    // listener, its own attempt to unfocus finds nothing to do and the edit doesn't end twice.
    const Ref<KeyboardListener> previous = std::exchange(eventState.focus, listener);
    Input::SetTyping(static_cast<bool>(listener));
    if (previous) previous->OnFocusLost();
}

}  // namespace tarnex
