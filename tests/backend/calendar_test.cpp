/*
 * Checks what changes when the calendar turns: the daily crate and deals, the order and weekly
 * reset of leaderboards, and tournaments with their prizes. Players log in and have a statistic
 * set, then the tests move an adjustable clock, by some seconds or straight to a moment that the
 * backend announced, and ask again. The order in which players are made matters, as it decides
 * ties.
 */
#include "backend_test.h"

namespace tarnex::backend {
namespace {

class Seasons : public BackendTest {
protected:
    // Moves the clock on after the edit, so that players made in a row reach their values at
    // different times. Without that step, nothing would say which of two equal players came first.
    Session PlayerWith(const std::string& device, const char* statistic, int value) {
        const Session who = Login(device);
        Edit(who, [&](rules::Player& player) { player.Statistic(statistic).Set(value); });
        clock.Advance(1);
        return who;
    }

    Json Board(const Session& who, const char* call, const char* statistic, int count) {
        return Call(who, call,
                    R"({"ProfileConstraints": {"ShowStatistics": true}})"_json.Set("StatisticName", statistic)
                        .Set("MaxResultsCount", count))["data"];
    }

    /// As [position, player] pairs.
    static Json Order(const Json& board) {
        Json order = Json::Array();
        for (const Json& entry : board["Leaderboard"].Items())
            order.Push(Json::Array({entry["Position"], entry["PlayFabId"]}));
        return order;
    }
    static Json Row(int position, const Session& who) { return Json::Array({position, who.id}); }

