/*
 * Scans, splits, hashes and shortens plain strings. The functions keep no state between calls: the
 * scanners carry their position in the caller's `idx`. They leave it on the character they found,
 * so the caller must step past that before scanning on, or the same character is found again.
 */
#include "utilities/text_utilities.h"

#include "foundation/extensions.h"
#include "foundation/zb_log.h"

namespace tarnex {

std::string InitCap(std::string_view text) {
    return text.empty() ? std::string() : ToUpper(text.substr(0, 1)).append(text.substr(1));
}

std::string GetUntilChar(std::string_view text, int& idx, bool mustFind, char& cHit, std::string_view endChars) {
    // An `idx` past the end is clamped to it and yields an empty string.
    const std::size_t start = std::min<std::size_t>(idx, text.size());
    // "Not found" is the largest size_t, so the minimum turns it into the end of the text. In
    // "ab,cd" with a comma, 0 gives "ab" and leaves `idx` at 2, while 3 gives "cd" and leaves it
    // at 5.
    const std::size_t end = std::min(text.find_first_of(endChars, start), text.size());
    const bool found = end < text.size();
    if (mustFind && !found) {
        Fail(LogFormatter::Format("Starting at '%', I couldn't find any char of '%' in text '%'.", idx,
                                  "[ " + StringSeparate(endChars, ", ") + " ]", text));
    }
    cHit = found ? text[end] : ' ';
    idx = static_cast<int>(end);
    return std::string(text.substr(start, end - start));
}

std::string GetUntilChar(std::string_view text, int& idx, bool mustFind, char endChar) {
    char hit = ' ';
    return GetUntilChar(text, idx, mustFind, hit, {&endChar, 1});
}

void EatUntilChar(std::string_view text, int& idx, char endChar) {
    idx = static_cast<int>(std::min(text.find(endChar, idx), text.size()));
}

std::vector<std::string> SplitNonEscapedNonQuoted(std::string_view text, char splitOn) {
    ZBLog::Assert(splitOn != '"', "Splitting on quotes is not supported");
    // There is one field from the start, so an empty text gives one empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == splitOn && !quoted) {
            fields.emplace_back();
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            // An escaped quote is consumed here and doesn't open or close a quoted part. A
            // backslash at the very end has nothing to escape and is kept by the branch below.
            const char escaped = text[++i];
            fields.back() += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            quoted ^= text[i] == '"';
            fields.back() += text[i];
        }
    }
    return fields;
}

std::int32_t GetStableHashCode(std::string_view text) {
    // UTF-16 units go to the two halves in turn. They are unsigned so that overflow wraps, where
    // signed overflow would be undefined.
    std::uint32_t hashes[2] = {5381, 5381};
    int turn = 0;
    const auto mix = [&](std::uint32_t unit) {
        hashes[turn] = (hashes[turn] * 33) ^ unit;
        turn ^= 1;
    };
    while (!text.empty() && text.front() != '\0') {
        const char32_t character = TakeUtf8(text);
        if (character < 0x10000) {
            mix(character);
        } else {
            // Split into a surrogate pair: U+1F600 mixes in 0xD83D and then 0xDE00.
            mix(0xD800 + ((character - 0x10000) >> 10));
            mix(0xDC00 + (character & 0x3FF));
        }
    }
    return static_cast<std::int32_t>(hashes[0] + hashes[1] * 1566083941U);
}

std::string BigNumberDisplay::Display(std::int64_t value, int roundAtDigits, int roundToDigits,
                                      std::string_view separator, bool forceSign) {
    constexpr std::string_view kSuffixes[] = {"", "K", "M", "B", "T", "AA", "BB"};
    const std::string plain = std::to_string(value);
    // Cutting the sign off the text also works for the lowest int64, which can't be negated.
    const std::string digits = plain.substr(value < 0 ? 1 : 0);
    // The longest int64 has 19 digits and so 6 groups, which is the last suffix.
    const std::size_t groups = (digits.size() - 1) / 3;
    if (std::ssize(digits) < roundAtDigits || groups == 0) return plain;

    // One to three digits remain before the point: 1234567 has 2 groups and 1 whole digit, so two
    // decimals give "1.23" and "M".
    const std::size_t whole = digits.size() - groups * 3;
    std::string text = (value < 0 ? "-" : forceSign ? "+" : "") + digits.substr(0, whole);
    if (roundToDigits > 0) text += "." + digits.substr(whole, roundToDigits);
    return text.append(separator).append(kSuffixes[groups]);
}

}  // namespace tarnex
