/*
 * Sums voices into stereo frames, with ramps smoothing gain, fades and layer weights. Callers only
 * set targets, through Edit; the ramps move as Mix or Skip advances each voice, and one mutex
 * guards the list throughout. For each output frame, a voice adds its sample at the current
 * position and then steps on. An ended voice stays in the list, silent, until a later Play erases
 * it or Clear empties the list.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tarnex {
namespace {

constexpr float kShortestGlide = 0.02f;
constexpr float kCrossFadeSeconds = 1.5f;

/// Leaves quiet samples alone and bends loud ones under full scale, so that a pile-up of explosions doesn't crackle.
float SoftClip(float sample) {
    // A sample of 1.0 has excess 0.3, so it becomes 0.7 + 0.3 * tanh(1), about 0.93. The curve
    // leaves the knee with slope 1, so there is no kink.
    constexpr float kKnee = 0.7f;
    const float excess = std::abs(sample) - kKnee;
    return excess <= 0 ? sample : std::copysign(kKnee + (1 - kKnee) * std::tanh(excess / (1 - kKnee)), sample);
}

}  // namespace

// The step comes from the distance left, so a glide takes the full time from wherever the value is
// now. The lower bound also keeps the divisor above zero when `seconds` is 0.
void VoiceMixer::Ramp::GlideTo(float to, float seconds) {
    target = to;
    perFrame = std::abs(target - value) / (std::max(seconds, kShortestGlide) * BakedSound::kRate);
}

void VoiceMixer::Ramp::Advance(float frames) {
    if (value != target) value = MoveTowards(value, target, perFrame * frames);
}

// Testing the target too keeps a voice alive that is at 0 because it has just begun to fade in.
// With no loaded layer, `frames` is 0 and the voice has ended from the start.
bool VoiceMixer::Voice::HasEnded() const {
    return position >= static_cast<double>(frames) || (fade.target == 0 && fade.value == 0);
}

// Speed moves only the position, so fades last equally long at any pitch. Skip may pass several
// laps at once, hence fmod: 250 in a loop of 100 becomes 50. Call it only before HasEnded, as fmod
// by 0 frames gives NaN.
void VoiceMixer::Voice::Advance(double outputFrames) {
    const auto count = static_cast<float>(outputFrames);
    position += outputFrames * speed;
    if (loop && position >= static_cast<double>(frames)) position = std::fmod(position, frames);
    gain.Advance(count);
    fade.Advance(count);
    for (Layer& layer : layers) layer.weight.Advance(count);
}

void VoiceMixer::Voice::AddFrame(float* output) const {
    const auto frame = static_cast<std::size_t>(position);
    const auto between = static_cast<float>(position - static_cast<double>(frame));
    for (const Layer& layer : layers) {
        if (layer.weight.value == 0 || !layer.sound || frame >= layer.sound->Frames()) continue;
        // The last frame blends into the first in a loop, and otherwise into itself, so nothing is
        // read past the end.
        const std::size_t next = frame + 1 < layer.sound->Frames() ? frame + 1 : loop ? 0 : frame;
        const float scale = gain.value * fade.value * layer.weight.value / INT16_MAX;
        const std::int16_t* samples = layer.sound->samples.data();
        for (int side = 0; side < BakedSound::kChannels; ++side) {
            output[side] += scale * LerpUnclamped(samples[frame * BakedSound::kChannels + side],
                                                  samples[next * BakedSound::kChannels + side], between);
        }
    }
}

// Does nothing for an id that is gone. `change` runs under the lock, so it must not call the mixer
// again.
template <class Change>
void VoiceMixer::Edit(VoiceId id, Change change) {
    const std::scoped_lock lock(mutex);
    if (const auto found = std::ranges::find(voices, id, &Voice::id); found != voices.end()) change(*found);
}

VoiceMixer::VoiceId VoiceMixer::Play(const Start& start) {
    Voice voice{.gain = {start.gain, start.gain}, .speed = start.speed, .loop = start.loop};
    for (const auto& sound : start.layers) {
        const float weight = voice.layers.size() == start.heardLayer ? 1 : 0;
        voice.layers.push_back({sound, {weight, weight}});
        if (sound) voice.frames = std::max(voice.frames, sound->Frames());
    }
    if (start.fadeSeconds > 0) {
        voice.fade.value = 0;
        voice.fade.GlideTo(1, start.fadeSeconds);
    }
    const std::scoped_lock lock(mutex);
    // Here rather than in Mix, which must not free memory.
    std::erase_if(voices, [](const Voice& old) { return old.HasEnded(); });
    voice.id = ++lastId;
    return voices.emplace_back(std::move(voice)).id;
}

void VoiceMixer::Stop(VoiceId id, float fadeSeconds) {
    Edit(id, [&](Voice& voice) { voice.fade.GlideTo(0, fadeSeconds); });
}

void VoiceMixer::SetGain(VoiceId id, float gain) {
    Edit(id, [&](Voice& voice) { voice.gain.GlideTo(gain, 0); });
}

void VoiceMixer::CrossFade(VoiceId id, std::size_t toLayer) {
    Edit(id, [&](Voice& voice) {
        for (std::size_t i = 0; i < voice.layers.size(); ++i) {
            voice.layers[i].weight.GlideTo(i == toLayer ? 1 : 0, kCrossFadeSeconds);
        }
    });
}

bool VoiceMixer::IsPlaying(VoiceId id) {
    bool playing = false;
    Edit(id, [&](const Voice& voice) { playing = !voice.HasEnded(); });
    return playing;
}

void VoiceMixer::Clear() {
    const std::scoped_lock lock(mutex);
    voices.clear();
}

void VoiceMixer::Mix(std::span<float> output) {
    std::ranges::fill(output, 0.0f);
    const std::scoped_lock lock(mutex);
    for (Voice& voice : voices) {
        for (std::size_t i = 0; i + 1 < output.size() && !voice.HasEnded(); i += BakedSound::kChannels) {
            voice.AddFrame(&output[i]);
            voice.Advance(1);
        }
    }
    for (float& sample : output) sample = SoftClip(sample);
}

void VoiceMixer::Skip(double seconds) {
    const std::scoped_lock lock(mutex);
    for (Voice& voice : voices) {
        if (!voice.HasEnded()) voice.Advance(seconds * BakedSound::kRate);
    }
}

}  // namespace tarnex
