#pragma once

#include "base/math.h"

namespace tarnex {

/// Shapes of debug lines that stay for `time` seconds. They cost next to nothing while DebugDraw is off.
class DrawUtils {
public:
    static void DrawBox(Vec2 position, Vec2 size, Color color, float time);
    static void DrawX(Vec2 position, float r, Color color, float time);
    static void DrawCircle(Vec2 position, float r, Color color, float time);

    static void DrawBox(Vec2 position, Vec2 size, float time) { DrawBox(position, size, Color::White(), time); }
    static void DrawX(Vec2 position, float r, float time) { DrawX(position, r, Color::White(), time); }
    static void DrawCircle(Vec2 position, float r, float time) { DrawCircle(position, r, Color::White(), time); }
};

}  // namespace tarnex
