/*
 * Writes values into a growing byte vector, low byte first, and reads them back from a span that
 * shrinks from the front. Vectors and quaternions go through `Write` and `Read`, which lead back
 * to `Put` and `Get` for each part. The bytes carry no type tags, so both ends must name the same
 * types in the same order. A fault while reading empties `rest`, so callers can read on and ask
 * once at the end, while oversized data is caught by `Check` when written.
 */
#include "engine/net/wire.h"

#include <bit>
#include <cmath>

#include "base/error.h"

namespace tarnex {
namespace {

// A packed integer's first byte is the value itself up to kOneByteMax; above that it tells the length.
constexpr std::uint32_t kOneByteMax = 240;
// The marks 241 to 248 carry 256 values each, so two bytes reach 240 + 8 * 256 - 1 = 2287. Three
// bytes add 65536 more, up to 67823.
constexpr std::uint32_t kTwoByteMax = 2287;
constexpr std::uint32_t kThreeByteMax = 67823;
constexpr std::uint32_t kFourByteMax = 0xFFFFFF;
constexpr std::uint8_t kTwoByteMark = 241;
constexpr std::uint8_t kThreeByteMark = 249;
constexpr std::uint8_t kFourByteMark = 250;
constexpr std::uint8_t kFiveByteMark = 251;

constexpr std::size_t kMaxTextBytes = 32767;
constexpr std::size_t kMaxCount = 0xFFFF;

}  // namespace

// `size` may be at most 4, since shifting a 32-bit value by 32 is undefined.
void NetWriter::Fixed(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void NetWriter::Packed(std::uint32_t value) {
    if (value <= kOneByteMax) {
        Fixed(value, 1);
    } else if (value <= kTwoByteMax) {
        // For 1000 the rest is 760: the mark is 241 + 2 = 243 and the low byte 248, which reads
        // back as 240 + 512 + 248.
        Fixed(kTwoByteMark + (value - kOneByteMax) / 256, 1);
        Fixed(value - kOneByteMax, 1);
    } else if (value <= kThreeByteMax) {
        Byte(kThreeByteMark);
        Fixed((value - kTwoByteMax - 1) / 256, 1);
        Fixed(value - kTwoByteMax - 1, 1);
    } else if (value <= kFourByteMax) {
        Byte(kFourByteMark);
        Fixed(value, 3);
    } else {
        Byte(kFiveByteMark);
        Fixed(value, 4);
    }
}

void NetWriter::Count(std::size_t count) {
    Check(count <= kMaxCount, "An array is too long to be sent.");
    UInt16(static_cast<std::uint16_t>(count));
}

void NetWriter::Text(std::string_view text) {
    Check(text.size() <= kMaxTextBytes, "A text is too long to be sent.");
    Count(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void NetWriter::Put(float value) { Fixed(std::bit_cast<std::uint32_t>(value), 4); }
void NetWriter::Put(Vec2 value) { Write(value.x, value.y); }
void NetWriter::Put(const Vec3& value) { Write(value.x, value.y, value.z); }
void NetWriter::Put(const Quat& value) { Write(value.x, value.y, value.z, value.w); }

void NetReader::Reject() {
    ok = false;
    rest = {};
}

std::span<const std::uint8_t> NetReader::Take(std::size_t size) {
    if (size > rest.size()) {
        Reject();
        return {};
    }
    const auto taken = rest.first(size);
    rest = rest.subspan(size);
    return taken;
}

std::uint32_t NetReader::Fixed(int size) {
    std::uint32_t value = 0;
    int shift = 0;
    for (const std::uint32_t byte : Take(static_cast<std::size_t>(size))) {
        value |= byte << shift;
        shift += 8;
    }
    return value;
}

std::uint32_t NetReader::Packed() {
    const std::uint32_t first = Byte();
    std::uint32_t value = first;
    if (first > kFiveByteMark) {
        Reject();
    } else if (first >= kFourByteMark) {
        value = Fixed(first == kFourByteMark ? 3 : 4);
    } else if (first == kThreeByteMark) {
        // Read in a statement of its own, because C++ leaves open which operand of a sum is
        // evaluated first.
        const std::uint32_t high = Byte();
        value = kTwoByteMax + 1 + 256 * high + Byte();
    } else if (first >= kTwoByteMark) {
        value = kOneByteMax + 256 * (first - kTwoByteMark) + Byte();
    }
    return ok ? value : 0;
}

std::size_t NetReader::Count() {
    // Every item takes at least a byte.
    const std::size_t count = UInt16();
    // A count of 60000 with 10 bytes left fails here, before a vector starts to fill.
    if (count > rest.size()) Reject();
    return ok ? count : 0;
}

void NetReader::Get(float& value) {
    value = std::bit_cast<float>(Fixed(4));
    if (strict && !std::isfinite(value)) {
        Reject();
        value = 0;
    }
}

void NetReader::Get(Vec2& value) { Read(value.x, value.y); }
void NetReader::Get(Vec3& value) { Read(value.x, value.y, value.z); }
void NetReader::Get(Quat& value) { Read(value.x, value.y, value.z, value.w); }

void NetReader::Get(std::string& text) {
    const std::size_t size = Count();
    // `Count` allows up to 65535. After the rejection `Take` finds nothing, so the text ends up
    // empty.
    if (size > kMaxTextBytes) Reject();
    const auto taken = Take(size);
    text.assign(taken.begin(), taken.end());
}

}  // namespace tarnex
