#pragma once

#include <string_view>

#include "base/math.h"

namespace tarnex {

class Camera;
class DrawList;

/// Lines and labels over the main camera's picture, for developers. While it is off, a call is one test of a flag.
/// Each stays for `seconds` of game time, and for one frame at least.
class DebugDraw {
public:
    /// Lays `text` out around `centre`, in letters that are `height` world units high.
    using LabelPainter = void (*)(DrawList& list, const Camera& camera, std::string_view text, Vec2 centre,
                                  float height, Color color);

    static bool Enabled() { return enabled; }
    static void SetEnabled(bool on);

    static void Line(Vec2 from, Vec2 to, Color color = Color::White(), float seconds = 0) {
        if (enabled) Add(from, to, {}, color, seconds);
    }
    static void Label(Vec2 centre, std::string_view text, Color color = Color::White(), float seconds = 0) {
        if (enabled) Add(centre, centre, text, color, seconds);
    }

    /// For the text module, which is above this one.
    static void SetLabelPainter(LabelPainter painter);
    /// For the drawing phase.
    static void Draw(DrawList& list, const Camera& camera);
    static void Expire();

private:
    static void Add(Vec2 from, Vec2 to, std::string_view text, Color color, float seconds);

    static inline bool enabled = false;
};

}  // namespace tarnex
