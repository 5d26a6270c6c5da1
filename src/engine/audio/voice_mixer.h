#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "base/baked_sound.h"

namespace tarnex {

/// Adds up the sounds that are playing. It is the one thing that the audio device's thread touches.
class VoiceMixer {
public:
    using VoiceId = std::uint64_t;

    struct Start {
        /// Alternatives that run in step, of which one is heard. A missing one is silence.
        std::vector<std::shared_ptr<const BakedSound>> layers;
        std::size_t heardLayer = 0;
        float gain = 1;
        float speed = 1;
        float fadeSeconds = 0;
        bool loop = false;
    };

    VoiceId Play(const Start& start);
    void Stop(VoiceId id, float fadeSeconds);
    void SetGain(VoiceId id, float gain);
    void CrossFade(VoiceId id, std::size_t toLayer);
    [[nodiscard]] bool IsPlaying(VoiceId id);
    void Clear();

    /// Fills `output` with the next samples, left and right in turn, within -1..1. It allocates nothing.
    void Mix(std::span<float> output);
    /// Lets time pass without a listener.
    void Skip(double seconds);

private:
    /// A gain that glides, since a jump would click.
    struct Ramp {
        float value = 1, target = 1, perFrame = 1;

        void GlideTo(float to, float seconds);
        void Advance(float frames);
    };

    struct Layer {
        std::shared_ptr<const BakedSound> sound;
        Ramp weight;
    };

    struct Voice {
        VoiceId id = 0;
        std::vector<Layer> layers;
        Ramp gain, fade;
        double position = 0, speed = 1;
        std::size_t frames = 0;
        bool loop = false;

        [[nodiscard]] bool HasEnded() const;
        void Advance(double outputFrames);
        void AddFrame(float* output) const;
    };

    template <class Change>
    void Edit(VoiceId id, Change change);

    std::mutex mutex;
    std::vector<Voice> voices;
    VoiceId lastId = 0;
};

}  // namespace tarnex
