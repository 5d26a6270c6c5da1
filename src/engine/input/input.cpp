/*
 * Turns fed events into the pointer, wheel and key state that is polled during a frame. The Feed
 * functions only add to a queue; BeginFrame takes that queue, runs its events in order through
 * InputState::Apply and puts back what must wait for the next frame. The getters read the single
 * `input` object, so their answers change only at BeginFrame and Reset, apart from the typing
 * flag, which SetTyping changes at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <optional>
#include <vector>

namespace tarnex {
namespace {

using InputKind = InputEvent::Kind;
using KeySet = std::bitset<static_cast<size_t>(KeyCode::Count)>;

struct HeldPointer {
    int id;
    Vec2 position;
};

struct InputState {
    std::vector<InputEvent> queued;
    std::vector<InputEvent> events;

    // In the order of coming down. Erasing keeps that order, so an index shifts down when an
    // earlier finger lifts.
    std::vector<HeldPointer> touches;
    std::optional<int> primary;
    // Kept even while a finger is primary, so that FeedReleaseAll knows to release the button.
    bool mouseHeld = false;
    Vec2 mousePosition;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 wheel;
    bool pointerDown = false;
    bool pointerUp = false;

    KeySet keysHeld;
    KeySet keysDown;
    KeySet keysUp;
    /// The last press of each of these began while an input field had the focus.
    KeySet keysTyped;
    bool typing = false;

    void ApplyPointer(const InputEvent& event) {
        const bool down = event.kind == InputKind::PointerDown;
        const bool up = event.kind == InputKind::PointerUp;
        // A finger that joins others never takes over, even after the first one has lifted.
        if (down && !primary && touches.empty()) {
            primary = event.pointer;
            pointerDown = true;
            pressPosition = event.position;
        }
        // With no primary the mouse stands in for one, so a hovering mouse moves the position
        // while a finger that isn't primary doesn't. This comes before the release below, so a
        // release leaves its own place behind.
        if (primary.value_or(kMousePointer) == event.pointer) position = event.position;
        if (up && primary == event.pointer) {
            primary.reset();
            pointerUp = true;
        }

        if (event.pointer == kMousePointer) {
            mousePosition = event.position;
            mouseHeld = down || (mouseHeld && !up);
            return;
        }
        const auto touch = std::ranges::find(touches, event.pointer, &HeldPointer::id);
        if (touch == touches.end()) {
            if (down) touches.push_back({event.pointer, event.position});
        } else if (up) {
            touches.erase(touch);
        } else {
            touch->position = event.position;
        }
    }

    void Apply(const InputEvent& event) {
        const auto key = static_cast<size_t>(event.key);
        switch (event.kind) {
            case InputKind::PointerDown:
            case InputKind::PointerMove:
            case InputKind::PointerUp: ApplyPointer(event); break;
            case InputKind::Wheel: wheel = wheel + event.wheel; break;
            case InputKind::KeyDown:
                // A repeat finds the key held already and changes nothing. A press and release
                // within one frame set both keysDown and keysUp and leave keysHeld clear.
                if (!keysHeld.test(key)) {
                    keysDown.set(key);
                    keysTyped.set(key, typing);
                }
                keysHeld.set(key);
                break;
            case InputKind::KeyUp:
                if (keysHeld.test(key)) keysUp.set(key);
                keysHeld.reset(key);
                break;
            case InputKind::Text: break;
        }
    }
};

InputState input;

bool IsKnownKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

// The check comes first because the bitset's operator[] tests no bounds; None and unknown keys
// read as not pressed.
bool HasKey(const KeySet& keys, KeyCode key) { return IsKnownKey(key) && keys[static_cast<size_t>(key)]; }

}  // namespace

bool Input::PointerDown() { return input.pointerDown; }
bool Input::PointerHeld() { return input.primary.has_value(); }
bool Input::PointerUp() { return input.pointerUp; }
Vec2 Input::PointerPosition() { return input.position; }
Vec2 Input::PressPosition() { return input.pressPosition; }
int Input::TouchCount() { return static_cast<int>(input.touches.size()); }
Vec2 Input::TouchPosition(int index) { return input.touches.at(static_cast<size_t>(index)).position; }
Vec2 Input::Wheel() { return input.wheel; }
bool Input::KeyDown(KeyCode key) { return HasKey(input.keysDown, key); }
bool Input::KeyHeld(KeyCode key) { return HasKey(input.keysHeld, key); }
bool Input::KeyUp(KeyCode key) { return HasKey(input.keysUp, key); }
bool Input::PressedWhileTyping(KeyCode key) { return HasKey(input.keysTyped, key); }
std::span<const InputEvent> Input::Events() { return input.events; }
bool Input::IsTyping() { return input.typing; }
void Input::SetTyping(bool typing) { input.typing = typing; }

void Input::FeedPointerDown(Vec2 position, int pointer) {
    input.queued.push_back({.kind = InputKind::PointerDown, .pointer = pointer, .position = position});
}

void Input::FeedPointerMove(Vec2 position, int pointer) {
    // A fast mouse reports many times a frame, and only where it ended up matters.
    if (!input.queued.empty()) {
        InputEvent& last = input.queued.back();
        // Only the newest event is merged into, so a move never slides past a press or release:
        // down, move, move, up queues three events.
        if (last.kind == InputKind::PointerMove && last.pointer == pointer) {
            last.position = position;
            return;
        }
    }
    input.queued.push_back({.kind = InputKind::PointerMove, .pointer = pointer, .position = position});
}

void Input::FeedPointerUp(Vec2 position, int pointer) {
    input.queued.push_back({.kind = InputKind::PointerUp, .pointer = pointer, .position = position});
}

void Input::FeedWheel(Vec2 notches) { input.queued.push_back({.kind = InputKind::Wheel, .wheel = notches}); }

void Input::FeedKeyDown(KeyCode key) {
    // Unknown keys stop here, since Apply uses the value as a bitset index and `test` throws when
    // it is out of range.
    if (IsKnownKey(key)) input.queued.push_back({.kind = InputKind::KeyDown, .key = key});
}

void Input::FeedKeyUp(KeyCode key) {
    if (IsKnownKey(key)) input.queued.push_back({.kind = InputKind::KeyUp, .key = key});
}

void Input::FeedText(std::string_view utf8) {
    input.queued.push_back({.kind = InputKind::Text, .text = std::string(utf8)});
}

void Input::FeedReleaseAll() {
    // The queue is played on a copy first: a press that is still queued needs a release as well,
    // and one whose release is already queued needs none.
    InputState next = input;
    for (const InputEvent& event : input.queued) next.Apply(event);

    if (next.mouseHeld) FeedPointerUp(next.mousePosition);
    // With fingers 0 and 1 held and 0 primary, BeginFrame applies the release of 0 and keeps that
    // of 1, and the key releases after it, for the next frame.
    for (const HeldPointer& touch : next.touches) FeedPointerUp(touch.position, touch.id);
    for (size_t key = 0; key < next.keysHeld.size(); ++key) {
        if (next.keysHeld[key]) FeedKeyUp(static_cast<KeyCode>(key));
    }
}

void Input::BeginFrame() {
    input.events.swap(input.queued);
    input.queued.clear();
    input.pointerDown = input.pointerUp = false;
    input.wheel = {};
    input.keysDown.reset();
    input.keysUp.reset();
    // What the pointers do after the primary pointer's release, such as going to the next card and pressing it, waits
    // with all fed after it for the next frame: in one frame with the release, the new press would read as a tap and
    // the release as letting go where the new press came down, and the old drag would be lost with the new one.
    auto next = input.events.begin();
    for (; next != input.events.end(); ++next) {
        const bool pointer = next->kind == InputKind::PointerDown || next->kind == InputKind::PointerMove ||
                             next->kind == InputKind::PointerUp;
        // Keys, text and wheel after the release still count in this frame, until a pointer event
        // stops the loop.
        if (pointer && input.pointerUp) break;
        input.Apply(*next);
    }
    // The queue was emptied above, so the events held back come ahead of whatever is fed later.
    // They leave `events` too, or they would be seen in two frames.
    input.queued.assign(std::make_move_iterator(next), std::make_move_iterator(input.events.end()));
    input.events.erase(next, input.events.end());
}

void Input::Reset() { input = {}; }

}  // namespace tarnex
