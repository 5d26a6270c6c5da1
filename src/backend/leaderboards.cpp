/*
 * Serves pages of ranked players, either from a given position or around the caller. Both handlers
 * first load and save the caller's account, then build the page in ReadPage, which reads the
 * placings and a profile for each. PositionOf finds a rank by counting the rows ahead; its tie
 * rule must stay the same as the ORDER BY in ReadPlacings, or a page around the caller could miss
 * them.
 */
#include "backend/leaderboards.h"

#include "backend/calls.h"

namespace tarnex::backend {
namespace {

constexpr int kMaxResults = 100;

// We can't tell where a caller is, and the client takes a profile without a location for an error.
constexpr const char* kUnknownPlace = "Unknown";

GetLeaderboardResult ReadPage(World& world, const LeaderboardRequestCommon& request, int first) {
    Require(first >= 0 && request.MaxResultsCount >= 1, PlayFabErrorCode::InvalidParams,
            "StartPosition or MaxResultsCount is out of range");
    const Season season = world.Today().SeasonOf(request.StatisticName);
    // A request for more than 100 is cut short, not refused.
    const int count = std::min(request.MaxResultsCount, kMaxResults);

    GetLeaderboardResult page;
    if (season.end) page.NextReset = IsoTime(*season.end);
    // A copy, since each entry takes its DisplayName from the profile, so the name is needed even
    // when the request doesn't ask for it.
    PlayerProfileViewConstraints wanted = request.ProfileConstraints;
    wanted.ShowDisplayName = true;
    int position = first;
    for (const Placing& placing : ReadPlacings(world.database, request.StatisticName, season.number, first, count)) {
        const PlayerProfileModel profile = ReadProfile(world, placing.playerId, wanted);
        page.Leaderboard.push_back({placing.playerId, profile.DisplayName, position++, placing.value, profile});
    }
    return page;
}

/// None when the player isn't on the board.
std::optional<int> PositionOf(Database& database, const std::string& playerId, std::string_view statistic, int season) {
    // Two counts, so that each is one range of the index.
    const auto ahead = database.FindLong(
        "SELECT (SELECT count(*) FROM rankings WHERE statistic = ?2 AND season = ?3 AND value > own.value)"
        "     + (SELECT count(*) FROM rankings WHERE statistic = ?2 AND season = ?3 AND value = own.value"
        "        AND (reached, player) < (own.reached, own.player))"
        " FROM rankings AS own WHERE own.player = ?1 AND own.statistic = ?2 AND own.season = ?3",
        playerId, statistic, season);
    // Without a row of the player's own there is no result at all, rather than 0. With values 90,
    // 70 and 70, the later of the two 70s counts 1 and 1 ahead: position 2.
    return ahead ? std::optional(static_cast<int>(*ahead)) : std::nullopt;
}

}  // namespace

std::vector<Placing> ReadPlacings(Database& database, std::string_view statistic, int season, int first, int count) {
    std::vector<Placing> placings;
    // INDEXED BY makes SQLite refuse the query when that index can't serve it, rather than quietly
    // take another plan. A negative LIMIT would mean no limit, hence the max.
    Rows rows = database.Query(
        "SELECT player, value FROM rankings INDEXED BY rankings_in_order WHERE statistic = ? AND season = ?"
        " ORDER BY value DESC, reached, player LIMIT ? OFFSET ?",
        statistic, season, std::max(count, 0), first);
    while (rows.Next()) placings.push_back({rows.Text(0), rows.Int(1)});
    return placings;
}

PlayerProfileModel ReadProfile(World& world, const std::string& playerId, const PlayerProfileViewConstraints& wanted) {
    const auto name = world.database.FindText("SELECT display_name FROM players WHERE id = ?", playerId);
    Require(name, PlayFabErrorCode::AccountNotFound, "There is no such player");

    PlayerProfileModel profile{.PlayerId = playerId};
    if (wanted.ShowDisplayName && !name->empty()) profile.DisplayName = name;
    if (wanted.ShowLocations) profile.Locations.push_back({kUnknownPlace, kUnknownPlace});
    if (wanted.ShowStatistics) {
        Rows rows = world.database.Query("SELECT statistic, value, season FROM rankings WHERE player = ?", playerId);
        while (rows.Next()) {
            const int season = world.Today().SeasonOf(rows.Text(0)).number;
            // A value from an earlier season is shown as 0 under the current season's number; the
            // stored row stays as it is.
            profile.Statistics.push_back({rows.Text(0), rows.Int(2) < season ? 0 : rows.Int(1), season});
        }
    }
    return profile;
}

GetLeaderboardResult Handle(World& world, const Caller& caller, const GetLeaderboardRequest& request) {
    // Saving enters the caller in a season that began after the login. The client can't show an empty board.
    Account account = world.Load(caller.playerId);
    world.Save(account);
    return ReadPage(world, request, request.StartPosition);
}

GetLeaderboardResult Handle(World& world, const Caller& caller, const GetLeaderboardAroundPlayerRequest& request) {
    Account account = world.Load(caller.playerId);
    world.Save(account);

    const int season = world.Today().SeasonOf(request.StatisticName).number;
    if (const auto position = PositionOf(world.database, caller.playerId, request.StatisticName, season)) {
        // Half of the other places go above the caller: at position 10, 5 results start at 8 and 4
        // start at 9. The clamp serves this sum alone, as ReadPage still refuses a count below 1.
        const int above = (std::clamp(request.MaxResultsCount, 1, kMaxResults) - 1) / 2;
        return ReadPage(world, request, std::max(*position - above, 0));
    }

    // Without the statistic, the caller comes after everyone who has it.
    const auto ranked = world.database.FindLong("SELECT count(*) FROM rankings WHERE statistic = ? AND season = ?",
                                                request.StatisticName, season);
    const int last = static_cast<int>(ranked.value());
    // Starting after the last ranked row gives the checks and NextReset, but normally no placings.
    // With 40 players ranked, the caller is then added at position 40 with the value 0.
    GetLeaderboardResult page = ReadPage(world, request, last);
    const PlayerProfileModel profile = ReadProfile(world, caller.playerId, request.ProfileConstraints);
    page.Leaderboard.push_back({caller.playerId, profile.DisplayName, last, 0, profile});
    return page;
}

}  // namespace tarnex::backend
