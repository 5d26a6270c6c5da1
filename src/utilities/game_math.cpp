/*
 * Plane geometry, launch speeds, rounding to multiples, and small helpers for rotations, colours
 * and field types. ClosestIntersection builds on FindLineCircleIntersections and picks between its
 * two results; the rest are independent calculations that keep no state.
 */
#include "utilities/game_math.h"

#include "engine/scene/type.h"

namespace tarnex {

int GameMath::FindLineCircleIntersections(Vec2 centre, float radius, Vec2 point1, Vec2 point2, Vec2& intersection1,
                                          Vec2& intersection2) {
    constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr double kShortestLineSquared = 1e-7;
    intersection1 = intersection2 = {kNotANumber, kNotANumber};

    // Solves a*t*t + b*t + c = 0 for points point1 + t * direction. t is not limited to 0..1, so
    // the line counts as endless. For radius 5 around the origin and a line from (-10, 0) to (10,
    // 0), t is 0.75 and 0.25, giving (5, 0) and then (-5, 0).
    const Vec2 direction = point2 - point1;
    const Vec2 fromCentre = point1 - centre;
    const float a = direction.LengthSquared();
    const float b = 2 * Dot(fromCentre, direction);
    const float discriminant = b * b - 4 * a * (fromCentre.LengthSquared() - radius * radius);
    // Two points that almost coincide give no direction, and a would be a divisor near zero. The
    // outputs stay NaN.
    if (a <= kShortestLineSquared || discriminant < 0) return 0;

    const double root = std::sqrt(static_cast<double>(discriminant));
    intersection1 = point1 + direction * static_cast<float>((-b + root) / (2 * a));
    if (discriminant == 0) return 1;
    intersection2 = point1 + direction * static_cast<float>((-b - root) / (2 * a));
    return 2;
}

bool GameMath::ClosestIntersection(Vec2 centre, float radius, Vec2 lineStart, Vec2 lineEnd, Vec2& result) {
    Vec2 first, second;
    const int count = FindLineCircleIntersections(centre, radius, lineStart, lineEnd, first, second);
    if (count == 0) {
        result = {};
        return false;
    }
    // The count must be tested first: with one hit, second is NaN, the comparison would be false
    // and the NaN would be returned.
    result = count == 1 || Distance(first, lineStart) < Distance(second, lineStart) ? first : second;
    return true;
}

double GameMath::Distance(Vec2 p1, Vec2 p2) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vec2 GameMath::GetClosestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p, float& distanceAlongLine) {
    distanceAlongLine = GetDistanceOfClosestPointOnLineSegment(a, b, p);
    // The value is divided by the squared length, so it is not a plain distance: 8 on a segment of
    // length 4 gives 8 / 16 = 0.5, the midpoint.
    const float t = DivideOrZero(distanceAlongLine, (b - a).LengthSquared());
    return t > 1 ? b : Lerp(a, b, t);
}

Vec2 GameMath::CalculateTrajectoryFromAngle(Vec2 me, Vec2 target, float gravity, float angle) {
    const bool up = gravity > 0;
    const float distance = std::abs(target.x - me.x);
    const float height = up ? me.y - target.y : target.y - me.y;
    // The angle is in radians, and its slope must exceed height / distance, or the last root below
    // has no real value. With gravity -10, a target 10 to the right at equal height and a slope of
    // 1, speed is 10.
    const float slope = std::tan(angle);
    const float speed = std::sqrt(std::abs(gravity)) * std::sqrt(distance) * std::sqrt(1 + slope * slope) /
                        std::sqrt(2 * slope - 2 * height / distance);
    return AngleToVector(angle) * speed * Vec2(target.x < me.x ? -1 : 1, up ? -1 : 1);
}

int ZBMath::RoundUpToMultiple(int toRound, int multiple) {
    const int below = RoundDownToMultiple(toRound, multiple);
    return below == toRound ? below : below + multiple;
}

int ZBMath::RoundDownToMultiple(int toRound, int multiple) {
    Check(multiple > 0, "The multiple must be positive.");
    // % takes the sign of toRound: -7 % 5 is -2, shifted to 3, so the result is -10 and not -5.
    const int remainder = toRound % multiple;
    return toRound - (remainder < 0 ? remainder + multiple : remainder);
}

Quat GetRotationTo(Vec3 from, Vec3 to, float offset) {
    return Quat::AngleAxis(std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg + offset, Vec3::Forward());
}

// Only the angle of direction is used; its length does not carry over.
Vec2 Rotate(Vec2 direction, float degrees) {
    return GameMath::AngleToVector(degrees * kDegToRad + std::atan2(direction.y, direction.x));
}

// The mean over four channels, alpha included: opaque black against opaque white gives 3 / 4 =
// 0.75.
float Difference01(Color x, Color y) {
    const Color d = x - y;
    return (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) + std::abs(d.a)) / 4;
}

// Matches these exact types only; bool and unsigned int, for example, give false.
bool IsIntegerType(const FieldInfo& field) {
    const std::type_info& id = field.GetValueType().id;
    return id == typeid(std::int64_t) || id == typeid(int) || id == typeid(std::int16_t) || id == typeid(std::uint8_t);
}

bool IsFloatingPointType(const FieldInfo& field) {
    return field.GetValueType().id == typeid(float) || field.GetValueType().id == typeid(double);
}

}  // namespace tarnex
