#pragma once

#include "engine/scene/scene.h"

namespace tarnex {

/// Which way a tutorial's hand or guide faces.
enum class ScreenSide { Left, Right };
TARNEX_ENUM(ScreenSide, Left, Right);

}  // namespace tarnex
