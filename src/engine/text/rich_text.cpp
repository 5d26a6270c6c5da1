/*
 * Turns a string into one entry per code point or inline picture, with scale and colour already
 * resolved. The parser eats the text from the front: at a '<' it looks for the closing '>' and
 * tries the tag, and if the tag is refused it adds the '<' as an ordinary character and goes on
 * right behind it. Open tags live on two stacks whose tops style each new character. Picture names
 * are views into the input, so the text has to outlive the characters.
 */
#include "engine/text/rich_text.h"

#include "base/strings.h"

namespace tarnex {
namespace {

// Quotes come off only as a pair: "#ff0000" in quotes loses both, while a value with one quote
// keeps it.
std::optional<std::string_view> TagValue(std::string_view tag, std::string_view prefix) {
    if (!tag.starts_with(prefix)) return std::nullopt;
    tag.remove_prefix(prefix.size());
    if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') return tag.substr(1, tag.size() - 2);
    return tag;
}

class RichTextParser {
public:
    RichTextParser(float fontSize, std::vector<RichCharacter>& characters)
        : fontSize(fontSize), characters(characters) {}

    void Parse(std::string_view text) {
        while (!text.empty()) {
            // The '>' has to lie within the first 128 bytes, which keeps a text full of lone '<'
            // from being searched to its end each time.
            const size_t close = text.front() == '<' ? text.substr(0, kLongestTag).find('>') : std::string_view::npos;
            if (close != std::string_view::npos && ApplyTag(text.substr(1, close - 1))) {
                text.remove_prefix(close + 1);
            } else {
                Add(TakeUtf8(text));
            }
        }
    }

private:
    static constexpr size_t kLongestTag = 128;
    static constexpr float kLargestScale = 20;

    RichCharacter& Add(char32_t code) {
        RichCharacter& character = characters.emplace_back();
        character.code = code;
        if (!scales.empty()) character.scale = scales.back();
        if (!colors.empty()) character.color = colors.back();
        return character;
    }

    // Returns whether the tag was understood and should vanish from the text. Colours and sizes
    // have separate stacks, so their tags may overlap without being nested. A closing tag with
    // nothing open changes nothing but is still swallowed.
    bool ApplyTag(std::string_view tag) {
        if (const auto value = TagValue(tag, "color=")) return PushColor(*value);
        if (const auto value = TagValue(tag, "size=")) return PushSize(*value);
        if (const auto value = TagValue(tag, "sprite=")) {
            const auto index = ParseInt(*value);
            if (index) Add(RichCharacter::kSprite).spriteIndex = *index;
            return index.has_value();
        }
        if (const auto value = TagValue(tag, "sprite name=")) {
            Add(RichCharacter::kSprite).spriteName = *value;
            return true;
        }
        if (tag == "/color" && !colors.empty()) colors.pop_back();
        if (tag == "/size" && !scales.empty()) scales.pop_back();
        return tag == "/color" || tag == "/size";
    }

    bool PushColor(std::string_view value) {
        const std::optional<Color> color = value.starts_with('#') ? Color::FromHex(value) : std::nullopt;
        if (color) colors.push_back(*color);
        return color.has_value();
    }

    bool PushSize(std::string_view value) {
        const bool isPercent = value.ends_with('%');
        const auto number = ParseFloat(value.substr(0, value.size() - (isPercent ? 1 : 0)));
        if (!number) return false;
        // At a font size of 32, "24" and "75%" both give 0.75. The scale is relative to the whole
        // text, so an inner size replaces the outer one and doesn't multiply it.
        const float scale = *number / (isPercent ? 100 : fontSize);
        // Written as a negation so that NaN is refused too.
        if (!(scale > 0 && scale <= kLargestScale)) return false;
        scales.push_back(scale);
        return true;
    }

    float fontSize;
    std::vector<RichCharacter>& characters;
    std::vector<Color> colors;
    std::vector<float> scales;
};

}  // namespace

void ParseRichText(std::string_view text, float fontSize, std::vector<RichCharacter>& characters) {
    characters.clear();
    RichTextParser(fontSize, characters).Parse(text);
}

void ParsePlainText(std::string_view text, std::vector<RichCharacter>& characters) {
    characters.clear();
    while (!text.empty()) characters.push_back({.code = TakeUtf8(text)});
}

}  // namespace tarnex