    void MoveTo(std::int64_t unixSeconds) { clock.SetUtcMilliseconds(unixSeconds * 1000); }
};

TEST_F(Seasons, DayAndDealsTurnAtMidnightUtc) {
    const Session who = Login();
    const Json daily = R"([{"Type": "ConsumeDailyCrateAction"}])"_json;
    EXPECT_EQ(PlayerOf(who)->TitleData->DailyDealRotation, "2027-03-10T00:00:00.000Z");
    EXPECT_EQ(Apply(who, daily)["FunctionResult"]["Applied"], 1);
    // The clock starts at noon of 10 March, so twelve hours less one second is still the same day
    // and the crate is refused. One more second is midnight.
    clock.Advance(12 * kHour - 1);
    EXPECT_EQ(Apply(who, daily)["FunctionResult"]["Applied"], 0);
    clock.Advance(1);
    EXPECT_EQ(Apply(who, daily)["FunctionResult"]["Applied"], 1);
    EXPECT_EQ(Function(who, "getTime")["FunctionResult"], Clock::UtcSeconds());
}

TEST_F(Seasons, BoardRanksByValueThenByWhoWasFirstAndAlwaysHoldsTheCaller) {
    const Session early = PlayerWith("early", "Skill Rating", 50);
    const Session late = PlayerWith("late", "Skill Rating", 50);
    const Session best = PlayerWith("best", "Skill Rating", 90);
    const Session fresh = Login("fresh");

    EXPECT_EQ(Order(Board(fresh, "GetLeaderboard", "Skill Rating", 2)), Json::Array({Row(0, best), Row(1, early)}));
    EXPECT_EQ(Order(Board(late, "GetLeaderboardAroundPlayer", "Skill Rating", 1)), Json::Array({Row(2, late)}));
    // The count includes the player asked about: 1 gives that row alone, 3 adds a neighbour on
    // either side. The player "fresh" has no rating set, yet stands behind the others at position
    // 3.
    EXPECT_EQ(Order(Board(late, "GetLeaderboardAroundPlayer", "Skill Rating", 3)),
              Json::Array({Row(1, early), Row(2, late), Row(3, fresh)}));
    EXPECT_EQ(Order(Board(fresh, "GetLeaderboardAroundPlayer", "Unheard", 1)), Json::Array({Row(0, fresh)}));

    const Json top = Board(fresh, "GetLeaderboard", "Skill Rating", 1)["Leaderboard"][0];
    EXPECT_EQ(top["StatValue"], 90);
    EXPECT_FALSE(top["Profile"].Has("DisplayName"));
    EXPECT_THAT(top["Profile"]["Statistics"].Items(),
                testing::Contains(R"({"Name": "Skill Rating", "Value": 90, "Version": 0})"_json));
}

TEST_F(Seasons, WeeklyBoardStartsOverOnMonday) {
    const Session winner = Login("winner");
    const Session idle = Login("idle");
    AsServer("ReportMatch", Win(winner, "first", 30));
    const Json board = Board(idle, "GetLeaderboard", "Weekly Skill Delta", 5);
    EXPECT_EQ(board["Leaderboard"][0]["StatValue"], 30);
    ASSERT_EQ(board["NextReset"], "2027-03-15T00:00:00.000Z");

    // NextReset parses to milliseconds, while MoveTo takes seconds. Landing on the very moment
    // announced shows that it already belongs to the new week.
    MoveTo(ParseIsoTime(board.GetString("NextReset")).value() / 1000);
    EXPECT_EQ(Order(Board(idle, "GetLeaderboard", "Weekly Skill Delta", 5)), Json::Array({Row(0, idle)}));
    AsServer("ReportMatch", Win(winner, "second", 55));
    // The second match leads to 55, of which 30 was reached before Monday, so the new week shows
    // 55 - 30 = 25.
    EXPECT_EQ(Board(idle, "GetLeaderboard", "Weekly Skill Delta", 5)["Leaderboard"][0]["StatValue"], 25);
}

TEST_F(Seasons, TournamentCanBeJoinedOnlyWhileItRuns) {
    const Session who = PlayerWith("who", "Level", 9);
    const rules::CurrentTournamentStatus status = PlayerOf(who)->TitleData->TournamentStatus;
    const Json join = Json::Array(
        {Json::Object({{"Type", "JoinTournamentAction"}, {"TournamentID", At(status.ActiveTournaments, 0).ID}})});
    Apply(who, join);
    EXPECT_TRUE(PlayerOf(who)->GetActiveTournament());

    MoveTo(status.TournamentEnd);
    EXPECT_FALSE(PlayerOf(who)->TitleData->TournamentStatus.Active);
    MoveTo(status.NextTournamentStart);
    EXPECT_TRUE(PlayerOf(who)->TitleData->TournamentStatus.Active);
    EXPECT_FALSE(PlayerOf(who)->GetActiveTournament());
    // The action still names the tournament that ended, so it is refused although another one is
    // running.
    EXPECT_EQ(Apply(who, join)["FunctionResult"]["Applied"], 0);
}

TEST_F(Seasons, PlacementsAreRewardedOnceHoweverLongTheBackendWasAway) {
    BackendContent content = world->content;
    content.title.TournamentConfiguration.EventRewards = {{1, "GoldCrate"}, {2, "SilverCrate"}};
    // One pass comes back at the moment the tournament ends, the other forty days later. The
    // number also goes into the device names, which gives each pass players of its own.
    for (const int away : {0, 40 * kDay}) {
        Start(content);
        const std::string round = std::to_string(away);
        for (const int points : {10, 30, 20, 0}) PlayerWith(round + std::to_string(points), kTournamentPoints, points);
        MoveTo(world->Today().tournamentEnd + away);

        const auto opened = [&](int points) {
            // Restarting before each opening shows that the prize is given once and not again at a
            // later start: 30 points bring the gold crate, then an empty list. With 10 points a
            // player is third, for which no reward is set.
            Start(content);
            return Function(Login(round + std::to_string(points)), "openCrates")["FunctionResult"]["OpenedCrates"];
        };
        EXPECT_EQ(opened(30), Json::Array({"GoldCrate"}));
        EXPECT_EQ(opened(20), Json::Array({"SilverCrate"}));
        for (const int points : {30, 10, 0}) EXPECT_EQ(opened(points), Json::Array()) << points;

        MoveTo(world->Today().nextTournamentStart);
        EXPECT_EQ(PlayerOf(Login(round + "30"))->Statistic(kTournamentPoints).Value(), 0);
    }
}

}  // namespace
}  // namespace tarnex::backend
