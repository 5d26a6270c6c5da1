/*
 * Implements single-precision maths on scalars, vectors, rotations, colours, boxes and affine
 * matrices, with no shared state. Several Vec2 functions widen to Vec3 and drop z again, so both
 * sizes follow one algorithm. Rotations built from directions take their angle from AngleBetween
 * and their axis from TurningAxis, and meet in Quat::AngleAxis; quaternion interpolation ends in
 * Blend, which restores unit length. Degenerate input is mostly absorbed by Normalized and
 * DivideOrZero, which answer zero or the identity, and callers test for that result.
 */
#include "base/math.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tarnex {
namespace {

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The weights need not add up to one, because the sum is normalized. SlerpUnclamped relies on this
// to leave out a division.
Quat Blend(Quat a, float weightA, Quat b, float weightB) {
    return Quat(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                a.w * weightA + b.w * weightB)
        .Normalized();
}

/// The axis about which `from` turns to `to`; for parallel vectors, the perpendicular nearest to z.
Vec3 TurningAxis(Vec3 from, Vec3 to) {
    from = from.Normalized();
    // Normalized gives zero for parallel, opposite or zero input, which the next line takes as
    // having no unique axis.
    const Vec3 axis = Cross(from, to.Normalized()).Normalized();
    if (axis != Vec3::Zero()) return axis;
    // Removes from z its part along `from`, leaving a perpendicular. For (1, 0, 0) this is z
    // itself; when `from` lies along z nothing remains and y is used.
    const Vec3 nearZ = (Vec3::Forward() - from * from.z).Normalized();
    return nearZ != Vec3::Zero() ? nearZ : Vec3::Up();
}

float PositiveDegrees(double radians) {
    const auto degrees = static_cast<float>(radians * (180 / 3.14159265358979323846));
    // Rounding noise just below zero would otherwise read as 360.
    return degrees < -1e-4f ? degrees + 360 : std::max(0.0f, degrees);
}

// Clamping first keeps the result in 0..255, so ToRgba32 can shift it without spilling into a
// neighbouring channel. A channel of 0.5 gives 127.5, which rounds to the even 128.
std::uint32_t ToByte(float channel) { return RoundToInt(Clamp01(channel) * 255); }

// Hashes the cell corner and uses the top two bits to pick one of four diagonal gradients, (±1,
// ±1). The result is that gradient's dot product with the offset (x, y) from the corner. Unsigned
// arithmetic makes the overflow in the multiplications wrap in a defined way.
float NoiseGradient(std::uint32_t cellX, std::uint32_t cellY, float x, float y) {
    std::uint32_t hash = cellX * 0x9E3779B1u ^ cellY * 0x85EBCA77u;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash = (hash ^ hash >> 12) * 0x297A2D39u;
    return (hash >> 31 ? x : -x) + (hash >> 30 & 1 ? y : -y);
}

std::string Tuple(std::initializer_list<float> values) {
    std::string text = "(";
    for (float value : values) {
        char digits[32];
        if (text.size() > 1) text += ", ";
        // Without a format, to_chars writes the shortest digits that read back as the same float,
        // whatever the locale. It adds no terminator, so the end comes from `ptr`.
        text.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
    }
    return text + ")";
}

}  // namespace

float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    // The curve has zero slope at both ends. For a = 0, b = 10 and t = 0.25, the weight is 0.0625
    // * 2.5 = 0.15625, giving 1.5625.
    return LerpUnclamped(a, b, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself once it is in reach, so repeated calls arrive exactly. A negative
    // maxDelta moves away: from 0 towards 10 by -2 gives -2.
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vec2 speed(velocity, 0);
    const Vec2 result = SmoothDamp(Vec2(current, 0), Vec2(target, 0), speed, smoothTime, deltaTime, maxSpeed);
    velocity = speed.x;
    return result.x;
}

// The equality test covers two zeros and equal infinities, for which the relative test fails. The
// tolerance scales with the operands, so nothing but zero is approximately zero.
bool Approximately(float a, float b) { return a == b || std::abs(a - b) < 1e-6f * std::max(std::abs(a), std::abs(b)); }

float Repeat(float value, float length) {
    // With length 360, -30 has floor -1 and becomes 330. The clamp catches rounding at the edges;
    // a tiny negative value can still come out as `length` itself.
    return length <= 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

// Folds a period of twice the length. With length 3, a value of 4 gives 3 - |4 - 3| = 2, already
// on the way back.
float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340, which
    // becomes -20. Exactly half a turn stays +180.
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Arrival returns `target` as given, even if `current` was whole turns away from it. Until
    // then the result continues from `current` without wrapping.
    return std::abs(delta) <= maxDelta ? target : current + Sign(delta) * maxDelta;
}

