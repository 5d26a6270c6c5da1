#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/math.h"

namespace tarnex {

/// A stream of numbers that is the same on every machine for one seed. Not for secrets.
/// A test can script the stream by overriding Unit.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) : state(seed) {}
    virtual ~RandomSource() = default;

    /// In [0, 1). Everything else is made from this.
    virtual double Unit();

    /// In [0, 1].
    float Value() { return static_cast<float>(Unit()); }
    /// `max` is excluded; an empty range gives `min`.
    int Range(int min, int max);
    float Range(float min, float max) { return LerpUnclamped(min, max, Value()); }
    bool Chance(float probability) { return Unit() < probability; }
    Vec2 OnUnitCircle();
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

private:
    std::uint64_t state;
};

/// Draws from the calling thread's source, which is seeded by the system unless a ScopedRandom replaces it.
class Random {
public:
    static RandomSource& Source();

    static float Value() { return Source().Value(); }
    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static bool Chance(float probability) { return Source().Chance(probability); }
    static Vec2 OnUnitCircle() { return Source().OnUnitCircle(); }
    static Vec2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vec3 InsideUnitSphere() { return Source().InsideUnitSphere(); }

    /// Throws when there is nothing to pick.
    template <class Container>
    static decltype(auto) Pick(Container& items) {
        return At(items, Range(0, static_cast<int>(std::size(items))));
    }

    template <class Container>
    static void Shuffle(Container& items) {
        for (int left = static_cast<int>(std::size(items)); left > 1; --left) {
            std::swap(items[left - 1], items[Range(0, left)]);
        }
    }
};

/// Replaces this thread's source for as long as it lives.
class ScopedRandom {
public:
    explicit ScopedRandom(std::uint64_t seed);
    explicit ScopedRandom(RandomSource& source);
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
    ~ScopedRandom();

private:
    RandomSource seeded;
    RandomSource* previous;
};

/// Unpredictable bytes from the system, for secrets and ids. Never replaced.
std::string SecureRandomBytes(std::size_t count);
/// "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
std::string NewUuid();

}  // namespace tarnex
