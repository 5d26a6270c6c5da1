/*
 * Turns a card's level into a number by a constant, a quadratic formula or a table with one entry
 * per level. The two scalers take their coefficients from named arguments when they are made, so
 * later results depend on the level alone.
 */
#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "base/ordered_map.h"

namespace tarnex {

/// A number as a function of a card's level.
class StatScaler {
public:
    using Arguments = OrderedMap<std::string, float>;

    virtual ~StatScaler() = default;
    [[nodiscard]] virtual float Evaluate(int level) const = 0;
};

class ConstantScaler final : public StatScaler {
public:
    explicit ConstantScaler(const Arguments& arguments) : constant(arguments.At("Value")) {}

    [[nodiscard]] float Evaluate(int /*level*/) const override { return constant; }

private:
    float constant;
};

class QuadraticScaler final : public StatScaler {
public:
    explicit QuadraticScaler(const Arguments& arguments)
        : c0(arguments.Get("c0")), c1(arguments.Get("c1")), c2(arguments.Get("c2")) {}

    [[nodiscard]] float Evaluate(int level) const override {
        const auto x = static_cast<float>(level);
        // With c0 = 100, c1 = 10 and c2 = 1, level 3 gives 100 + 30 + 9 = 139. The level is used
        // as given, without a clamp.
        return c0 + c1 * x + c2 * x * x;
    }

private:
    float c0;
    float c1;
    float c2;
};

class ScalingStatFactory {
public:
    /// Level 1 reads the first entry; levels outside the table read its nearest end.
    [[nodiscard]] static float GetScaledValue(std::span<const float> levelValues, int level) {
        // Must come before the clamp, whose upper bound may not lie below its lower one.
        Check(!levelValues.empty(), "A per-level table is empty.");
        // With three entries, level 0 reads index 0, level 2 index 1 and level 9 index 2.
        return At(levelValues, std::clamp(level, 1, static_cast<int>(levelValues.size())) - 1);
    }
};

}  // namespace tarnex
