/*
 * Rewrites text from front to back, one ASCII byte or one UTF-8 character at a time. Each step
 * shortens the remaining text, so the loop ends on malformed input too.
 */
#include "base/printable.h"

#include "base/strings.h"

namespace tarnex {

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte < 0x80) {
            text.remove_prefix(1);
            if (byte == '\\') {
                shown += "\\\\";
            } else if (byte == '\n') {
                shown += "\\n";
            } else if (byte == '\r') {
                shown += "\\r";
            } else if (byte == '\t') {
                shown += "\\t";
            } else if (byte < 0x20 || byte == 0x7f) {
                shown += Printf("\\x%02x", byte);
            } else {
                shown += static_cast<char>(byte);
            }
            continue;
        }
        const std::string_view before = text;
        const char32_t character = TakeUtf8(text);
        const std::string_view taken = before.substr(0, before.size() - text.size());
        // A real U+FFFD in the text decodes to the same character as a failure does; only its
        // three bytes tell the two apart.
        if (character == kReplacementCharacter && taken != "\xEF\xBF\xBD") {
            // A malformed sequence: its first byte alone, and the rest looked at afresh.
            shown += Printf("\\x%02x", byte);
            // The bytes C3 28 become "\xc3(", as the 28 is read again as ASCII.
            text = before.substr(1);
        } else if (character < 0xA0 || character == 0x2028 || character == 0x2029) {
            shown += Printf("\\u%04x", static_cast<unsigned>(character));
        } else {
            shown += taken;
        }
    }
    return shown;
}

}  // namespace tarnex
