#pragma once

#include "base/math.h"

union SDL_Event;

namespace tarnex {

/// Passes a mouse, finger, key or text event on to `Input`, and ignores any other. The mouse is reported in the
/// window's points, which on a dense display are larger than the screen's pixels.
void FeedInput(const SDL_Event& event, Vec2 windowPoints);

}  // namespace tarnex
