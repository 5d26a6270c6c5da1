#pragma once

#include <string_view>

namespace tarnex {

/// Takes as long wherever two texts of one length differ, so that a secret can't be guessed piece by piece.
[[nodiscard]] bool SecretsMatch(std::string_view a, std::string_view b);

}  // namespace tarnex
