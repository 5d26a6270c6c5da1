/*
 * Works out which day, week and tournament one moment in Unix seconds falls in, and writes that
 * into title data. The constructor does the sums once, by whole division; SeasonOf and Stamp only
 * read its fields, so they agree on one moment.
 */
#include "backend/calendar.h"

#include "base/clock.h"

namespace tarnex::backend {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
constexpr int kDaysInWeek = 7;
constexpr int kWeekdayOfDayZero = 3;  // a Thursday; weeks start on Monday

}  // namespace

// Each field builds on those declared before it, so their order in the struct matters. With a
// tournament every 48 hours and a pause of 6, hour 100 gives tournament 2, next start 144 and end
// 138: it is running.
Calendar::Calendar(const Settings& settings, std::int64_t now)
    : day(static_cast<int>(now / kDay)),
      tournament(static_cast<int>(now / (settings.tournamentEveryHours * kHour))),
      nextTournamentStart((tournament + 1) * kHour * settings.tournamentEveryHours),
      tournamentEnd(nextTournamentStart - settings.tournamentPauseHours * kHour),
      tournamentRunning(now < tournamentEnd) {}

Season Calendar::SeasonOf(std::string_view statistic) const {
    // In the pause the number stays the same and only the end moves on, to the next start.
    if (statistic == kTournamentPoints) return {tournament, tournamentRunning ? tournamentEnd : nextTournamentStart};
    if (statistic == "Weekly Skill Delta") {
        // Day 3, a Sunday, gives (3 + 3) / 7 = 0, and day 4, a Monday, gives 1. Week 0 thus ends
        // as day 1 * 7 - 3 = 4 begins.
        const int week = (day + kWeekdayOfDayZero) / kDaysInWeek;
        return {week, ((week + 1) * kDaysInWeek - kWeekdayOfDayZero) * kDay};
    }
    return {};
}

rules::TitleData Calendar::Stamp(rules::TitleData title) const {
    title.DayCounter = day;
    title.DailyDealRotation = IsoTime((day + 1) * kDay);
    title.TournamentStatus = {
        .Active = tournamentRunning, .NextTournamentStart = nextTournamentStart, .TournamentEnd = tournamentEnd};
    if (tournamentRunning) {
        for (const rules::TournamentDefinition& definition : title.TournamentConfiguration.Tournaments) {
            const std::string& name = definition.DisplayName;
            title.TournamentStatus.ActiveTournaments.push_back({name, name + " " + std::to_string(tournament)});
        }
    }
    return title;
}

std::string IsoTime(std::int64_t unixSeconds) { return FormatIsoTime(unixSeconds * 1000); }

}  // namespace tarnex::backend
