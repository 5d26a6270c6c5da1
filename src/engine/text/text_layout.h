#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/text/align.h"

namespace tarnex {

class FontFace;
class SpriteSheet;

/// Everything that decides where characters go.
struct TextFormat {
    float size = 32;
    Align align = Align::Center;
    bool wrap = true;
    bool richText = true;
    /// Picks the largest size between the two limits at which the text fits its box.
    bool autoSize = true;
    float minSize = 0;  ///< 0 means half of `size`.
    float maxSize = 0;  ///< 0 means `size`.
    float lineSpacing = 1;
    float letterSpacing = 0;  ///< In ems.

    bool operator==(const TextFormat&) const = default;
};

/// Turns a text into placed characters: `Shape` when the text or format changes, then `Arrange` for each new box.
class TextLayout {
public:
    /// The height of an inline picture, in ems.
    static constexpr float kSpriteHeight = 1;

    struct Character {
        char32_t code = 0;
        unsigned glyph = 0;
        int sprite = -1;  ///< In the sprite sheet, for a picture.
        std::optional<Color> color{};
        float scale = 1;
        /// In multiples of the font size; the kerning comes before the character.
        float kerning = 0;
        float advance = 0;
        /// On the baseline, at the character's left.
        Vec2 pen{};
    };

    void Shape(std::string_view text, const TextFormat& format, const FontFace& face, const SpriteSheet* sprites);
    /// A side of the box that is not positive sets no limit; the text is still aligned to it.
    void Arrange(const Rect& box);
    /// The room needed at the full size, wrapped to `width`.
    [[nodiscard]] Vec2 Measure(float width = kInfinity) const;

    [[nodiscard]] std::span<const Character> Characters() const { return characters; }
    /// As arranged.
    [[nodiscard]] float FontSize() const { return fontSize; }
    [[nodiscard]] int LineCount() const { return lineCount; }

private:
    struct Line {
        size_t end = 0;
        float width = 0;  ///< In ems, without trailing spaces.
        float scale = 0;  ///< Of its largest character.
        bool splitsWord = false;
    };
    struct Extent {
        Vec2 ems{};
        bool splitsWord = false;
    };

    [[nodiscard]] Line BreakLine(size_t begin, float maxEms) const;
    [[nodiscard]] Extent MeasureEms(float maxEms) const;
    [[nodiscard]] float FullSize() const;
    [[nodiscard]] float FittingSize(Vec2 room) const;

    std::vector<Character> characters;
    TextFormat format;
    float lineHeight = 1;
    float capHeight = 1;
    float fontSize = 0;
    int lineCount = 0;
};

}  // namespace tarnex
