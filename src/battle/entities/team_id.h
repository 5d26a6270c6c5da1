#pragma once

#include "engine/scene/any.h"

namespace tarnex {

/// A side of the match. As a winner, `None` is a draw.
enum class TeamID { None = 0, TeamOne = 1, TeamTwo = 2 };
TARNEX_ENUM(TeamID, None, TeamOne, TeamTwo);

/// Whose an object is, as one client sees it.
enum class Ownership { None = 0, Mine = 1, Theirs = 2 };
TARNEX_ENUM(Ownership, None, Mine, Theirs);

[[nodiscard]] constexpr TeamID OtherTeam(TeamID team) {
    if (team == TeamID::TeamOne) return TeamID::TeamTwo;
    return team == TeamID::TeamTwo ? TeamID::TeamOne : team;
}

}  // namespace tarnex
