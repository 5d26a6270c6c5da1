#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

/// Sound in the one form that the baker writes and the engine plays: 16-bit stereo at 44.1 kHz.
struct BakedSound {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    /// Left and right in turn.
    std::vector<std::int16_t> samples;

    [[nodiscard]] std::size_t Frames() const { return samples.size() / kChannels; }
    [[nodiscard]] std::string ToWav() const;
    /// Reads only what ToWav writes.
    [[nodiscard]] static std::optional<BakedSound> FromWav(std::string_view bytes);
};

[[nodiscard]] float DecibelsToGain(float decibels);

}  // namespace tarnex
