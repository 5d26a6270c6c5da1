#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

[[nodiscard]] std::string InitCap(std::string_view text);
[[nodiscard]] constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
[[nodiscard]] constexpr bool NE(std::string_view text) { return !text.empty(); }

/// The text from `idx` up to the first of `endChars`, on which `idx` then stands and which `cHit` receives. Without one
/// it is the rest of the text and `cHit` is a space, or with `mustFind` it throws.
std::string GetUntilChar(std::string_view text, int& idx, bool mustFind, char& cHit, std::string_view endChars);
std::string GetUntilChar(std::string_view text, int& idx, bool mustFind, char endChar);
void EatUntilChar(std::string_view text, int& idx, char endChar);

/// Splits outside double quotes, which stay in the fields. A backslash escapes the next character, and \n and \t are
/// what they are in C++.
[[nodiscard]] std::vector<std::string> SplitNonEscapedNonQuoted(std::string_view text, char splitOn);

/// Over the UTF-16 form of the text. Log events are keyed by it, so its values must never change.
[[nodiscard]] std::int32_t GetStableHashCode(std::string_view text);

class BigNumberDisplay {
public:
    /// "12K" or "+1.23 M" from `roundAtDigits` digits on. The `roundToDigits` decimals are cut, not rounded.
    [[nodiscard]] static std::string Display(std::int64_t value, int roundAtDigits, int roundToDigits,
                                             std::string_view separator, bool forceSign);
};

}  // namespace tarnex
