#pragma once

#include <string>
#include <string_view>

namespace tarnex::backend {

/// Other players' screens draw the name, so it may hold nothing that they would take for markup or can't show: 3 to
/// 16 UTF-16 units, one of them visible, without brackets, control or format characters, or space at either end.
[[nodiscard]] bool IsValidName(std::string_view name);

/// What two names that look alike have in common: the same text after compatibility normalisation and case folding,
/// which also drops the characters that are drawn as nothing. "Ada", "ADA" and "Ａｄａ" have one key.
[[nodiscard]] std::string NameKey(std::string_view name);

}  // namespace tarnex::backend
