/*
 * Produces repeatable random numbers for general use and system bytes for secrets. Draws through
 * Random go to a per-thread source, or to the one a ScopedRandom has put in its place.
 */
#include "base/random.h"

#include <sodium.h>

#include <cstring>

#include "base/strings.h"

namespace tarnex {
namespace {

thread_local RandomSource* replacement = nullptr;

std::uint64_t SystemSeed() {
    std::uint64_t seed = 0;
    std::memcpy(&seed, SecureRandomBytes(sizeof seed).data(), sizeof seed);
    return seed;
}

}  // namespace

double RandomSource::Unit() {
    // SplitMix64.
    std::uint64_t bits = state += 0x9E3779B97F4A7C15u;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EBu;
    // The shift leaves 53 bits, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>((bits ^ bits >> 31) >> 11) * 0x1p-53;
}

int RandomSource::Range(int min, int max) {
    // Taken as a double, since max - min can overflow an int. Range(-3, 3) with Unit at 0.9 gives
    // -3 + 5 = 2.
    const double span = static_cast<double>(max) - min;
    return static_cast<int>(min + static_cast<std::int64_t>(Unit() * span));
}

Vec2 RandomSource::OnUnitCircle() { return Vec2::FromAngle(Range(0.0f, 360.0f)); }

Vec2 RandomSource::InsideUnitCircle() {
    const Vec2 direction = OnUnitCircle();
    // The square root spreads points evenly over the area; without it they would crowd at the
    // centre.
    return direction * std::sqrt(Value());
}

Vec3 RandomSource::InsideUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const Vec3 direction(OnUnitCircle() * std::sqrt(1 - z * z), z);
    return direction * std::cbrt(Value());
}

RandomSource& Random::Source() {
    thread_local RandomSource source(SystemSeed());
    return replacement ? *replacement : source;
}

ScopedRandom::ScopedRandom(std::uint64_t seed) : seeded(seed), previous(std::exchange(replacement, &seeded)) {}
ScopedRandom::ScopedRandom(RandomSource& source) : previous(std::exchange(replacement, &source)) {}
// Nested scopes must end in reverse order, on the thread that made them, for the right source to
// come back.
ScopedRandom::~ScopedRandom() { replacement = previous; }

std::string SecureRandomBytes(std::size_t count) {
    static const bool ready = sodium_init() >= 0;
    Check(ready, "The system has no source of random numbers");
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

std::string NewUuid() {
    std::string bytes = SecureRandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    std::string text = ToHex(bytes);
    // Each position counts the dashes already inserted: 13 is 12 digits and one dash.
    for (int dash : {8, 13, 18, 23}) text.insert(dash, "-");
    return text;
}

}  // namespace tarnex
