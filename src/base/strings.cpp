/*
 * Converts between text and numbers, code points, Base64 and hex, and holds helpers for splitting,
 * trimming and replacing. The int, float and similar parsers share ParseNumber, and both
 * NumberToString overloads share Shortest. UTF-8 work runs through TakeUtf8 and AppendUtf8, one
 * character at a time, so reading and writing agree on which values are characters.
 */
#include "base/strings.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tarnex {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

char Lower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }
char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    const std::string digits = Trim(text);
    const char* end = digits.data() + digits.size();
    // from_chars refuses a leading plus, so it is skipped: "+5" gives 5. "+-5" keeps its plus and
    // fails, where skipping it would give -5.
    const bool plus = digits.starts_with('+') && !digits.starts_with("+-");
    Number number{};
    const auto [stop, error] = std::from_chars(digits.data() + plus, end, number);
    // stop falls short of end for "12px", overflow sets error, and "inf" and "nan" parse for
    // floating types but aren't finite.
    if (error != std::errc() || stop != end || !std::isfinite(static_cast<double>(number))) return std::nullopt;
    return number;
}

template <class Number>
std::string Shortest(Number number) {
    // Zero needs its own test, being below 1e-5, or it would print as "0e+00". Fixed notation for
    // very large numbers wouldn't fit the 64 characters: 1e300 has 301 digits.
    const bool plain = number == 0 || (std::abs(number) >= 1e-5 && std::abs(number) < 1e15);
    char digits[64];
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    return {digits, std::to_chars(digits, std::end(digits), number, format).ptr};
}

bool IsScalar(char32_t character) { return character < 0xD800 || (character > 0xDFFF && character <= 0x10FFFF); }
const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* WritableBytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

std::string Printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The first pass only measures; a negative result, from a failed conversion, becomes zero. It
    // uses up `arguments`, hence the second va_start. In the writing pass, size() + 1 lets the
    // terminator land on the string's own.
    std::string text(std::max(0, std::vsnprintf(nullptr, 0, format, arguments)), '\0');
    va_end(arguments);
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        // With no separator left, end is npos and substr takes the rest. So "a,,b" gives "a", ""
        // and "b", and an empty text gives one empty piece.
        const std::size_t end = text.find(separator);
        pieces.emplace_back(text.substr(0, end));
        if (end == text.npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = text.find_first_not_of(kWhiteSpace); start != text.npos;) {
        const std::size_t end = text.find_first_of(kWhiteSpace, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(kWhiteSpace, end);
    }
    return words;
}

std::string Trim(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kWhiteSpace);
    if (start == text.npos) return {};
    return std::string(text.substr(start, text.find_last_not_of(kWhiteSpace) - start + 1));
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), Lower);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), Upper);
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 forever. The search goes on behind each match, so inserted
    // text isn't searched again: replacing "a" with "aa" in "ba" gives "baa".
    for (std::size_t found; !from.empty() && (found = text.find(from)) != text.npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseNumber<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

std::string NumberToString(float number) { return Shortest(number); }
std::string NumberToString(double number) { return Shortest(number); }

char32_t TakeUtf8(std::string_view& text) {
    const unsigned char first = text.front();
    // Only the first byte goes before the checks, so after a malformed lead the next call starts
    // at the byte behind it.
    text.remove_prefix(1);
    if (first < 0x80) return first;
    if (first < 0xC0 || first >= 0xF8) return kReplacementCharacter;
    const std::size_t following = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
    // The mask keeps the lead's payload bits. E2 82 AC has two following bytes and the mask 0x0F,
    // so character runs through 0x2, 0x82 and 0x20AC.
    char32_t character = first & (0x3F >> following);
    for (std::size_t i = 0; i < following; ++i) {
        if (i >= text.size() || (text[i] & 0xC0) != 0x80) return kReplacementCharacter;
        character = character << 6 | (text[i] & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as C0 80 for 0, as well as surrogates and values above
    // 0x10FFFF.
    if (character < kSmallest[following] || !IsScalar(character)) return kReplacementCharacter;
    text.remove_prefix(following);
    return character;
}

void AppendUtf8(std::string& text, char32_t character) {
    if (!IsScalar(character)) character = kReplacementCharacter;
    constexpr unsigned kLeads[] = {0, 0xC0, 0xE0, 0xF0};
    // Counts the following bytes: 0x20AC passes two of the tests, so the lead is 0xE0 | 0x2, then
    // come 0x82 and 0xAC.
    int following = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
    text += static_cast<char>(kLeads[following] | character >> 6 * following);
    while (following-- > 0) text += static_cast<char>(0x80 | (character >> 6 * following & 0x3F));
}

// A malformed byte decodes to kReplacementCharacter, which takes three bytes to encode, so the
// result can't equal the text. A properly encoded replacement character passes.
bool IsValidUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += TakeUtf8(text);
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (char32_t character : characters) AppendUtf8(text, character);
    return text;
}

std::string ToBase64(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    sodium_bin2base64(text.data(), text.size() + 1, Bytes(bytes), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    std::size_t size = 0;
    // Decoded bytes are fewer than the characters, so text.size() is room enough. With no end
    // pointer given, sodium fails unless it can use the whole text.
    if (!text.empty() && sodium_base642bin(WritableBytes(bytes), bytes.size(), text.data(), text.size(), nullptr, &size,
                                           nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    return bytes.substr(0, size);
}

std::string ToHex(std::string_view bytes) {
    std::string text(bytes.size() * 2, '\0');
    sodium_bin2hex(text.data(), text.size() + 1, Bytes(bytes), bytes.size());
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    std::string bytes(text.size() / 2, '\0');
    if (!text.empty() &&
        sodium_hex2bin(WritableBytes(bytes), bytes.size(), text.data(), text.size(), nullptr, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tarnex
