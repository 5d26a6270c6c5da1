#pragma once

#include <cstddef>

namespace tarnex {

class BakeJob;

/// Brings `sounds/` of the job's output up to date with the recipes of its content, and says how many had to be
/// rendered. Faults are added to the job's errors.
std::size_t BakeSounds(BakeJob& job);

}  // namespace tarnex
