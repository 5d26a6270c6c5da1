#pragma once

#include <cstdint>
#include <optional>

#include "backend/content.h"

namespace tarnex::backend {

inline constexpr const char* kTournamentPoints = "TournamentPoints";

/// The stretch of time for which a statistic counts.
struct Season {
    int number = 0;
    std::optional<std::int64_t> end;
};

/// Where a moment falls among the days, weeks and tournaments, which are all counted from 1970 in UTC. Nothing of
/// this is stored, so a backend that was switched off catches up by itself.
struct Calendar {
    Calendar(const Settings& settings, std::int64_t now);

    /// Season 0, without an end, for a statistic that never resets.
    [[nodiscard]] Season SeasonOf(std::string_view statistic) const;
    /// `title` with the members that follow the clock filled in.
    [[nodiscard]] rules::TitleData Stamp(rules::TitleData title) const;

    bool operator==(const Calendar&) const = default;

    int day;
    /// The one that is running, or has just ended.
    int tournament;
    std::int64_t nextTournamentStart;
    std::int64_t tournamentEnd;
    bool tournamentRunning;
};

[[nodiscard]] std::string IsoTime(std::int64_t unixSeconds);

}  // namespace tarnex::backend
