#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/math.h"
#include "engine/input/key_code.h"

namespace tarnex {

/// The pointer id of the mouse, whose left button is its press. Fingers have ids from 0 up.
inline constexpr int kMousePointer = -1;

/// One thing the player did. Positions are screen pixels with the origin at the bottom left.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };

    Kind kind = Kind::PointerMove;
    int pointer = kMousePointer;
    Vec2 position{};
    Vec2 wheel{};  ///< In notches; positive is up and to the right.
    KeyCode key = KeyCode::None;
    std::string text{};  ///< UTF-8.
};

/// Mouse, fingers and keyboard as they stand in this frame. Polling sees presses over the interface too.
///
/// The window, or a test, feeds events at any time on the main thread; they take effect when the next frame begins.
/// A quick tap or drag can put its press, its moves and its release in one frame, and a slow frame makes that common:
/// whatever asks what a press hit asks at `PressPosition`, and whatever asks where it ended asks at `PointerPosition`.
/// A frame's release is always where its own press let go: what the pointers do after it waits for the next frame.
class Input {
public:
    /// The primary pointer is the left mouse button or the first finger, whichever pressed first.
    [[nodiscard]] static bool PointerDown();
    [[nodiscard]] static bool PointerHeld();
    [[nodiscard]] static bool PointerUp();
    [[nodiscard]] static Vec2 PointerPosition();
    /// Where the primary pointer last came down, which is not where it is in the frame of the press if it moved since.
    [[nodiscard]] static Vec2 PressPosition();

    [[nodiscard]] static int TouchCount();
    /// Fingers are counted in the order in which they came down.
    [[nodiscard]] static Vec2 TouchPosition(int index);
    [[nodiscard]] static Vec2 Wheel();

    [[nodiscard]] static bool KeyDown(KeyCode key);
    [[nodiscard]] static bool KeyHeld(KeyCode key);
    [[nodiscard]] static bool KeyUp(KeyCode key);

    /// This frame's events in order, key repeats included.
    [[nodiscard]] static std::span<const InputEvent> Events();

    /// True while an input field has the focus: the window should offer a keyboard and hot keys should rest.
    [[nodiscard]] static bool IsTyping();
    static void SetTyping(bool typing);
    /// The key's last press came while an input field had the focus, so it belonged to the field, even if it ended the
    /// typing, as Escape does.
    [[nodiscard]] static bool PressedWhileTyping(KeyCode key);

    static void FeedPointerDown(Vec2 position, int pointer = kMousePointer);
    static void FeedPointerMove(Vec2 position, int pointer = kMousePointer);
    static void FeedPointerUp(Vec2 position, int pointer = kMousePointer);
    static void FeedWheel(Vec2 notches);
    /// Feed the repeats of a held key too: input fields use them, `KeyDown` ignores them.
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    static void FeedText(std::string_view utf8);
    /// Lets go of every key and pointer, for a window that loses the focus and will not hear of their release.
    static void FeedReleaseAll();

    /// Applies what was fed since the last call. The frame loop does this before anything else.
    static void BeginFrame();
    /// Forgets everything, held or queued.
    static void Reset();
};

}  // namespace tarnex
