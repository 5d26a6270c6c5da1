/*
 * Places characters in two stages. `Shape` looks up glyphs, advances and kerning in ems, which
 * don't depend on the final size, so auto-sizing can try many sizes without shaping again.
 * `Arrange` then picks the size and sets each pen. Measuring, fitting and arranging all find their
 * lines through `BreakLine`, so they agree on where a line ends. `Shape` discards the old pens, so
 * `Arrange` has to follow it before the characters are drawn.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/text/font_face.h"
#include "engine/text/rich_text.h"

namespace tarnex {
namespace {

/// Lets a text fit the very box that was measured for it, in spite of rounding.
constexpr float kFitSlackEms = 0.002f;
/// On either side of an inline picture.
constexpr float kSpriteMarginEms = 0.04f;

// A no-break space isn't among these, so it holds its neighbours on one line.
bool IsBreakingSpace(char32_t code) { return code == U' ' || code == U'\t'; }

}  // namespace

void TextLayout::Shape(std::string_view text, const TextFormat& newFormat, const FontFace& face,
                       const SpriteSheet* sprites) {
    format = newFormat;
    lineHeight = face.LineHeight();
    capHeight = face.CapHeight();

    // Reused from call to call to save allocations. Its picture names point into `text`, so they
    // are resolved below, before this returns.
    thread_local std::vector<RichCharacter> parsed;
    if (format.richText) {
        ParseRichText(text, format.size, parsed);
    } else {
        ParsePlainText(text, parsed);
    }

    characters.clear();
    unsigned previousGlyph = 0;
    for (const RichCharacter& source : parsed) {
        Character character{.code = source.code, .color = source.color, .scale = source.scale};
        if (source.code == RichCharacter::kSprite) {
            // A picture that can't be found stays in the list with no advance, so it still counts
            // as a character.
            character.sprite = sprites ? sprites->Resolve(source.spriteIndex, source.spriteName) : -1;
            if (character.sprite >= 0) {
                character.advance = kSpriteHeight * sprites->Aspect(character.sprite) + 2 * kSpriteMarginEms;
            }
        } else if (source.code >= U' ' || source.code == U'\t') {
            // A tab is drawn as a space but keeps its code. Other control characters, the line
            // break among them, get no glyph and no advance.
            const FontFace::Glyph glyph = face.Find(source.code == U'\t' ? U' ' : source.code);
            character.glyph = glyph.index;
            character.advance = glyph.advance;
            // Letter spacing travels with the kerning, which is left out at the start of a line,
            // so no line begins with a gap.
            character.kerning = (face.Kerning(previousGlyph, glyph.index) + format.letterSpacing) * source.scale;
        }
        character.advance *= source.scale;
        previousGlyph = character.glyph;
        characters.push_back(character);
    }
}

// Takes characters from `begin` up to the returned `end`, which is exclusive. With characters of
// 0.5 em, no kerning and a limit of 2, "ab cd" overflows at the "d" and falls back to the break
// after the space: `end` is 3 and the width 1. The first character is taken even if it is too
// wide, so callers that loop always move on.
TextLayout::Line TextLayout::BreakLine(size_t begin, float maxEms) const {
    Line line;
    std::optional<Line> atLastBreak;
    float pen = 0;
    for (size_t i = begin; i < characters.size(); ++i) {
        const Character& character = characters[i];
        pen += (i > begin ? character.kerning : 0) + character.advance;
        const bool isSpace = IsBreakingSpace(character.code) || character.code == U'\n';
        // Spaces never overflow; they hang over the edge and don't count in the width.
        if (format.wrap && !isSpace && line.width > 0 && pen > maxEms + kFitSlackEms) {
            // The break saved earlier was copied without this flag, so only a line with no break
            // to fall back on reports a split word.
            line.splitsWord = true;
            return atLastBreak.value_or(line);
        }
        line.end = i + 1;
        line.scale = std::max(line.scale, character.scale);
        if (character.code == U'\n') break;
        if (!isSpace) line.width = pen;
        // Leading spaces offer no break, and neither does a hyphen that opens the line, so "-5"
        // stays whole.
        if (line.width > 0 && (isSpace || (character.code == U'-' && i > begin))) atLastBreak = line;
    }
    return line;
}

TextLayout::Extent TextLayout::MeasureEms(float maxEms) const {
    Extent extent;
    for (size_t begin = 0; begin < characters.size();) {
        const Line line = BreakLine(begin, maxEms);
        extent.ems.x = std::max(extent.ems.x, line.width);
        // Line spacing stretches every line but the first. A line break belongs to the line it
        // ends, so one at the very end of the text adds no empty line.
        extent.ems.y += line.scale * lineHeight * (begin == 0 ? 1 : format.lineSpacing);
        extent.splitsWord |= line.splitsWord;
        begin = line.end;
    }
    return extent;
}

float TextLayout::FullSize() const { return format.autoSize && format.maxSize > 0 ? format.maxSize : format.size; }

Vec2 TextLayout::Measure(float width) const {
    return MeasureEms(width > 0 ? width / FullSize() : kInfinity).ems * FullSize();
}

// A split word counts as not fitting, so the text shrinks before a word is torn. Each size wraps
// differently, hence a search instead of a formula.
float TextLayout::FittingSize(Vec2 room) const {
    const auto fits = [&](float size) {
        const Extent extent = MeasureEms(room.x / size);
        // The blank above and below the letters may stick out, so that a box as high as the font size holds a line.
        const float inkHeight = extent.ems.y - (lineHeight - 1);
        return !extent.splitsWord && extent.ems.x <= room.x / size + kFitSlackEms &&
               inkHeight <= room.y / size + kFitSlackEms;
    };
    float tooLarge = FullSize();
    if (!format.autoSize || fits(tooLarge)) return tooLarge;

    constexpr int kHalvings = 7;
    // The lower limit is returned even when the text doesn't fit at it. For a size of 32 with
    // default limits the search spans 16 to 32, and seven halvings bring it within 0.125 of the
    // edge.
    float best = std::min(tooLarge, format.minSize > 0 ? format.minSize : format.size / 2);
    for (int i = 0; i < kHalvings; ++i) {
        const float middle = (best + tooLarge) / 2;
        (fits(middle) ? best : tooLarge) = middle;
    }
    return best;
}

void TextLayout::Arrange(const Rect& box) {
    const Vec2 room{box.width > 0 ? box.width : kInfinity, box.height > 0 ? box.height : kInfinity};
    fontSize = FittingSize(room);
    const float maxEms = room.x / fontSize;
    const Vec2 place = AlignFractions(format.align);
    const float height = MeasureEms(maxEms).ems.y * fontSize;

    // Y grows upwards, so this starts at the top of the text and each line steps down by its
    // height. In a box from 0 to 100 with a text 40 high and a fraction of 0.5, it starts at 70.
    float lineBottom = box.y + (box.height - height) * place.y + height;
    lineCount = 0;
    for (size_t begin = 0; begin < characters.size(); ++lineCount) {
        const Line line = BreakLine(begin, maxEms);
        const float lineSize = line.scale * fontSize;
        lineBottom -= lineSize * lineHeight * (begin == 0 ? 1 : format.lineSpacing);
        // Capitals and digits sit in the very middle of their line, which is what looks centred on a button.
        Vec2 pen{box.x + (box.width - line.width * fontSize) * place.x,
                 lineBottom + lineSize * (lineHeight - capHeight) / 2};
        for (size_t i = begin; i < line.end; ++i) {
            // Has to skip the first kerning just as `BreakLine` does, or the line would be wider
            // than measured.
            if (i > begin) pen.x += characters[i].kerning * fontSize;
            characters[i].pen = pen;
            pen.x += characters[i].advance * fontSize;
        }
        begin = line.end;
    }
}

}  // namespace tarnex
