#pragma once

#include <string>
#include <string_view>

namespace tarnex {

/// The text with each control character, line or paragraph separator, malformed byte and backslash written as an
/// escape ("\n", "\x1b", "\u2028", "\\"), for a value from outside in a log: it can't start a line of its own there or
/// move a terminal's cursor, and the escapes can't be told from what was sent.
std::string Printable(std::string_view text);

}  // namespace tarnex