float Round(float value) { return std::nearbyint(value); }
int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }
int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }
int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // Casting a double outside int's range is undefined, so it is clamped first; a double holds
    // both limits exactly. NaN needs its own test because it passes through Clamp unchanged.
    return std::isnan(value) ? 0 : static_cast<int>(Clamp(value, Limits::min(), Limits::max()));
}

float PerlinNoise(float x, float y) {
    // Negative cells wrap to large unsigned values, so adding one to reach the next corner is
    // defined everywhere: cell -1 is followed by 0.
    const std::uint32_t cellX = FloorToInt(x), cellY = FloorToInt(y);
    x -= std::floor(x);
    y -= std::floor(y);
    // Flat in slope and curvature at 0 and 1, so neighbouring cells join without a visible seam.
    const auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const auto row = [&](std::uint32_t cell, float offset) {
        return Lerp(NoiseGradient(cellX, cell, x, offset), NoiseGradient(cellX + 1, cell, x - 1, offset), fade(x));
    };
    // Each row blends two corners along x, then the rows blend along y. At whole coordinates only
    // the nearest corner counts, with offset (0, 0), so the sum is 0 and the result 0.5.
    return 0.5f + 0.5f * Lerp(row(cellY, y), row(cellY + 1, y - 1), fade(y));
}

Vec2 Vec2::FromAngle(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }
Vec2 Vec2::Normalized() const { return Vec3(*this).Normalized().XY(); }
float Vec2::Angle() const { return std::atan2(y, x) * kRadToDeg; }

Vec2 Vec2::Rotated(float degrees) const {
    const Vec2 turn = FromAngle(degrees);
    return {x * turn.x - y * turn.y, x * turn.y + y * turn.x};
}

Vec3 Vec3::Normalized() const {
    const float length = Length();
    // Zero signals "no direction" to callers, which compare the result with Vec3::Zero().
    return length > kEpsilon ? *this / length : Zero();
}

// `onto` may have any length, since dividing by its squared length cancels it: (3, 4, 0) onto (2,
// 0, 0) is 6 / 4 times (2, 0, 0), or (3, 0, 0). A zero `onto` gives zero.
Vec3 Project(Vec3 vector, Vec3 onto) { return onto * DivideOrZero(Dot(vector, onto), onto.LengthSquared()); }
Vec2 ClampLength(Vec2 vector, float maxLength) { return ClampLength(Vec3(vector), maxLength).XY(); }

Vec3 ClampLength(Vec3 vector, float maxLength) {
    return vector.Length() > maxLength ? vector.Normalized() * maxLength : vector;
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return MoveTowards(Vec3(current), Vec3(target), maxDistance).XY();
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const float distance = Distance(current, target);
    // The separate zero test matters for a negative maxDistance, which would otherwise reach the
    // division by distance.
    if (distance <= maxDistance || distance == 0) return target;
    return current + (target - current) / distance * maxDistance;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vec3 speed = velocity;
    const Vec3 result = SmoothDamp(Vec3(current), Vec3(target), speed, smoothTime, deltaTime, maxSpeed);
    velocity = speed.XY();
    return result.XY();
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Keeps omega finite for a zero smoothTime, and keeps an infinite maxSpeed from being
    // multiplied by zero below.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2 / smoothTime;
    const float decay = std::exp(-omega * deltaTime);
    // Limits speed by shortening the distance the spring sees. If it is clamped, `current -
    // offset` is a nearer, temporary target instead of the real one.
    const Vec3 offset = ClampLength(current - target, maxSpeed * smoothTime);
    const Vec3 push = (velocity + offset * omega) * deltaTime;
    // The exact solution of the spring over deltaTime, not an integration step, so large steps
    // stay stable. From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5: omega is 2, decay
    // 0.368, offset and push -10, so the result is 10 - 20 * 0.368 = 2.64 and the new velocity
    // 7.36.
    const Vec3 result = current - offset + (offset + push) * decay;
    // A positive product means the result lies beyond the real target as seen from `current`.
    // Stopping there also clears the velocity, so that the next call does not carry on past it.
    if (Dot(target - current, result - target) > 0) {
        velocity = {};
        return target;
    }
    velocity = (velocity - push * omega) * decay;
    return result;
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    // A vector without direction cannot be turned, so it is interpolated in a straight line.
    if (a.Length() <= kEpsilon || b.Length() <= kEpsilon) return Lerp(a, b, t);
    return RotateTowards(a.Normalized(), b, AngleBetween(a, b) * Clamp01(t)) * Lerp(a.Length(), b.Length(), t);
}

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxDegrees) {
    // Taking the smaller angle stops the turn at the target's direction. A zero vector gives angle
    // 0, hence the identity.
    return Quat::AngleAxis(std::min(maxDegrees, AngleBetween(current, target)), TurningAxis(current, target)) * current;
}

