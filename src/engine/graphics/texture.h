#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/graphics/vertex.h"
#include "engine/scene/asset.h"

namespace tarnex {

/// A rectangle of texels, counted from the bottom left.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const TexelRect&) const = default;
};

/// A picture, rows bottom-up. Baked ones are read from disk when their texels are first needed, so a server that never
/// asks pays nothing.
class Texture : public Asset {
public:
    enum class Format : std::uint8_t {
        /// Four bytes a texel, premultiplied.
        Rgba,
        /// One byte a texel. Shaders read it in all four channels, that is, as premultiplied white.
        Alpha,
    };

    struct Layout {
        int width = 0;
        int height = 0;
        Format format = Format::Rgba;
        bool repeat = false;
        /// How many halved copies the device may make.
        int mipLevels = 0;
        /// Interface art, drawn at a size that follows the screen's. A device that is short of memory may keep only
        /// half the texels in each direction while the screen is too small to show more.
        bool followsScreen = false;
    };

    static void Describe(Type<Texture>& type);

    Texture() = default;
    /// A transparent texture to be written with `Edit`.
    explicit Texture(const Layout& layout);
    Texture(const Layout& layout, std::filesystem::path bakedFile);
    ~Texture() override;

    const Layout& GetLayout() const { return layout; }
    int Width() const { return layout.width; }
    int Height() const { return layout.height; }

    /// All texels, row after row. Those of a baked texture stay valid until the next drawing.
    std::span<const std::uint8_t> Texels() const;
    /// Places outside are clamped to the edge.
    std::uint8_t AlphaAt(int x, int y) const;

    /// All texels, of which the caller changes those in `changed`. Only that part is uploaded, at the next drawing.
    std::span<std::uint8_t> Edit(const TexelRect& changed);

    /// For the device: what changed since it last asked.
    TexelRect TakeChanges() const;
    /// For the device: frees the texels of a baked texture, which can be read again.
    void DropTexels() const;

private:
    Layout layout;
    /// Empty when `texels` is the only copy.
    mutable std::filesystem::path bakedFile;
    mutable std::vector<std::uint8_t> texels;
    mutable TexelRect changes;
};

/// A named region of a texture, with a size and a pivot in the world.
class Sprite : public Asset {
public:
    static void Describe(Type<Sprite>& type);

    /// The part of the texture, in texture coordinates.
    Rect Uv() const;
    /// The natural rectangle around the pivot, in world units.
    Rect LocalRect() const;
    /// In pixels.
    Vec2 PixelSize() const { return {static_cast<float>(region.width), static_cast<float>(region.height)}; }

    Ref<Texture> texture;
    TexelRect region;
    /// In fractions of the size, from the bottom left.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// What slicing keeps unstretched, in pixels: left, bottom, right, top.
    Vec4 border;
};

}  // namespace tarnex
