/*
 * Translates SDL events into calls on the game's input, holding no state of its own. Mouse and
 * finger positions go through fractions of the window into screen coordinates with y pointing up,
 * so both kinds of pointer end up in the same space. Keys go through ToKeyCode, and those without
 * a counterpart are dropped.
 */
#include "desktop/sdl_input.h"

#include <SDL.h>

#include <limits>

#include "engine/graphics/camera.h"
#include "engine/input/input.h"

namespace tarnex {
namespace {

// Works only where both enumerations number the run of keys consecutively: F3 is two steps after
// F1 in each.
KeyCode After(KeyCode first, int steps) { return static_cast<KeyCode>(static_cast<int>(first) + steps); }

KeyCode ToKeyCode(SDL_Keycode key) {
    // Up to Delete, which is 127, SDL's key codes are character codes, and KeyCode is taken to use
    // the same numbers: the A key is 97 in both.
    if (key > 0 && key <= SDLK_DELETE) return static_cast<KeyCode>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return After(KeyCode::F1, key - SDLK_F1);
    // SDL numbers the keypad's 0 after its 9, so it is not part of this run and stands in the
    // table below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return After(KeyCode::Keypad1, key - SDLK_KP_1);
    // Left and right modifiers share one key code, so the game cannot tell them apart. Android's
    // back button acts as Escape.
    static constexpr std::pair<SDL_Keycode, KeyCode> kOthers[] = {
        {SDLK_KP_0, KeyCode::Keypad0},   {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_UP, KeyCode::Up},          {SDLK_DOWN, KeyCode::Down},
        {SDLK_LEFT, KeyCode::Left},      {SDLK_RIGHT, KeyCode::Right},
        {SDLK_HOME, KeyCode::Home},      {SDLK_END, KeyCode::End},
        {SDLK_PAGEUP, KeyCode::PageUp},  {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_LSHIFT, KeyCode::Shift},   {SDLK_RSHIFT, KeyCode::Shift},
        {SDLK_LCTRL, KeyCode::Control},  {SDLK_RCTRL, KeyCode::Control},
        {SDLK_LALT, KeyCode::Alt},       {SDLK_RALT, KeyCode::Alt},
        {SDLK_AC_BACK, KeyCode::Escape},
    };
    for (const auto& [from, to] : kOthers) {
        if (from == key) return to;
    }
    return KeyCode::None;
}

/// From fractions of the window, counted from its top left.
Vec2 ToScreen(float x, float y) { return {x * Screen::Size().x, (1 - y) * Screen::Size().y}; }

void FeedFinger(const SDL_TouchFingerEvent& finger) {
    const Vec2 position = ToScreen(finger.x, finger.y);
    // SDL's finger ids have 64 bits. Keeping the low 31 gives a number that fits an int and is
    // never negative, the same one for a finger's press, moves and release.
    const int id = static_cast<int>(finger.fingerId & std::numeric_limits<int>::max());
    if (finger.type == SDL_FINGERDOWN) Input::FeedPointerDown(position, id);
    if (finger.type == SDL_FINGERMOTION) Input::FeedPointerMove(position, id);
    if (finger.type == SDL_FINGERUP) Input::FeedPointerUp(position, id);
}

}  // namespace

void FeedInput(const SDL_Event& event, Vec2 windowPoints) {
    // SDL gives whole points, so half a point is added to aim at the middle. In a window 800
    // points wide on a screen of 1600 pixels, x = 399 becomes 399.5 / 800 * 1600 = 799.
    const auto mouse = [&](int x, int y) { return ToScreen((x + 0.5f) / windowPoints.x, (y + 0.5f) / windowPoints.y); };
    switch (event.type) {
        case SDL_MOUSEMOTION: Input::FeedPointerMove(mouse(event.motion.x, event.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons are ignored, here and on release, so a press and its release stay
            // paired.
            if (event.button.button == SDL_BUTTON_LEFT) Input::FeedPointerDown(mouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) Input::FeedPointerUp(mouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEWHEEL: Input::FeedWheel({event.wheel.preciseX, event.wheel.preciseY}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: FeedFinger(event.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const KeyCode key = ToKeyCode(event.key.keysym.sym); key != KeyCode::None) {
                (event.type == SDL_KEYDOWN ? Input::FeedKeyDown : Input::FeedKeyUp)(key);
            }
            break;
        case SDL_TEXTINPUT: Input::FeedText(event.text.text); break;
        default: break;
    }
}

}  // namespace tarnex
