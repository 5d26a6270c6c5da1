/*
 * Builds curves and gradients from keys or JSON and evaluates them at a time. The constructors
 * sort the keys, and both Evaluate methods depend on that order for their binary search. Linear
 * sets the slopes between neighbours, Smooth reworks those slopes, and FromJson replaces them
 * where a key names its own.
 */
#include "base/curve.h"

#include <algorithm>

#include "base/json.h"

namespace tarnex {
namespace {

std::vector<Vec2> ReadPoints(const Json& json) {
    std::vector<Vec2> points;
    for (const Json& key : json.Items()) {
        Check(key.IsArray() && key.Size() >= 2 && key.Size() <= 4, "a curve's key is [time, value]");
        points.emplace_back(key[0].AsFloat(), key[1].AsFloat());
        // FromJson later matches keys to JSON items by index, so sorting must not move any. Equal
        // times pass and make a jump.
        Check(points.size() < 2 || points.end()[-2].x <= points.back().x, "a curve's keys must be in order of time");
    }
    return points;
}

}  // namespace

// Stable, so keys at the same time keep their given order: the first ends the stretch before, the
// last begins the one after.
Curve::Curve(std::vector<Key> unsorted) : keys(std::move(unsorted)) { std::ranges::stable_sort(keys, {}, &Key::time); }

Curve Curve::Constant(float value) { return Linear({{0, value}}); }

Curve Curve::Linear(const std::vector<Vec2>& points) {
    std::vector<Key> keys;
    for (Vec2 point : points) keys.push_back({point.x, point.y});
    Curve curve(std::move(keys));
    for (std::size_t i = 1; i < curve.keys.size(); ++i) {
        Key &from = curve.keys[i - 1], &to = curve.keys[i];
        // The first key's `inSlope` and the last one's `outSlope` are never set and stay 0.
        from.outSlope = to.inSlope = DivideOrZero(to.value - from.value, to.time - from.time);
    }
    return curve;
}

Curve Curve::Smooth(const std::vector<Vec2>& points) {
    Curve curve = Linear(points);
    for (Key& key : curve.keys) {
        // The harmonic mean of the neighbouring slopes is gentle enough never to overshoot.
        const float product = key.inSlope * key.outSlope;
        // Slopes 1 and 3 give 2 * 3 / 4 = 1.5. Opposite signs, or the 0 at either end, give a flat
        // key.
        key.inSlope = key.outSlope = product > 0 ? 2 * product / (key.inSlope + key.outSlope) : 0;
    }
    return curve;
}

Curve Curve::FromJson(const Json& json) {
    if (json.IsNumber()) return Constant(json.AsFloat());
    if (json.IsObject()) return Smooth(ReadPoints(json.At("smooth")));
    Curve curve = Linear(ReadPoints(json));
    for (int i = 0; i < std::ssize(curve.keys); ++i) {
        if (json[i].Size() == 2) continue;
        curve.keys[i].inSlope = json[i][2].AsFloat();
        // The last item is the third of three, giving both sides one slope, or the fourth of four.
        curve.keys[i].outSlope = json[i].Items().back().AsFloat();
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // The first key later than `time`. Of several keys at exactly `time`, the last one therefore
    // counts, and `span` below is never 0.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const Key &from = next[-1], &to = *next;
    // An infinite slope times the 0 at the start of the stretch would give NaN.
    if (std::isinf(from.outSlope) || std::isinf(to.inSlope)) return from.value;
    const float span = to.time - from.time, t = (time - from.time) / span;
    // A cubic through both values, plus a term for the slopes that vanishes at both keys. From 0
    // to 10 over 2 seconds with slopes 5, t = 0.25 gives 1.5625 + 0.9375 = 2.5, right on the
    // straight line.
    return SmoothStep(from.value, to.value, t) + span * t * (1 - t) * (from.outSlope * (1 - t) - to.inSlope * t);
}

Gradient::Gradient(std::vector<Key> unsorted) : keys(std::move(unsorted)) {
    std::ranges::stable_sort(keys, {}, &Key::time);
}

Gradient Gradient::FromJson(const Json& json) {
    if (json.IsString()) return {ColorFromJson(json), ColorFromJson(json)};
    std::vector<Key> keys;
    for (const Json& key : json.Items()) {
        // Two items mean a time and a colour; a colour written as an array has three or four.
        if (key.Size() == 2) {
            keys.push_back({key[0].AsFloat(), ColorFromJson(key[1])});
        } else {
            // `keys.size()` is still this colour's own index, so three colours land at 0, 0.5 and
            // 1.
            keys.push_back({DivideOrZero(keys.size(), json.Size() - 1), ColorFromJson(key)});
        }
    }
    return Gradient(std::move(keys));
}

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return keys.front().color;
    if (next == keys.end()) return keys.back().color;
    return Lerp(next[-1].color, next->color, InverseLerp(next[-1].time, next->time, time));
}

Color ColorFromJson(const Json& json) {
    if (json.IsArray() && (json.Size() == 3 || json.Size() == 4)) {
        return {json[0].AsFloat(), json[1].AsFloat(), json[2].AsFloat(), json.Size() == 4 ? json[3].AsFloat() : 1};
    }
    // Anything but a string becomes nullopt without being read as one, and joins malformed colours
    // in the error below.
    if (const auto color = json.IsString() ? Color::FromHex(json.AsString()) : std::nullopt) return *color;
    throw JsonError("expected a colour such as \"#ff8800\" but found " + json.Dump());
}

}  // namespace tarnex
