#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/animation/easing.h"

namespace tarnex {

/// The keys of one property in a skeleton's animation or an animator's clip.
class Timeline {
public:
    struct Key {
        float time = 0;
        /// A single number fills all four places.
        Vec4 value;
        /// How many numbers were given: 4 for a colour, 0 for any other text.
        int width = 0;
        std::string text;
        /// Shapes the way into this key.
        Ease ease = Ease::Linear;
    };

    /// `[[time, value], [time, value, easing], ...]`, or one value that holds throughout. Throws when malformed.
    Timeline(const Json& json, Ease defaultEase);

    /// The "ease" of an animation or a clip.
    [[nodiscard]] static Ease DefaultEase(const Json& animation);

    [[nodiscard]] Vec4 Sample(float time) const;
    /// The last key at or before `time`, or -1.
    [[nodiscard]] int KeyAt(float time) const;
    [[nodiscard]] const std::vector<Key>& Keys() const { return keys; }
    [[nodiscard]] float EndTime() const { return keys.back().time; }

private:
    std::vector<Key> keys;
};

/// Where in its cycle something of this length is after playing for `elapsed` seconds.
[[nodiscard]] float CycleTime(double elapsed, float length, bool loop);

/// Calls `reach(mark)` in order for each mark that playing passes from `from` (excluded, unless `fresh`) to `to`, for
/// as long as it returns true. Marks have a `time` and are sorted by it. A leap skips all but its last two cycles.
template <class Marks, class Reach>
void PassMarks(const Marks& marks, float length, bool loop, double from, double to, bool fresh, Reach reach) {
    const bool cycles = loop && length > 0;
    const double last = cycles ? std::floor(to / length) : 0;
    for (double cycle = cycles ? std::max(std::floor(from / length), last - 1) : 0; cycle <= last; ++cycle) {
        for (const auto& mark : marks) {
            const double time = cycle * length + mark.time;
            if ((time > from || (fresh && time == from)) && time <= to && !reach(mark)) return;
        }
    }
}

/// Runs `read`, and puts `place` in front of the text of whatever it throws.
template <class Read>
void ReadingAt(std::string_view place, Read read) {
    try {
        read();
    } catch (const Failure& failure) {
        Fail(std::string(place) + ": " + failure.what());
    }
}

}  // namespace tarnex
