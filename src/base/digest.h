#pragma once

#include <string>
#include <string_view>

namespace tarnex {

/// A one-way hash as 64 hexadecimal digits: what is kept or compared in place of a secret that is too long to guess.
/// With a key, of 16 to 64 bytes, it is a signature.
[[nodiscard]] std::string Digest(std::string_view text, std::string_view key = {});

}  // namespace tarnex
