#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8. Nothing here depends on the locale; changes of case touch ASCII letters only.

namespace tarnex {

[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);

/// Keeps empty pieces: n separators give n + 1 pieces.
std::vector<std::string> Split(std::string_view text, char separator);
/// The pieces between runs of white space.
std::vector<std::string> SplitWords(std::string_view text);

template <class Range>
std::string Join(const Range& pieces, std::string_view separator) {
    std::string text;
    std::string_view before;
    for (const auto& piece : pieces) {
        text.append(before).append(piece);
        before = separator;
    }
    return text;
}

std::string Trim(std::string_view text);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
inline bool ContainsText(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// The whole text, apart from white space around it, must be the number; it must be finite and fit.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

// The shortest text that reads back as the same number: "3", "0.1", "1e+21".
std::string NumberToString(float number);
std::string NumberToString(double number);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
/// Removes the first character of a non-empty text. A malformed byte gives kReplacementCharacter.
char32_t TakeUtf8(std::string_view& text);
void AppendUtf8(std::string& text, char32_t character);
bool IsValidUtf8(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

// Bytes travel in strings. Decoding gives nothing for malformed input.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);
/// In lower case.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);

}  // namespace tarnex
