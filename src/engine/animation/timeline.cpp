/*
 * Reads a value over time from JSON and samples it. Each key has a time, a value of up to four
 * numbers or a text, and the easing that leads up to it. There is always at least one key, in
 * order of time, and lookups rely on both.
 */
#include "engine/animation/timeline.h"

#include "base/strings.h"

namespace tarnex {
namespace {

Ease ReadEase(const Json& name) {
    for (const EnumInfo::Member& member : DescribeEnum(Ease{}).members) {
        if (EqualsIgnoreCase(member.name, name.AsString())) return static_cast<Ease>(member.value);
    }
    Fail("there is no easing " + name.Dump());
}

// `width` counts the numbers given and stays 0 for a text that isn't a colour.
Timeline::Key ReadKey(float time, const Json& value, Ease ease) {
    Timeline::Key key{.time = time, .ease = ease};
    if (value.IsString()) {
        key.text = value.AsString();
        if (const auto color = key.text.starts_with('#') ? Color::FromHex(key.text) : std::nullopt) {
            key.value = {color->r, color->g, color->b, color->a};
            key.width = 4;
        }
    } else if (value.IsArray()) {
        Check(!value.Empty() && value.Size() <= 4, "a vector has one to four numbers");
        for (const Json& number : value.Items()) key.value[key.width++] = number.AsFloat();
    } else {
        const float number = value.IsBool() ? static_cast<float>(value.AsBool()) : value.AsFloat();
        // Spread over all four, so one number can serve as a scale for both axes.
        key.value = {number, number, number, number};
        key.width = 1;
        if (value.IsBool()) key.ease = Ease::Step;
    }
    return key;
}

}  // namespace

Timeline::Timeline(const Json& json, Ease defaultEase) {
    // Only an array of arrays is a list of keys; [1, 2] is a constant vector.
    if (!json.IsArray() || json.Empty() || !json[0].IsArray()) {
        keys.push_back(ReadKey(0, json, defaultEase));
        return;
    }
    for (const Json& key : json.Items()) {
        Check(key.Size() == 2 || key.Size() == 3, "a key is [time, value] or [time, value, easing]");
        const float time = key[0].AsFloat();
        // Equal times are allowed and make a jump, as `KeyAt` takes the last of them.
        Check(time >= (keys.empty() ? 0 : EndTime()), "keys must be in order of time, from 0");
        keys.push_back(ReadKey(time, key[1], key.Size() == 3 ? ReadEase(key[2]) : defaultEase));
    }
}

Ease Timeline::DefaultEase(const Json& animation) {
    return animation.Has("ease") ? ReadEase(animation["ease"]) : Ease::InOutSine;
}

Vec4 Timeline::Sample(float time) const {
    const int index = KeyAt(time);
    if (index < 0) return keys.front().value;
    if (index + 1 == std::ssize(keys)) return keys.back().value;
    const Key &from = keys[index], &to = keys[index + 1];
    // Unclamped, so an easing that overshoots may pass the key's value.
    return LerpUnclamped(from.value, to.value, Easing{to.ease}.Evaluate(time - from.time, to.time - from.time));
}

// With keys at 0, 1 and 2, time 1 gives 1, and a time before the first key gives -1.
int Timeline::KeyAt(float time) const {
    return static_cast<int>(std::ranges::upper_bound(keys, time, {}, &Key::time) - keys.begin()) - 1;
}

// Looping over a length of 2, 5 becomes 1 and 4 becomes 0; without looping both stay at 2.
float CycleTime(double elapsed, float length, bool loop) {
    return static_cast<float>(loop && length > 0 ? std::fmod(elapsed, length) : std::min<double>(elapsed, length));
}

}  // namespace tarnex
