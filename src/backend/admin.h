#pragma once

#include <span>

#include "backend/world.h"

namespace tarnex::backend {

extern const char* const kAdminHelp;

/// Runs one of the operator's commands and returns what to print. Throws, having changed nothing, when it can't.
std::string RunAdminCommand(World& world, std::span<const std::string> words);

}  // namespace tarnex::backend
