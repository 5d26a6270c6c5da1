#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnex {

[[nodiscard]] std::string Gzip(std::string_view data);

/// None when `data` is damaged, cut short, or would unpack to more than `maxBytes`.
[[nodiscard]] std::optional<std::string> Gunzip(std::string_view data, std::size_t maxBytes);

}  // namespace tarnex
