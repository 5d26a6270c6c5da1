#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace tarnex {

/// A glyph as distances to its edge, from which any size and any outline can be drawn sharply.
struct DistanceField {
    static constexpr int kTexelsPerEm = 80;
    /// How far from the edge the values reach 0 (outside) and 255 (inside).
    static constexpr int kSpreadTexels = 16;
    static constexpr float kSpreadEms = static_cast<float>(kSpreadTexels) / kTexelsPerEm;

    int left = 0;  ///< Of the lower left corner, in texels from the pen.
    int bottom = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  ///< Rows bottom-up. Empty for a blank glyph.
};

/// One font file. Lengths are in ems, that is, in multiples of the font size.
class FontFace {
public:
    struct Glyph {
        unsigned index = 0;  ///< 0 is the font's own picture for a character it lacks.
        float advance = 0;
    };

    /// Null when the file is missing or not a scalable font.
    [[nodiscard]] static std::unique_ptr<FontFace> Open(const std::string& path);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    [[nodiscard]] float LineHeight() const { return lineHeight; }
    [[nodiscard]] float CapHeight() const { return capHeight; }
    [[nodiscard]] Glyph Find(char32_t code) const;
    [[nodiscard]] float Kerning(unsigned left, unsigned right) const;
    [[nodiscard]] DistanceField Bake(unsigned index) const;

private:
    FontFace() = default;

    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    float emsPerUnit = 0;
    float lineHeight = 0;
    float capHeight = 0;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
};

}  // namespace tarnex
