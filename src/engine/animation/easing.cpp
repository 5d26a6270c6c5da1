/*
 * Works out easing curves from a time and a duration. Evaluate settles the ends itself, then
 * splits the Ease value into a family and a direction, and builds each direction out of EaseIn.
 */
#include "engine/animation/easing.h"

namespace tarnex {
namespace {

// Each family is written once, as its "in" curve; "out" and "in-out" are reflections of it.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Direction { In, Out, InOut };

// Four parabolas that meet at height 1: at t = 2 / 2.75 the second gives 0.25 + 0.75 and the third
// 0.0625 + 0.9375.
float BounceOut(float t) {
    constexpr float kSteepness = 7.5625f, kWidth = 2.75f;
    const auto arc = [t](float centre, float low) {
        return kSteepness * (t - centre / kWidth) * (t - centre / kWidth) + low;
    };
    if (t < 1 / kWidth) return arc(0, 0);
    if (t < 2 / kWidth) return arc(1.5f, 0.75f);
    return t < 2.5f / kWidth ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

float ElasticIn(float t, float amplitude, float period) {
    // asin takes at most 1, so an amplitude below 1 is raised.
    amplitude = std::max(amplitude, 1.0f);
    return amplitude * std::exp2(10 * (t - 1)) * std::sin((t - 1) * 2 * kPi / period + std::asin(1 / amplitude));
}

float EaseIn(Family family, float t, float overshoot, float period) {
    switch (family) {
        case Family::Sine: return 1 - std::cos(t * kPi / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Expo: return std::exp2(10 * (t - 1));
        case Family::Circ: return 1 - std::sqrt(1 - t * t);
        case Family::Back: return t * t * ((overshoot + 1) * t - overshoot);
        case Family::Elastic: return ElasticIn(t, overshoot, period);
        case Family::Bounce: return 1 - BounceOut(1 - t);
    }
    return t;
}

}  // namespace

float Easing::Evaluate(float time, float duration) const {
    // At time 0 with a duration of 0 this comes first and gives 1. The division below is reached
    // only with a positive duration.
    if (time >= duration) return 1;
    if (time <= 0 || ease == Ease::Step) return 0;
    const float t = time / duration;
    if (ease == Ease::Linear) return t;

    // Relies on the order of the enumerators: OutCubic is 7 after InSine, so 7 / 3 = 2 is Cubic
    // and 7 % 3 = 1 is Out.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const float swing = period != 0 ? period / duration : 0.3f;
    const auto in = [&](float at) { return EaseIn(static_cast<Family>(index / 3), at, overshoot, swing); };
    switch (static_cast<Direction>(index % 3)) {
        case Direction::In: return in(t);
        case Direction::Out: return 1 - in(1 - t);
        case Direction::InOut: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
    return t;
}

}  // namespace tarnex
