#pragma once

#include "backend/world.h"

namespace tarnex::backend {

struct Placing {
    std::string playerId;
    int value;
};

/// Up to `count` players in order of rank, from position `first` (0 is the best).
[[nodiscard]] std::vector<Placing> ReadPlacings(Database& database, std::string_view statistic, int season, int first,
                                                int count);

/// What others may see of a player. Refuses an unknown id.
[[nodiscard]] PlayerProfileModel ReadProfile(World& world, const std::string& playerId,
                                             const PlayerProfileViewConstraints& wanted);

}  // namespace tarnex::backend
