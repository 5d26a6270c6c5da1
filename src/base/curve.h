#pragma once

#include <vector>

#include "base/math.h"

namespace tarnex {

class Json;

/// A function drawn through keys. Outside them it keeps the nearest key's value; with no keys it is 0.
class Curve {
public:
    struct Key {
        float time = 0, value = 0;
        /// The slopes arriving and leaving. An infinite one holds the earlier value until the later key.
        float inSlope = 0, outSlope = 0;
        bool operator==(const Key&) const = default;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);
    static Curve Constant(float value);
    /// Straight lines through (time, value) points.
    static Curve Linear(const std::vector<Vec2>& points);
    /// Through the points without corners, flat at both ends and at every peak, never overshooting.
    static Curve Smooth(const std::vector<Vec2>& points);
    /// A number is a constant; [[time, value], ...] gives straight lines; {"smooth": [[time, value], ...]} a smooth
    /// curve. A key of the plain list may name its slopes: [time, value, slope] or [time, value, in, out].
    static Curve FromJson(const Json& json);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    /// The time of the last key.
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Key> keys;
};

/// Colours blended between keys. With no keys it is white.
class Gradient {
public:
    struct Key {
        float time = 0;
        Color color;
        bool operator==(const Key&) const = default;
    };

    Gradient() = default;
    explicit Gradient(std::vector<Key> keys);
    Gradient(Color from, Color to) : Gradient({{0, from}, {1, to}}) {}
    /// One colour, colours spread evenly over 0..1 (["#fff", "#f80", "#f000"]), or [[time, colour], ...].
    static Gradient FromJson(const Json& json);

    Color Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

    bool operator==(const Gradient&) const = default;

private:
    std::vector<Key> keys;
};

/// "#rrggbb" and the other forms of Color::FromHex, or [r, g, b] or [r, g, b, a] in 0..1. Throws otherwise.
Color ColorFromJson(const Json& json);

}  // namespace tarnex
