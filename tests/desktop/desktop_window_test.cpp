/*
 * Pushes made-up SDL events through SDL's own queue and runs frames, so that the checks read the
 * engine's state after the events have been handled.
 */
#include <SDL.h>

#include "engine/input/input.h"
#include "support/drawing_test.h"

namespace tarnex {
namespace {

class WindowEvents : public DrawingTest {
protected:
    WindowEvents() { RunFrames(); }

    void Send(SDL_Event event) {
        SDL_PushEvent(&event);
        RunFrames();
    }
    void Send(SDL_WindowEventID what) {
        Send({.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(what)}});
    }
};

TEST_F(WindowEvents, APressArrivesFromTheBottomLeftAndEndsWithTheFocus) {
    Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 30, .y = 10}});
    EXPECT_TRUE(Input::PointerDown());
    // SDL counts rows from the top. In a window 100 pixels high, the middle of row 10 is 100 -
    // 10.5 = 89.5 from the bottom.
    EXPECT_LT(Distance(Input::PointerPosition(), Vec2(30.5f, 89.5f)), 0.01f);
    Send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_F3}}});
    EXPECT_TRUE(Input::KeyDown(KeyCode::F3));

    // Neither a button-up nor a key-up is sent, so losing the focus alone must end both.
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Engine::IsFocused() || Input::PointerHeld() || Input::KeyHeld(KeyCode::F3));
}

TEST_F(WindowEvents, MinimisingPausesAndClosingQuits) {
    Send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(Engine::IsPaused());
    EXPECT_FALSE(Drawing::DrewFrame());
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(Engine::IsPaused());
    EXPECT_TRUE(Drawing::DrewFrame());
    Send({.type = SDL_QUIT});
    EXPECT_TRUE(Engine::QuitRequested());
}

}  // namespace
}  // namespace tarnex
