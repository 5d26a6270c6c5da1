#pragma once

#include <cstdint>

#include "base/math.h"

namespace tarnex {

/// A colour in four bytes.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Rgba8() = default;
    constexpr Rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    constexpr Rgba8(const Color& color) : r(Byte(color.r)), g(Byte(color.g)), b(Byte(color.b)), a(Byte(color.a)) {}

    bool operator==(const Rgba8&) const = default;

    static constexpr std::uint8_t Byte(float channel) {
        return channel > 0 ? (channel < 1 ? static_cast<std::uint8_t>(channel * 255 + 0.5f) : 255) : 0;
    }
};

/// The one vertex format. Colours are not premultiplied; the vertex shader does that.
struct Vertex {
    /// World x and y. Depth only matters for sorting, so vertices have none.
    Vec2 position;
    /// (0, 0) is the bottom left of the texture.
    Vec2 uv;
    Rgba8 color{255, 255, 255, 255};
    /// Free for a shader's own use (`vAccent`). The standard tint (`vTint`) reads its alpha as glow: 0 covers what is
    /// behind and 255 adds to it, so glowing and solid things share a batch.
    Rgba8 accent;
    /// Free for a shader's own use (`vExtra`). Sprites pass the place within the sprite, (0, 0) to (1, 1).
    Vec2 extra;
};

/// What is left of a 3-D transform when the points are flat and the depth is dropped.
struct Affine2 {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 origin;

    static Affine2 From(const Mat4& matrix);

    Vec2 operator()(Vec2 point) const {
        return {origin.x + xAxis.x * point.x + yAxis.x * point.y, origin.y + xAxis.y * point.x + yAxis.y * point.y};
    }
    /// The smallest upright rectangle around the transformed `rect`.
    Rect Around(const Rect& rect) const;
};

}  // namespace tarnex
