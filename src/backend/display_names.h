#pragma once

#include <string>
#include <string_view>

namespace tarnex::backend {

/// Other players' screens draw the name, so it may hold nothing that they would take for markup or can't show: 3 to
/// 16 UTF-16 units, one of them visible, without brackets, control, format, line or paragraph separators, private or
/// unassigned code points, or white space of any kind at either end.
[[nodiscard]] bool IsValidName(std::string_view name);

/// What two names that look alike have in common: the same text after compatibility normalisation and case folding,
/// which also drops the characters that are drawn as nothing, without white space at either end. "Ada", "ADA", "Ａｄａ"
/// and "Ada" with a no-break space after it have one key. The stored keys are made by this: a change to what it gives
/// needs a schema version that keys the names again.
[[nodiscard]] std::string NameKey(std::string_view name);

}  // namespace tarnex::backend
