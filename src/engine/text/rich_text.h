#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/math.h"

namespace tarnex {

/// One character or inline picture with what the tags around it say.
struct RichCharacter {
    static constexpr char32_t kSprite = U'\ufffc';

    char32_t code = 0;
    /// In multiples of the text's font size.
    float scale = 1;
    std::optional<Color> color{};
    /// A picture is given by one of these. The name points into the parsed text.
    int spriteIndex = -1;
    std::string_view spriteName{};
};

/// Replaces `characters` with those of `text`, reading these tags:
///
///     <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>
///     <size=24> or <size=75%> ... </size>
///     <sprite=1> or <sprite name=Gem>
///
/// Values may be quoted. Anything else in angle brackets is shown as it stands.
void ParseRichText(std::string_view text, float fontSize, std::vector<RichCharacter>& characters);
void ParsePlainText(std::string_view text, std::vector<RichCharacter>& characters);

}  // namespace tarnex
