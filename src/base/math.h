#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Single-precision maths. Angles are in degrees unless a name says otherwise, counter-clockwise about z.
// Nothing here makes a NaN from finite input: zero vectors and zero scales give zero or the identity.
// `==` is exact; use Approximately for computed values.

namespace tarnex {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();
/// Vectors shorter than this have no direction.
inline constexpr float kEpsilon = 1e-5f;

/// Unlike std::clamp this is defined for min > max: the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }
/// -1 below zero, otherwise 1.
constexpr float Sign(float value) { return value < 0 ? -1.0f : 1.0f; }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
/// Where `value` lies between a and b, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float a, float b, float value) { return a == b ? 0 : Clamp01((value - a) / (b - a)); }
/// a / b, or 0 when b is 0.
constexpr float DivideOrZero(float a, float b) { return b == 0 ? 0 : a / b; }
float SmoothStep(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
/// A critically damped spring that never overshoots. `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
/// Equal to about six significant digits.
bool Approximately(float a, float b);
/// Wraps into 0..length, negative values too.
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Halves go to the even neighbour.
float Round(float value);
// Conversions saturate, and give 0 for NaN.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
int TruncateToInt(double value);
/// Smooth noise in about 0..1, the same on every machine; 0.5 at whole coordinates.
float PerlinNoise(float x, float y);

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}
    static constexpr Vec2 Zero() { return {}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
    static constexpr Vec2 Left() { return {-1, 0}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
    /// The unit vector at this angle from the x axis.
    static Vec2 FromAngle(float degrees);

    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    Vec2 Normalized() const;
    /// The angle from the x axis, in -180..180.
    float Angle() const;
    Vec2 Rotated(float degrees) const;
    /// Turned a quarter counter-clockwise.
    constexpr Vec2 Perpendicular() const { return {-y, x}; }
    constexpr Vec2 WithX(float value) const { return {value, y}; }
    constexpr Vec2 WithY(float value) const { return {x, value}; }

    friend constexpr bool operator==(Vec2, Vec2) = default;
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return a * s; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    constexpr Vec2& operator+=(Vec2 b) { return *this = *this + b; }
    constexpr Vec2& operator-=(Vec2 b) { return *this = *this - b; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
    /// Implicit because nothing is lost; the way back is XY().
    constexpr Vec3(Vec2 xy, float z = 0) : x(xy.x), y(xy.y), z(z) {}
    static constexpr Vec3 Zero() { return {}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    Vec3 Normalized() const;
    constexpr Vec3 WithX(float value) const { return {value, y, z}; }
    constexpr Vec3 WithY(float value) const { return {x, value, z}; }
    constexpr Vec3 WithZ(float value) const { return {x, y, value}; }

    friend constexpr bool operator==(Vec3, Vec3) = default;
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    constexpr Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 XYZ() const { return {x, y, z}; }

    friend constexpr bool operator==(Vec4, Vec4) = default;
    friend constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
};

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr Vec2 DivideOrZero(Vec2 a, Vec2 b) { return {DivideOrZero(a.x, b.x), DivideOrZero(a.y, b.y)}; }
constexpr Vec3 DivideOrZero(Vec3 a, Vec3 b) { return {DivideOrZero(a.XY(), b.XY()), DivideOrZero(a.z, b.z)}; }
constexpr Vec2 Min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
constexpr Vec2 Max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
constexpr Vec3 Min(Vec3 a, Vec3 b) { return {Min(a.XY(), b.XY()), a.z < b.z ? a.z : b.z}; }
constexpr Vec3 Max(Vec3 a, Vec3 b) { return {Max(a.XY(), b.XY()), a.z > b.z ? a.z : b.z}; }
inline Vec2 Abs(Vec2 a) { return {std::abs(a.x), std::abs(a.y)}; }
inline Vec3 Abs(Vec3 a) { return {Abs(a.XY()), std::abs(a.z)}; }
constexpr Vec2 Reflect(Vec2 direction, Vec2 normal) { return direction - normal * (2 * Dot(direction, normal)); }
constexpr Vec3 Reflect(Vec3 direction, Vec3 normal) { return direction - normal * (2 * Dot(direction, normal)); }
Vec3 Project(Vec3 vector, Vec3 onto);
Vec2 ClampLength(Vec2 vector, float maxLength);
Vec3 ClampLength(Vec3 vector, float maxLength);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);
/// Turns the direction and interpolates the length.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
/// Turns `current` by at most `maxDegrees`, keeping its length.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxDegrees);
/// 0..180.
float AngleBetween(Vec3 a, Vec3 b);
/// -180..180, positive counter-clockwise.
float SignedAngle(Vec2 from, Vec2 to);
/// Less than kEpsilon apart.
bool Approximately(Vec3 a, Vec3 b);

/// A rotation. Euler angles apply about z, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    static constexpr Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// The shortest rotation between two directions. Opposite directions in the xy plane turn about z.
    static Quat FromTo(Vec3 from, Vec3 to);
    /// Points z along `forward` and y as near to `up` as that allows.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    /// Each in 0..360.
    Vec3 EulerAngles() const;
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    friend constexpr bool operator==(Quat, Quat) = default;
    /// `b` first, then `a`.
    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat rotation, Vec3 vector);
    Quat& operator*=(Quat b) { return *this = *this * b; }
};

Quat Lerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat RotateTowards(Quat current, Quat target, float maxDegrees);
float AngleBetween(Quat a, Quat b);

/// Straight alpha, channels in 0..1. The default is transparent black.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    static constexpr Color White() { return {1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0}; }
    static constexpr Color Clear() { return {}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color Red() { return {1, 0, 0}; }
    static constexpr Color Green() { return {0, 1, 0}; }
    static constexpr Color Blue() { return {0, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f}; }
    static constexpr Color Cyan() { return {0, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1}; }
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; the "#" may be left out.
    static std::optional<Color> FromHex(std::string_view text);
    /// All three in 0..1.
    static Color FromHsv(float hue, float saturation, float value);

    /// "#RRGGBBAA".
    std::string ToHex() const;
    Vec3 ToHsv() const;
    /// Red in the lowest byte, which is r, g, b, a in memory.
    std::uint32_t ToRgba32() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    constexpr float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

    friend constexpr bool operator==(Color, Color) = default;
    friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
    friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
    friend constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
    constexpr Color& operator*=(Color q) { return *this = *this * q; }
};

constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

/// (x, y) is the corner with the smallest coordinates.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vec2 min, Vec2 size) : Rect(min.x, min.y, size.x, size.y) {}
    static constexpr Rect FromMinMax(Vec2 min, Vec2 max) { return {min, max - min}; }
    static constexpr Rect FromCenter(Vec2 center, Vec2 size) { return {center - size / 2, size}; }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {XMax(), YMax()}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return Min() + Size() / 2; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// The lower edges are inside, the upper ones outside.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    constexpr bool Overlaps(Rect o) const { return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax(); }
    constexpr Rect Expanded(float margin) const {
        return {x - margin, y - margin, width + 2 * margin, height + 2 * margin};
    }
    /// The point at these fractions of the size.
    constexpr Vec2 PointAt(Vec2 fraction) const { return Min() + Size() * fraction; }
    Vec2 ClosestPoint(Vec2 point) const;
    /// Empty when they don't overlap.
    Rect Intersection(Rect other) const;
    Rect Union(Rect other) const;

