#pragma once

#include <cstddef>

namespace tarnex {

class BakeJob;

struct ArtBakeCounts {
    std::size_t spritesRendered = 0;
    std::size_t atlasesPacked = 0;
};

/// Brings `art/` of the job's output up to date with `art/` of its content. Faults are added to the job's errors.
ArtBakeCounts BakeArt(BakeJob& job);

}  // namespace tarnex
