#pragma once

#include "base/math.h"

namespace tarnex {

struct FieldInfo;

class GameMath {
public:
    /// Of the unbounded line through the two points: how many there are. An unused output is not a number.
    static int FindLineCircleIntersections(Vec2 centre, float radius, Vec2 point1, Vec2 point2, Vec2& intersection1,
                                           Vec2& intersection2);
    /// The one nearer `lineStart`.
    static bool ClosestIntersection(Vec2 centre, float radius, Vec2 lineStart, Vec2 lineEnd, Vec2& result);
    [[nodiscard]] static double Distance(Vec2 p1, Vec2 p2);
    [[nodiscard]] static Vec2 AngleToVector(float radians) { return {std::cos(radians), std::sin(radians)}; }
    /// How far along the segment `p` lies, times the segment's length.
    [[nodiscard]] static float GetDistanceOfClosestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p) {
        return Dot(p - a, b - a);
    }
    static Vec2 GetClosestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p, float& distanceAlongLine);
    [[nodiscard]] static float NegativeSqrt(float value) { return Sign(value) * std::sqrt(std::abs(value)); }
    /// The launch velocity that hits `target` at `angle` radians. It isn't finite when none does.
    [[nodiscard]] static Vec2 CalculateTrajectoryFromAngle(Vec2 me, Vec2 target, float gravity, float angle);
};

class ZBMath {
public:
    /// Adds a half and cuts toward zero, so -1.4 gives 0.
    [[nodiscard]] static int Round(float x) { return TruncateToInt(x + 0.5f); }
    [[nodiscard]] static int RoundUpToMultiple(int toRound, int multiple);
    [[nodiscard]] static int RoundDownToMultiple(int toRound, int multiple);
};

/// About z, so that the local x axis points from `from` to `to`, plus `offset` degrees.
[[nodiscard]] Quat GetRotationTo(Vec3 from, Vec3 to, float offset = 0);

/// The unit vector at `direction`'s angle plus `degrees`. `Vec2::Rotated` keeps the length.
[[nodiscard]] Vec2 Rotate(Vec2 direction, float degrees);

[[nodiscard]] constexpr Vec2 GetXY(Vec4 v) { return {v.x, v.y}; }
[[nodiscard]] constexpr Vec2 GetZW(Vec4 v) { return {v.z, v.w}; }
[[nodiscard]] constexpr Vec4 SetXY(Vec4 v, Vec2 xy) { return {xy.x, xy.y, v.z, v.w}; }
[[nodiscard]] constexpr Vec4 SetZW(Vec4 v, Vec2 zw) { return {v.x, v.y, zw.x, zw.y}; }

// A copy of a Vec2 or Vec3 with one component changed. To replace one, there are `WithX` and its relatives.
[[nodiscard]] constexpr auto MultX(auto v, float factor) { return v.WithX(v.x * factor); }
[[nodiscard]] constexpr auto MultY(auto v, float factor) { return v.WithY(v.y * factor); }
[[nodiscard]] constexpr Vec3 MultZ(Vec3 v, float factor) { return v.WithZ(v.z * factor); }
[[nodiscard]] constexpr auto AddX(auto v, float amount) { return v.WithX(v.x + amount); }
[[nodiscard]] constexpr auto AddY(auto v, float amount) { return v.WithY(v.y + amount); }
[[nodiscard]] constexpr Vec3 AddZ(Vec3 v, float amount) { return v.WithZ(v.z + amount); }

/// 0 for equal colours, 1 for opposite extremes.
[[nodiscard]] float Difference01(Color x, Color y);
[[nodiscard]] constexpr Color SetR(Color c, float r) { return {r, c.g, c.b, c.a}; }
[[nodiscard]] constexpr Color SetG(Color c, float g) { return {c.r, g, c.b, c.a}; }
[[nodiscard]] constexpr Color SetB(Color c, float b) { return {c.r, c.g, b, c.a}; }
[[nodiscard]] constexpr Color SetA(Color c, float a) { return c.WithAlpha(a); }

[[nodiscard]] bool IsIntegerType(const FieldInfo& field);
[[nodiscard]] bool IsFloatingPointType(const FieldInfo& field);
[[nodiscard]] inline bool IsNumericType(const FieldInfo& field) {
    return IsIntegerType(field) || IsFloatingPointType(field);
}

}  // namespace tarnex
