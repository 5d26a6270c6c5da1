#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/math.h"

namespace tarnex {

/// The texels [MinX, MaxX) by [MinY, MaxY).
struct CarveRect {
    int MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

    [[nodiscard]] bool IsSet() const { return MinX != MaxX && MinY != MaxY; }
    [[nodiscard]] int SizeX() const { return MaxX - MinX; }
    [[nodiscard]] int SizeY() const { return MaxY - MinY; }
    [[nodiscard]] int Area() const { return SizeX() * SizeY(); }
    [[nodiscard]] bool Contains(int x, int y) const { return x >= MinX && x < MaxX && y >= MinY && y < MaxY; }
    /// An unset rectangle stays as it is.
    [[nodiscard]] CarveRect Grown(int margin) const;
    [[nodiscard]] CarveRect Overlap(const CarveRect& other) const;

    void Clear() { *this = {}; }
    /// An empty or inverted range clears it.
    void Set(int minX, int maxX, int minY, int maxY);
    void Add(int minX, int maxX, int minY, int maxY);
    void Add(int x, int y) { Add(x, x + 1, y, y + 1); }
    void Add(const CarveRect& other) { Add(other.MinX, other.MaxX, other.MinY, other.MaxY); }

    bool operator==(const CarveRect&) const = default;
};

/// How solid each texel of a piece of ground is, row by row from the bottom.
struct AlphaMask {
    /// The lowest value that counts as ground.
    static constexpr std::uint8_t kSolid = 128;

    // Every peer must get the same bytes, so these stay in single precision.
    [[nodiscard]] static constexpr float ToFloat(std::uint8_t alpha) { return alpha * (1.0f / 255); }
    [[nodiscard]] static constexpr std::uint8_t ToByte(float alpha) {
        return static_cast<std::uint8_t>(Clamp01(alpha) * 255);
    }
    [[nodiscard]] static AlphaMask Filled(int width, int height, std::uint8_t alpha = 0);

    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] CarveRect Whole() const { return {0, width, 0, height}; }
    [[nodiscard]] std::uint8_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
    [[nodiscard]] std::uint8_t& At(int x, int y) { return data[static_cast<std::size_t>(y) * width + x]; }
    [[nodiscard]] int CountSolid() const;

    /// What lies outside this mask comes out empty.
    [[nodiscard]] AlphaMask Copy(const CarveRect& rect) const;
    /// Writes `patch`, which is as large as `rect`, and gives the part of `rect` that lies inside this mask.
    CarveRect Paste(const AlphaMask& patch, const CarveRect& rect);

    bool operator==(const AlphaMask&) const = default;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

/// One stamp on one mask. It works on its own copy of the texels, so `Run` may be on any thread.
class StampCut {
public:
    /// `stampToMask` maps the stamp's unit square into the mask's. `stamp` must outlive the cut.
    StampCut(const AlphaMask& mask, const AlphaMask& stamp, const Mat4& stampToMask, float hardness);

    void Run();

    /// The texels that the stamp can reach; unset when it misses the mask.
    [[nodiscard]] const CarveRect& Reach() const { return reach; }
    [[nodiscard]] const AlphaMask& Result() const { return patch; }

    /// The nearest texel's alpha, for coordinates in [0, 1).
    [[nodiscard]] float SampleStamp(Vec2 uv) const;

private:
    const AlphaMask* stamp;
    Mat4 maskToStamp;
    Vec2 texelSize;
    float hardness;
    CarveRect reach;
    AlphaMask patch;
};

}  // namespace tarnex
