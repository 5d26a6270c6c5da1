#pragma once

#include "engine/canvas/ui_rect.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

/// The base of the game's components that work with a rectangle on a canvas.
class ZBUIBehaviour : public ZBComponent<UiComponent> {};

}  // namespace tarnex
