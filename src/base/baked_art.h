#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The files that the art baker writes and the engine reads.
namespace tarnex {

/// Premultiplied RGBA pixels, rows bottom-up.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int width, int height) : width(width), height(height), bytes(std::size_t{4} * width * height) {}

    std::span<std::uint8_t, 4> Pixel(int x, int y) { return std::span<std::uint8_t, 4>(&bytes[Offset(x, y)], 4); }
    std::span<const std::uint8_t, 4> Pixel(int x, int y) const {
        return std::span<const std::uint8_t, 4>(&bytes[Offset(x, y)], 4);
    }
    std::size_t Offset(int x, int y) const { return (static_cast<std::size_t>(y) * width + x) * 4; }

    /// The size and the deflated bytes: unlike a PNG, it unpacks straight into what the device takes.
    std::string Pack() const;
    /// Throws when `packed` is damaged.
    static Bitmap Unpack(std::string_view packed);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

/// Where the sprites of one folder of art ended up. It is `baked/art/ATLAS/index`, beside the pages `0.tex`, `1.tex`...
struct AtlasIndex {
    /// Sprites sit on multiples of this, with as many copies of their edge pixels around them, so that none bleeds into
    /// another at any of the `kMipLevels` halvings.
    static constexpr int kPadding = 8;
    static constexpr int kMipLevels = 3;

    struct Page {
        int width = 0, height = 0;
        bool repeat = false;
    };

    struct Entry {
        /// With the atlas in front: "ui/buttons/gold".
        std::string name;
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::array<float, 2> pivot{0.5f, 0.5f};
        float pixelsPerUnit = 100;
        std::array<float, 4> border{};
    };

    std::string ToText() const;
    /// Throws when `text` is damaged.
    static AtlasIndex FromText(const std::string& text);
    static std::filesystem::path PageFile(const std::filesystem::path& atlasFolder, int page);

    /// Of everything that went into the atlas.
    std::string sourceHash;
    std::vector<Page> pages;
    std::vector<Entry> entries;
};

}  // namespace tarnex
