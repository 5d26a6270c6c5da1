/*
 * Small free helpers for containers, text, ranges and vectors, none of which keeps any state.
 */
#pragma once

#include "base/random.h"
#include "foundation/log_formatter.h"

namespace tarnex {

template <class Container>
[[nodiscard]] bool IsNullOrEmpty(const Container& items) {
    // An optional without a value counts as empty, and testing that first keeps it from being
    // dereferenced.
    if constexpr (kIsOptional<Container>) {
        return !items || items->empty();
    } else {
        return items.empty();
    }
}

/// Throws for an empty list.
template <class Container>
[[nodiscard]] decltype(auto) GetRandom(Container& items) {
    return Random::Pick(items);
}

template <class Range, class Getter>
[[nodiscard]] std::string StringSeparate(const Range& items, Getter stringGetter, std::string_view separator) {
    std::vector<std::string> texts;
    for (const auto& item : items) texts.emplace_back(stringGetter(item));
    return Join(texts, separator);
}

template <class Range>
[[nodiscard]] std::string StringSeparate(const Range& items, std::string_view separator) {
    return StringSeparate(items, [](const auto& item) { return TextOf(item); }, separator);
}

/// From one range onto another, without clamping. An empty range gives `min1`.
[[nodiscard]] constexpr float Map(float a, float min0, float max0, float min1, float max1) {
    // The test for equal source ends also prevents a division by zero. Mapping 5 from 0..10 onto
    // 100..200 gives 150, and 20 runs past the end to 300.
    return min0 == max0 || min1 == max1 ? min1 : min1 + (a - min0) * (max1 - min1) / (max0 - min0);
}
// Both ends count as inside.
[[nodiscard]] constexpr bool Between(int a, int min, int max) { return min <= a && a <= max; }
[[nodiscard]] constexpr float Sqr(float x) { return x * x; }

/// Closer than `buffer` along both x and y.
[[nodiscard]] inline bool FastCompare(Vec3 x, Vec2 y, float buffer) {
    // The comparison is strict, so a buffer of 0 matches nothing, not even equal points.
    return std::abs(x.x - y.x) < buffer && std::abs(x.y - y.y) < buffer;
}
[[nodiscard]] constexpr float GetVolume(Vec2 x) { return x.x * x.y; }
[[nodiscard]] inline Vec3 GetDirectionTo(Vec3 x, Vec3 y) { return (y - x).Normalized(); }
// Takes no square root, so compare it with a squared limit: 9 for a distance of 3.
[[nodiscard]] constexpr float SqrDistance(Vec3 x, Vec3 y) { return (y - x).LengthSquared(); }

[[nodiscard]] inline std::string GetHierarchyPath(const Object& object) { return object.Path(); }

}  // namespace tarnex
