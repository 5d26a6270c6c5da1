/*
 * Writes sound as a WAV file with a fixed 44-byte header and reads that same form back. Both
 * directions build the header with WavHeader, so a change there also changes which files are
 * accepted.
 */
#include "base/baked_sound.h"

#include <bit>
#include <cmath>

namespace tarnex {
namespace {

static_assert(std::endian::native == std::endian::little, "Samples are copied to and from WAV files as they are.");

constexpr std::size_t kHeaderSize = 44;
constexpr int kFrameSize = BakedSound::kChannels * sizeof(std::int16_t);

std::string WavHeader(std::size_t dataSize) {
    // Takes the lowest `size` bytes of the value, which come first in memory only on a
    // little-endian machine.
    const auto number = [](std::uint64_t value, int size) {
        return std::string(reinterpret_cast<char*>(&value), size);
    };
    constexpr int kFormatSize = 16, kPlainSamples = 1, kBits = 16;
    return "RIFF" + number(kHeaderSize - 8 + dataSize, 4) + "WAVEfmt " + number(kFormatSize, 4) +
           number(kPlainSamples, 2) + number(BakedSound::kChannels, 2) + number(BakedSound::kRate, 4) +
           number(BakedSound::kRate * kFrameSize, 4) + number(kFrameSize, 2) + number(kBits, 2) + "data" +
           number(dataSize, 4);
}

}  // namespace

std::string BakedSound::ToWav() const {
    // Counts whole frames, so a left sample without its right one is dropped.
    const std::size_t size = Frames() * kFrameSize;
    return WavHeader(size).append(reinterpret_cast<const char*>(samples.data()), size);
}

std::optional<BakedSound> BakedSound::FromWav(std::string_view bytes) {
    // Builds the header that a file of this length must have and compares all of it; another rate
    // or an extra chunk gives none.
    if (bytes.size() < kHeaderSize || !bytes.starts_with(WavHeader(bytes.size() - kHeaderSize))) return std::nullopt;
    bytes.remove_prefix(kHeaderSize);
    BakedSound sound{std::vector<std::int16_t>(bytes.size() / sizeof(std::int16_t))};
    bytes.copy(reinterpret_cast<char*>(sound.samples.data()), sound.samples.size() * sizeof(std::int16_t));
    return sound;
}

// 0 dB gives 1, and 20 dB gives 10.
float DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20); }

}  // namespace tarnex
