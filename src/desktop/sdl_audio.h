#pragma once

#include <cstdint>

namespace tarnex {

/// Makes the sound engine heard for as long as it lives. Without an audio device it logs one line and does nothing.
class SdlAudioOutput {
public:
    SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput();

    [[nodiscard]] bool IsOpen() const { return device != 0; }

private:
    bool initialised = false;
    std::uint32_t device = 0;
};

}  // namespace tarnex