float AngleBetween(Vec3 a, Vec3 b) {
    // Adding zero turns a negative zero, for which atan2 answers 180 degrees, into a positive one.
    return std::atan2(Cross(a, b).Length(), Dot(a, b) + 0.0f) * kRadToDeg;
}

// Sign answers 1 for a zero cross product, so opposite vectors give +180.
float SignedAngle(Vec2 from, Vec2 to) { return AngleBetween(from, to) * Sign(Cross(from, to)); }
bool Approximately(Vec3 a, Vec3 b) { return (a - b).LengthSquared() < kEpsilon * kEpsilon; }

Quat Quat::Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
           AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    axis = axis.Normalized();
    if (degrees == 0 || axis == Vec3::Zero()) return {};
    // Half turns are exact, so that a mirrored view stays flat in its plane.
    const Vec2 half = std::abs(degrees) == 180 ? Vec2(0, Sign(degrees)) : Vec2::FromAngle(degrees / 2);
    // The vector part carries the sine of half the angle and w its cosine: 90 degrees about z is
    // (0, 0, 0.707, 0.707).
    return {axis.x * half.y, axis.y * half.y, axis.z * half.y, half.x};
}

Quat Quat::FromTo(Vec3 from, Vec3 to) { return AngleAxis(AngleBetween(from, to), TurningAxis(from, to)); }

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    forward = forward.Normalized();
    if (forward == Vec3::Zero()) return {};
    const Quat aim = FromTo(Vec3::Forward(), forward);
    // The part of `up` at right angles to `forward`. If they are parallel it is zero, AngleBetween
    // then gives 0, and `aim` is kept without a roll.
    const Vec3 wanted = (up - Project(up, forward)).Normalized();
    const Vec3 current = aim * Vec3::Up();
    // AngleBetween has no sign, so the side on which `wanted` lies, seen along `forward`, decides
    // which way to roll.
    const float roll = AngleBetween(current, wanted) * Sign(Dot(Cross(current, wanted), forward));
    return AngleAxis(roll, forward) * aim;
}

Vec3 Quat::EulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (norm == 0) return {};
    // Dividing by the squared length makes the angles right for quaternions that are not of unit
    // length. The atan2 calls need no division, as both arguments carry the same factor.
    const double sinX = 2 * (qw * qx - qy * qz) / norm;
    if (std::abs(sinX) > 0.999999) {
        // Looking straight up or down, y and z turn about the same axis: give it all to y.
        return {sinX > 0 ? 90.0f : 270.0f,
                PositiveDegrees(std::atan2(2 * (qw * qy - qx * qz), norm - 2 * (qy * qy + qz * qz))), 0};
    }
    // asin covers -90..90, so x comes out in 0..90 or 270..360: a pitch of -30 reads as 330.
    return {PositiveDegrees(std::asin(sinX)),
            PositiveDegrees(std::atan2(2 * (qx * qz + qw * qy), norm - 2 * (qx * qx + qy * qy))),
            PositiveDegrees(std::atan2(2 * (qx * qy + qw * qz), norm - 2 * (qx * qx + qz * qz)))};
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > kEpsilon ? Quat(x / length, y / length, z / length, w / length) : Quat();
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat rotation, Vec3 vector) {
    const Vec3 axis(rotation.x, rotation.y, rotation.z);
    // Rotates with two cross products instead of building a matrix. The rotation must have unit
    // length for the vector to keep its own.
    const Vec3 twice = Cross(axis, vector) * 2;
    return vector + twice * rotation.w + Cross(axis, twice);
}

