#pragma once

#include <string>

namespace tarnex {

/// What every peer of a match should agree on once its changes have all arrived: the stars, the health of each
/// networked object that has any, and the ground. One line, for the log and for comparing.
[[nodiscard]] std::string DescribeMatchState();

}  // namespace tarnex
