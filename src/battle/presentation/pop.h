#pragma once

#include "engine/animation/tween.h"

namespace tarnex {

/// Scales an object past its size and back to 1.
inline Tween Pop(const Ref<Object>& object, float overshoot, float secondsUp, float secondsBack) {
    return Tweens::NewSequence()
        .Append(Tweens::Scale(object, overshoot, secondsUp))
        .Append(Tweens::Scale(object, 1, secondsBack));
}

}  // namespace tarnex
