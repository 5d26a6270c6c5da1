#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/scene/object.h"

namespace tarnex {

/// Names one posting of an event. Never 0, except for an unknown event.
using PlayingId = std::uint32_t;

/// Plays the events of the sound bank; see docs/sound.md. For the main thread, apart from Mix.
class SoundEngine {
public:
    /// A bus at or below this level is silent.
    static constexpr float kSilentLevel = -80;

    /// `onEnd` runs in a later frame, when all that the event started has ended or was stopped. An unknown event
    /// warns once and starts nothing. The object may be none.
    static PlayingId Post(std::string_view event, const Ref<Object>& object, Callback<> onEnd = {});
    [[nodiscard]] static bool HasEvent(std::string_view event);
    [[nodiscard]] static bool IsPlaying(PlayingId id);
    /// Whether anything that this event started still plays and was not told to stop.
    [[nodiscard]] static bool IsPlaying(std::string_view event);
    /// With the name of every event, as it is posted.
    [[nodiscard]] static Signal<std::string_view>& OnPosted();

    static void Stop(const Ref<Object>& object);
    static void StopAll();
    static void SetSwitch(std::string_view group, std::string_view value, const Ref<Object>& object);

    /// Sounds go on, unheard, until Wake.
    static void Suspend();
    static void Wake();

    /// In decibels; 0 at first. It is independent of the bus being muted by an event.
    static void SetLevel(std::string_view bus, float level);
    [[nodiscard]] static float Level(std::string_view bus);
    [[nodiscard]] static bool IsMuted(std::string_view bus);

    /// For the device. While there is none, sounds advance with the frames.
    static void SetHasDevice(bool present);
    /// For the device, on any thread: the next samples at BakedSound::kRate, left and right in turn.
    static void Mix(std::span<float> output);
};

}  // namespace tarnex
