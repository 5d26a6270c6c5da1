#pragma once

#include <string>
#include <string_view>

namespace tarnex {

/// Names the calling thread in the log. The thread that first loaded this program is "main"; another thread that
/// names itself nowhere is "thread-" and a number, given in the order in which threads first ask.
void SetThisThreadName(std::string_view name);
[[nodiscard]] const std::string& ThisThreadName();

}  // namespace tarnex