// A quaternion and its negative are the same rotation, so `b` is negated when the dot product is
// negative, to take the shorter way.
Quat Lerp(Quat a, Quat b, float t) { return Blend(a, 1 - Clamp01(t), b, Clamp01(t) * Sign(Dot(a, b))); }
Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    const float cosine = Dot(a, b);
    // Close to parallel, both sine weights shrink towards zero and Blend could fall back to the
    // identity. Linear weights avoid that and differ little over so small an angle; the test also
    // keeps rounding above 1 away from acos.
    if (std::abs(cosine) > 0.9999f) return Blend(a, 1 - t, b, t * Sign(cosine));
    const float angle = std::acos(std::abs(cosine));
    // The usual division by sin(angle) is missing because Blend normalizes.
    return Blend(a, std::sin((1 - t) * angle), b, std::sin(t * angle) * Sign(cosine));
}

Quat RotateTowards(Quat current, Quat target, float maxDegrees) {
    const float angle = AngleBetween(current, target);
    return angle <= maxDegrees || angle == 0 ? target : SlerpUnclamped(current, target, maxDegrees / angle);
}

float AngleBetween(Quat a, Quat b) {
    const Quat turn = a.Inverse() * b;
    // The absolute w treats a quaternion and its negative alike, keeping the result in 0..180.
    // Only the ratio of the two arguments matters, so the lengths of a and b cancel.
    return 2 * std::atan2(Vec3(turn.x, turn.y, turn.z).Length(), std::abs(turn.w)) * kRadToDeg;
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    const std::size_t width = text.size() > 4 ? 2 : 1;
    // Starting from white leaves alpha at 1 when the text has only three or six digits.
    Color color = White();
    for (int channel = 0; !text.empty(); ++channel, text.remove_prefix(width)) {
        unsigned value = 0;
        const char* end = text.data() + width;
        // from_chars stops at the first character that is not a hex digit, so anything short of
        // `end` rejects the whole text.
        if (std::from_chars(text.data(), end, value, 16).ptr != end) return std::nullopt;
        // One digit spans the full range like two do: "f" is 15 / 15 and "ff" is 255 / 255, both
        // 1.
        color[channel] = value / (width == 2 ? 255.0f : 15.0f);
    }
    return color;
}

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float offset) {
        // Each channel is the same trapezoid over the hue circle, shifted by its offset. At hue 0
        // red has sector 5, where the minimum is -1 and nothing is subtracted, while green (3) and
        // blue (1) lose the full value * saturation.
        const float sector = Repeat(offset + hue * 6, 6);
        return value - value * saturation * Clamp01(std::min(sector, 4 - sector));
    };
    return {channel(5), channel(3), channel(1)};
}

std::string Color::ToHex() const {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return text;
}

Vec3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    // Zero for greys, where DivideOrZero and the first branch give hue 0 instead of dividing by
    // zero.
    const float chroma = value - std::min({r, g, b});
    const float sector = value == r   ? DivideOrZero(g - b, chroma)
                         : value == g ? DivideOrZero(b - r, chroma) + 2
                                      : DivideOrZero(r - g, chroma) + 4;
    // Hues between magenta and red have a negative sector, which Repeat wraps: (1, 0, 1) gives -1
    // / 6, then 0.833.
    return {Repeat(sector / 6, 1), DivideOrZero(chroma, value), value};
}

std::uint32_t Color::ToRgba32() const { return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16 | ToByte(a) << 24; }

Vec2 Rect::ClosestPoint(Vec2 point) const { return tarnex::Min(tarnex::Max(point, Min()), Max()); }

Rect Rect::Intersection(Rect other) const {
    const Vec2 min = tarnex::Max(Min(), other.Min());
    // Raising the upper corner to at least `min` gives separate rectangles a zero size, not a
    // negative one: 0..2 and 5..7 meet as 5..5.
    return FromMinMax(min, tarnex::Max(min, tarnex::Min(Max(), other.Max())));
}

Rect Rect::Union(Rect other) const {
    // An empty rectangle still counts by its position, so a default one stretches the result to
    // the origin.
    return FromMinMax(tarnex::Min(Min(), other.Min()), tarnex::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const { return ClosestPoint(point) == point; }

bool Bounds::Intersects(const Bounds& other) const {
    // On each axis, the distance between centres less both half sizes. Centres 3 apart with
    // extents 1 and 2 leave 0: touching boxes intersect.
    const Vec3 gap = Abs(center - other.center) - extents - other.extents;
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const { return tarnex::Min(tarnex::Max(point, Min()), Max()); }
// A default Bounds is a point at the origin and keeps it inside, so start from a box at the first
// point when gathering a set.
void Bounds::Encapsulate(Vec3 point) { *this = FromMinMax(tarnex::Min(Min(), point), tarnex::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(tarnex::Min(Min(), other.Min()), tarnex::Max(Max(), other.Max()));
}

Mat4 Mat4::FromColumns(Vec3 x, Vec3 y, Vec3 z, Vec3 translation) {
    return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, translation.x, translation.y, translation.z, 1}};
}

Mat4 Mat4::Trs(Vec3 translation, Quat rotation, Vec3 scale) {
    const auto [x, y, z, w] = rotation;
    // The columns are the rotated x, y and z axes, each stretched by its own scale. The formula
    // expects a rotation of unit length.
    return FromColumns(Vec3(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)) * scale.x,
                       Vec3(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)) * scale.y,
                       Vec3(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)) * scale.z, translation);
}

