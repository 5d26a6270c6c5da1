#pragma once

#include "base/math.h"
#include "engine/scene/any.h"

namespace tarnex {

/// One of the nine places in a box.
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
TARNEX_ENUM(Align, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The place in fractions of the box, from its bottom left.
[[nodiscard]] constexpr Vec2 AlignFractions(Align align) {
    const int column = static_cast<int>(align) % 3;
    const int row = static_cast<int>(align) / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

}  // namespace tarnex
