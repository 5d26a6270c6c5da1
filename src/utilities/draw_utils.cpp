/*
 * Builds each shape from DebugDraw lines around a centre point.
 */
#include "utilities/draw_utils.h"

#include "engine/graphics/debug_draw.h"

namespace tarnex {

void DrawUtils::DrawBox(Vec2 position, Vec2 size, Color color, float time) {
    // Offsets in units of size, in ring order, so % 4 joins the last corner to the first. A size
    // of (4, 2) puts the first corner at (-2, -1) from the centre.
    constexpr Vec2 kCorners[] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        DebugDraw::Line(position + kCorners[i] * size, position + kCorners[(i + 1) % 4] * size, color, time);
    }
}

void DrawUtils::DrawX(Vec2 position, float r, Color color, float time) {
    DebugDraw::Line(position + Vec2(-r, -r), position + Vec2(r, r), color, time);
    DebugDraw::Line(position + Vec2(-r, r), position + Vec2(r, -r), color, time);
}

void DrawUtils::DrawCircle(Vec2 position, float r, Color color, float time) {
    constexpr int kDegreesPerSegment = 5;
    if (!DebugDraw::Enabled()) return;
    Vec2 previous = position + Vec2(r, 0);
    // 360 is included so that the last segment closes the ring.
    for (int degrees = 0; degrees <= 360; degrees += kDegreesPerSegment) {
        const Vec2 point = position + Vec2::FromAngle(static_cast<float>(degrees)) * r;
        DebugDraw::Line(std::exchange(previous, point), point, color, time);
    }
}

}  // namespace tarnex