    friend constexpr bool operator==(Rect, Rect) = default;
};

/// An axis-aligned box, its faces included.
struct Bounds {
    Vec3 center, extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 center, Vec3 size) : center(center), extents(size / 2) {}
    static constexpr Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) / 2, max - min}; }

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2; }
    constexpr Rect XY() const { return {Min().XY(), Size().XY()}; }
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(Vec3 point) const;
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    /// Grows the size, not the extents, by `amount`.
    constexpr void Expand(float amount) { extents += Vec3::One() * (amount / 2); }

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

/// An affine transform, stored by columns as OpenGL wants it. The default is the identity.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }
    static Mat4 FromColumns(Vec3 x, Vec3 y, Vec3 z, Vec3 translation);
    /// Scales, then rotates, then moves.
    static Mat4 Trs(Vec3 translation, Quat rotation, Vec3 scale);
    static Mat4 Translate(Vec3 translation);
    static Mat4 Rotate(Quat rotation);
    static Mat4 Scale(Vec3 scale);
    /// Maps the box onto -1..1 on every axis, with `nearZ` at -1.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ = -1, float farZ = 1);

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr Vec3 Column(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2]}; }
    constexpr Vec3 Translation() const { return Column(3); }
    constexpr Vec3 TransformVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    constexpr Vec3 TransformPoint(Vec3 p) const { return TransformVector(p) + Translation(); }
    /// The axis-aligned box around the transformed one.
    Bounds TransformBounds(const Bounds& bounds) const;
    float Determinant() const;
    /// An axis scaled to zero maps back to zero, and the others still invert.
    Mat4 Inverse() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend constexpr bool operator==(const Mat4&, const Mat4&) = default;
};

// For logs and the console: "(1.5, 2)".
std::string ToString(Vec2 value);
std::string ToString(Vec3 value);
std::string ToString(Vec4 value);
std::string ToString(Quat value);
std::string ToString(Color value);
std::string ToString(Rect value);

}  // namespace tarnex
