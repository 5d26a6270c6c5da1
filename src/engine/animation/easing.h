#pragma once

#include "engine/scene/any.h"

namespace tarnex {

// clang-format off
enum class Ease {
    Linear, Step,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on
TARNEX_ENUM(Ease, Linear, Step, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
            InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
            InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce,
            InOutBounce);

/// An easing curve with its parameters.
struct Easing {
    /// Overshoots by a tenth.
    static constexpr float kDefaultOvershoot = 1.70158f;

    Ease ease = Ease::OutQuad;
    /// The overshoot of the back curves, and the amplitude of the elastic ones.
    float overshoot = kDefaultOvershoot;
    /// Seconds per swing of the elastic curves; it may be negative. 0 is three tenths of the duration.
    float period = 0;

    /// Exactly 0 at the start and 1 from the end on.
    [[nodiscard]] float Evaluate(float time, float duration = 1) const;
};

}  // namespace tarnex