Mat4 Mat4::Translate(Vec3 translation) { return Trs(translation, {}, Vec3::One()); }
Mat4 Mat4::Rotate(Quat rotation) { return Trs({}, rotation, Vec3::One()); }
Mat4 Mat4::Scale(Vec3 scale) { return Trs({}, {}, scale); }

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    const Bounds box = Bounds::FromMinMax({left, bottom, nearZ}, {right, top, farZ});
    // Moves the centre to the origin before dividing by the half size. For x from 0 to 800, 800
    // becomes (800 - 400) / 400 = 1. A box without depth on an axis maps that axis to 0.
    return Scale(DivideOrZero(Vec3::One(), box.extents)) * Translate(-box.center);
}

Bounds Mat4::TransformBounds(const Bounds& bounds) const {
    const Vec3 size = bounds.Size();
    // Absolute columns add up the furthest reach of the corners without visiting all eight. A 2 by
    // 2 square turned 45 degrees gets a width of 1.41 + 1.41 = 2.83.
    return {TransformPoint(bounds.center), Abs(Column(0) * size.x) + Abs(Column(1) * size.y) + Abs(Column(2) * size.z)};
}

float Mat4::Determinant() const { return Dot(Column(0), Cross(Column(1), Column(2))); }

Mat4 Mat4::Inverse() const {
    Vec3 rows[3];
    // isnormal also turns away subnormal, infinite and NaN determinants, not just zero.
    if (const float determinant = Determinant(); std::isnormal(determinant)) {
        for (int i = 0; i < 3; ++i) rows[i] = Cross(Column((i + 1) % 3), Column((i + 2) % 3)) / determinant;
    } else {
        // Measure along what each axis has that the next one lacks: exact for a flat plane, even a skewed one.
        for (int i = 0; i < 3; ++i) {
            const Vec3 next = Column((i + 1) % 3), last = Column((i + 2) % 3);
            // For a scale of (2, 4, 0), x has (0, 4, 0) as `next` and keeps (2, 0, 0), giving the
            // row (0.5, 0, 0). For y, `next` is the zero axis, so `last` is used and the row is
            // (0, 0.25, 0).
            const Vec3 own = Column(i) - Project(Column(i), next != Vec3::Zero() ? next : last);
            // Dividing by the squared length makes the row's product with its own column 1. The
            // relative threshold leaves the row zero if the axis is zero or nearly parallel to the
            // one projected out.
            if (own.LengthSquared() > 1e-10f * Column(i).LengthSquared()) rows[i] = own / own.LengthSquared();
        }
    }
    Mat4 inverse;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) inverse(row, column) = rows[row][column];
        // Undoes the translation after the inverse rows are applied, as row · (p - t) equals row ·
        // p - row · t.
        inverse(row, 3) = -Dot(rows[row], Translation());
    }
    return inverse;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    // The axes of `b` are directions and ignore a's translation, while b's origin is a point and
    // takes it.
    return Mat4::FromColumns(a.TransformVector(b.Column(0)), a.TransformVector(b.Column(1)),
                             a.TransformVector(b.Column(2)), a.TransformPoint(b.Translation()));
}

std::string ToString(Vec2 value) { return Tuple({value.x, value.y}); }
std::string ToString(Vec3 value) { return Tuple({value.x, value.y, value.z}); }
std::string ToString(Vec4 value) { return Tuple({value.x, value.y, value.z, value.w}); }
std::string ToString(Quat value) { return Tuple({value.x, value.y, value.z, value.w}); }
std::string ToString(Color value) { return Tuple({value.r, value.g, value.b, value.a}); }
std::string ToString(Rect value) { return Tuple({value.x, value.y, value.width, value.height}); }

}  // namespace tarnex
