/*
 * Battles are played from start to finish on a server inside the test process, and the tests check
 * both the messages sent to the clients and what the backend has stored afterwards. StartMatch
 * seats and spawns both accounts; a test then moves the clock, the stars or a ship's health along
 * and reads the outcome through End. SentMail hands over what went out since it was last asked, so
 * reading it also sets the starting point for the next check. Pass, RunFor and RunUntil move game
 * time, whereas Await waits for other processes with the clock nearly still.
 */
#include "battle/entities/health.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/info_stats.h"
#include "battle/match/rated_player.h"
#include "battle/match/round_timer.h"
#include "battle/match/star_manager.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/win_condition_logic.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "server/server_test.h"

#include <iostream>

namespace tarnex {
namespace {

using testing::ElementsAre;

// Remote calls by their hashes.
constexpr std::uint32_t kAllSpawned = 218309210;
constexpr std::uint32_t kMapSpawned = 516718990;
constexpr std::uint32_t kRatings = 109287143;
constexpr std::uint32_t kShowTimer = 3312073787;
constexpr std::uint32_t kClearDisplay = 3002536823;
constexpr std::uint32_t kShipsPlaced = 3974159863;
constexpr std::uint32_t kBattleMessage = 2175327330;
constexpr std::uint32_t kMatchStart = 2992667674;
constexpr std::uint32_t kStars = 2288816099;
constexpr std::uint32_t kSixtySeconds = 189343659;
constexpr std::uint32_t kThirtySeconds = 3599944764;
constexpr std::uint32_t kTenSeconds = 3189920949;
constexpr std::uint32_t kRatingChange = 513019956;
constexpr std::uint32_t kMatchEnd = 517066387;
constexpr std::uint32_t kCardStat = 2342804666;

class MatchTest : public ServerTest {
protected:
    // A fatal assertion leaves only this helper, not the test that called it. Callers therefore
    // wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on with a match that never began.
    void StartMatch() {
        for (Account* account : {&ada, &bob}) {
            Announce(*account);
            ASSERT_TRUE(Join(*account));
        }
        PlaceShips();
    }
    // Spawning is awaited with the clock nearly still; the countdown to the start then needs game
    // time, hence RunUntil.
    static void PlaceShips() {
        ASSERT_TRUE(AwaitSpawn());
        ASSERT_TRUE(RunUntil([] { return Match()->OnMatchStart.Fired(); }));
    }
    /// Coarse frames, for the long stretches in which only the clock moves.
    static void Pass(float seconds) { RunFrames(static_cast<int>(seconds * 4), 0.25); }
    // Returns once the timer shows the given value or less, and loops for as long as it shows
    // more, so the round clock must be running.
    static void PassUntilTimerShows(int seconds) {
        while (Service<RoundTimer>()->TimeToShow() > seconds) RunFrames(1, 0.25);
    }
    static Ref<GameLifeCycle> Match() { return Service<GameLifeCycle>(); }
    // Reads the value saved when the event fired, so the match has to be over before this is
    // called.
    static const MatchEndEvent& End() { return Match()->OnMatchEndDetailed.SavedValue(); }
    static TeamID Side(const Account& account) { return TeamOf(EntryOf(account.id)); }
    static Ref<Health> Ship(const Account& account) { return ShipOf(EntryOf(account.id))->GetComponent<Health>(); }
    // Takes off whatever lies above the given share of full health. With a maximum of 1000 and an
    // unhurt ship, a share of 0.49 means 510 damage; a share of 0 takes all that is left. The
    // frames afterwards let the server react.
    static void Wear(const Account& account, float shareLeft) {
        const Ref<Health> ship = Ship(account);
        ship->TakeDamage(ship->CurrentHealth() - ship->MaxHealth() * shareLeft, {}, false);
        RunFrames();
    }
    // Asks the backend afresh on each poll. The count must be exactly 1, so this suits an
    // account's first match.
    bool AwaitReport(const Account& account) const {
        return Await([&] { return Stored(account)->Statistic("Games Played").Value() == 1; });
    }
};

TEST_F(MatchTest, TheClockWarnsThreeTimesAndUnequalStarsDecideWhenItRunsOut) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    const std::vector<std::uint32_t> opening{kMapSpawned,  kAllSpawned,    kClearDisplay,
                                             kShipsPlaced, kBattleMessage, kMatchStart};
    EXPECT_EQ(SentMail(ada.connection).Calls(opening), opening);
    // A full round is 180 seconds and the timer has already counted the three seconds before the
    // start.
    EXPECT_NEAR(Service<RoundTimer>()->TimeToShow(), 177, 1);
    Service<StarManager>()->UpdateStarCount(Side(ada), 2);
    Service<StarManager>()->UpdateStarCount(Side(bob), 1);
    // The income is noted now and compared after the warnings, when it must have grown.
    const auto energy = EntryOf(ada.id).PlayerObject()->GetComponent<SyncCurrency>();
    const float income = energy->Increment();

    const std::vector<std::uint32_t> warnings{kSixtySeconds, kThirtySeconds, kTenSeconds};
    for (const auto& [seconds, warning] : {std::pair{60, kSixtySeconds}, {30, kThirtySeconds}, {10, kTenSeconds}}) {
        PassUntilTimerShows(seconds + 1);
        // One second before the mark nothing may have been sent. This read also empties the mail,
        // so the next one sees just the warning for this mark.
        EXPECT_THAT(SentMail(ada.connection).Calls(warnings), ElementsAre());
        PassUntilTimerShows(seconds);
        EXPECT_THAT(SentMail(ada.connection).Calls(warnings), ElementsAre(warning));
    }
    EXPECT_GT(energy->Increment(), income);

    PassUntilTimerShows(0);
    // Two stars against one settle the match when time runs out, so overtime must not begin.
    EXPECT_FALSE(Match()->OnMatchOvertime.Fired());
    EXPECT_EQ(End().Winner, Side(ada));
    EXPECT_THAT(SentMail(ada.connection).Calls({kRatingChange, kMatchEnd}), ElementsAre(kRatingChange, kMatchEnd));

    // The statistics reach the backend some time after the match ends; reading them earlier would
    // find the old values.
    ASSERT_TRUE(AwaitReport(ada) && AwaitReport(bob));
    const auto rated = EntryOf(ada.id).PlayerObject()->GetComponent<RatedPlayer>();
    EXPECT_GT(rated->RatingChange(), 0);
    // The account started with no rating, so the stored rating equals the change. Planet progress
    // is 2 because that is the number of stars the winner held, and the loser's rating stays at 0.
    EXPECT_EQ(Stored(ada)->Statistic("Skill Rating").Value(), rated->RatingChange());
    EXPECT_EQ(Stored(ada)->UserReadOnlyData.PlanetCrateStatus.Value.PlanetProgress.Value(), 2);
    EXPECT_EQ(Stored(bob)->Statistic("Losses").Value(), 1);
    EXPECT_EQ(Stored(bob)->Statistic("Skill Rating").Value(), 0);
}

TEST_F(MatchTest, EqualStarsLeadToABurnDownThatTheWeakerShipLoses) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Service<RoundTimer>()->DepleteTime();

    ASSERT_TRUE(RunUntil([] { return Match()->OnMatchOvertime.Fired(); }));
    // The first tick comes with overtime itself: these are ships that entered it at 3% and 50%.
    Wear(ada, 0.0199F);
    // The figures fit a burn of one percent of full health every half second. A share just under
    // 2% makes sure that the second tick from here is fatal despite rounding.
    Wear(bob, 0.49F);

    // One tick falls within 0.7 seconds and leaves the weaker ship just under 1%. The second falls
    // within the next 0.5 and destroys it, while the other ship goes from 49% to 47%.
    RunFor(0.7);
    EXPECT_FALSE(Match()->OnMatchEnd.Fired());
    RunFor(0.5);
    EXPECT_EQ(End().Winner, Side(bob));
    EXPECT_EQ(End().EndReason, "burn-down");
    EXPECT_NEAR(Ship(bob)->HealthPercentage(), 0.47F, 0.001F);
}

TEST_F(MatchTest, ShipsThatBurnOutInOneTickDrawByTheBurnDown) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Service<RoundTimer>()->DepleteTime();

    ASSERT_TRUE(RunUntil([] { return Match()->OnMatchOvertime.Fired(); }));
    Wear(ada, 0.0199F);
    // With equal health both ships reach zero in the same tick, and neither side may win because
    // it was handled first.
    Wear(bob, 0.0199F);

    ASSERT_TRUE(RunUntil([] { return Match()->OnMatchEnd.Fired(); }, 2));
    EXPECT_EQ(End().Winner, TeamID::None);
    EXPECT_EQ(End().EndReason, "burn-down");
}

TEST_F(MatchTest, UntouchedShipsDraw) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Service<RoundTimer>()->DepleteTime();
    // From full health the first tick comes with overtime and 99 more are needed, which at two a
    // second takes about 49.5 seconds: not yet over at 47, but soon after.
    RunFor(47);
    EXPECT_FALSE(Match()->OnMatchEnd.Fired());
    ASSERT_TRUE(RunUntil([] { return Match()->OnMatchEnd.Fired(); }, 4));
    EXPECT_EQ(End().Winner, TeamID::None);
    // Without waiting for the report, the sum below would be zero even if a win or a loss were
    // still on its way.
    ASSERT_TRUE(AwaitReport(ada));
    EXPECT_EQ(Stored(ada)->Statistic("Wins").Value() + Stored(ada)->Statistic("Losses").Value(), 0);
}

TEST_F(MatchTest, ADestroyedShipEndsTheMatchAndTheServerStaysUntilTheBackendHasTheResult) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    EXPECT_TRUE(Singletons::MainInstance().TryGet<InfoStats>()) << "a versus match keeps counters per player";
    // The backend goes down before the match is decided, so the result cannot be delivered at
    // first. Waiting for the process makes sure that it is really gone.
    backend.Running().Process().Signal(SIGKILL);
    ASSERT_TRUE(backend.Running().Process().Wait(kPatienceSeconds));
    Wear(bob, 0);
    EXPECT_EQ(End().Winner, Side(ada));
    EXPECT_FALSE(Join(bob));
    ada.connection->Disconnect();
    // Even with the match over and a player gone, a minute without the backend must not make the
    // server quit, or the result would be lost.
    Pass(60);
    EXPECT_FALSE(Engine::QuitRequested());

    backend.Restart();
    // Quarter-second frames are used instead of Await, whose clock hardly moves, so that delays
    // counted in game time can run out.
    ASSERT_TRUE(WaitUntil([] {
        RunFrames(1, 0.25);
        return Engine::QuitRequested();
    }));
    EXPECT_EQ(Stored(ada)->Statistic("3 Star Victories").Value(), 1);
}

TEST_F(MatchTest, APlayerWhoComesBackInTimeIsCaughtUpAloneAndOneWhoDoesNotLoses) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Service<StarManager>()->UpdateStarCount(Side(ada), 1);
    bob.connection->Disconnect();
    // Twenty seconds is within the time allowed for a return; the 31 seconds at the end of this
    // test are beyond it.
    Pass(20);
    (void)SentMail(ada.connection);
    ASSERT_TRUE(Join(bob));
    RunFrames();
    // The returning player gets the current state in this order, including the timer and the
    // stars. The other player's mail was emptied before the return and must hold none of it.
    const std::vector<std::uint32_t> catchUp{kMapSpawned, kRatings, kShowTimer, kShipsPlaced, kMatchStart, kStars};
    EXPECT_EQ(SentMail(bob.connection).Calls(catchUp), catchUp);
    EXPECT_THAT(SentMail(ada.connection).Calls(catchUp), ElementsAre());

    // A second return replaces a connection that the server still believes in, and doubles nothing.
    const ConnectionPtr stale = bob.connection;
    ASSERT_TRUE(Join(bob));
    // Longer than the time allowed for a return, so a timeout still running for the replaced
    // connection would end the match here.
    Pass(40);
    EXPECT_FALSE(stale->Connected());
    EXPECT_FALSE(Match()->OnMatchEnd.Fired());
    (void)SentMail(bob.connection);
    // A modification of zero still sends one update. Two would mean that the second return had
    // registered the player's listeners twice.
    ShipOf(EntryOf(bob.id))
        ->GetComponent<StatLoader>()
        ->Parent()
        ->Get(Assets::Load<Stat>("MaxHealth"))
        ->AddModification(0);
    EXPECT_EQ(SentMail(bob.connection).Calls({kCardStat}).size(), 1U);

    bob.connection->Disconnect();
    Pass(31);
    EXPECT_EQ(End().Winner, Side(ada));
    EXPECT_EQ(End().EndReason, "disconnect-Active");
}

TEST_F(MatchTest, PingRepliesThatNobodyAskedForAreLoggedAFewTimesASecond) {
    constexpr std::uint32_t kPingReply = 0xDEEF86C6;
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    const std::uint32_t user = EntryOf(ada.id).UserObject->GetComponent<NetObject>()->NetId();
    std::size_t logged = 0;
    // The listener refers to the counter above it and is destroyed first, so the counter must stay
    // declared before it.
    const EngineLogListener listener([&](LogKind, std::string_view text) {
        if (ContainsText(text, "Unknown ping ID")) logged += text.size();
    });
    // 30 000 at 5 000 a second.
    for (int frame = 0; frame < 600; ++frame) {
        // Each frame covers 0.01 seconds and brings 50 replies, so 600 frames make six seconds.
        // Logging each reply would take at least 15 bytes for the searched words alone, or 450,000
        // in all, against the 2,000 allowed.
        Mailbox client;
        for (int reply = 0; reply < 50; ++reply) client.Post(NetMessage::Command, PackMessage(kPingReply, user, 1));
        for (Mailbox::Packet& packet : client.TakeOutgoing()) ada.connection->Mail().Accept(std::move(packet.bytes));
        RunFrames(1, 0.01);
    }
    std::cout << "Unknown ping replies logged " << logged << " bytes\n";
    EXPECT_GT(logged, 0U);
    EXPECT_LT(logged, 2000U);
    EXPECT_TRUE(ada.connection->Connected());
}

class CampaignTest : public MatchTest {
protected:
    // The content is written in the constructor because gtest runs it before SetUp, which loads
    // the server scene.
    CampaignTest() {
        WriteContent("assets/TestBattle.json", R"({"type": "TutorialId", "Map": "Verdance",
            "towers": ["frost-boomerang-building"], "crateName": "TutorialCrate", "crateVarient": "3"})");
        WriteContent("assets/Campaign.json", R"({"type": "TutorialCollection", "value": ["TestBattle"]})");
    }
};

TEST_F(CampaignTest, AWinBringsItsCrateAndTheNextLevelAndLeavesTheRatingsAlone) {
    // An earlier draw gives the account ratings of 100 and 90. Starting from zero, a rating that
    // was wiped could not be told from one left alone.
    const auto rated = std::make_shared<TarnexMetagame::MatchRewardAction>(
        false, false, 0, TarnexMetagame::MatchOutcomeStatEffect{.Draw = 100},
        TarnexMetagame::MatchOutcomeStatEffect{.Draw = 90});
    const ReportMatchRequest earlier{.MatchId = "earlier", .PlayFabId = ada.id, .Reward = rated->ToJson()};
    ASSERT_TRUE(SendAndWait(ServerBackend::MakeCall(earlier.kCall, json_record::Write(earlier))).Succeeded());

    EXPECT_EQ(Announce(ada, "campaign"), Json(SeatAnswer::kAccepted));
    // The campaign battle has one seat, which is already taken.
    EXPECT_EQ(Announce(bob, "campaign"), Json(SeatAnswer::kNotNow));
    ASSERT_TRUE(Join(ada));
    ASSERT_TRUE(AwaitSpawn());
    EXPECT_EQ(Side(ada), TeamID::TeamOne);
    EXPECT_FALSE(Singletons::MainInstance().TryGet<InfoStats>()) << "nothing counts in a campaign battle";
    Service<WinConditionLogic>()->ServerEndMatch(Side(ada), "test", true);

    // The player is read once more after the level has risen, and the checks below share that one
    // reading.
    ASSERT_TRUE(Await([&] { return Stored(ada)->UserReadOnlyData.CampaignLevel.Value.Value() == 1; }));
    const auto player = Stored(ada);
    EXPECT_EQ(player->Statistic("Skill Rating").Value(), 100);
    EXPECT_EQ(player->Statistic("MMR").Value(), 90);
    // The battle's own variant, which a player still in the first league is given.
    EXPECT_EQ(player->UserReadOnlyData.CrateSlots.Value.Slots.Get(0).Key(), "TutorialCrate_3");
    // The tower is lent for the battle and must not end up among the player's items.
    EXPECT_EQ(player->FindItem("frost-boomerang-building"), nullptr);
}

/// A campaign battle whose map halves the round.
class ShortRoundTest : public CampaignTest {
protected:
    // The base constructor has already written TestBattle.json; this one runs later and replaces
    // it with a battle on the new map that also has a round timer. A change of -0.5 turns 180
    // seconds into 90.
    ShortRoundTest() {
        WriteContent("assets/Data/Maps/ShortRound.json", R"({"type": "MapID"})");
        WriteContent("templates/Maps/ShortRound.json", R"({"extends": "Maps/Verdance", "components": {
            "ApplyStatModifiers": {"gameMods": [{"Stat": "GameLength", "Change": -0.5}]}}})");
        WriteContent("assets/TestBattle.json", R"({"type": "TutorialId", "Map": "Data/Maps/ShortRound",
            "towers": ["frost-boomerang-building"], "crateName": "TutorialCrate", "crateVarient": "3",
            "DoRoundTimer": true})");
    }
};

TEST_F(ShortRoundTest, IsPlayedToItsOwnClock) {
    ASSERT_EQ(Announce(ada, "campaign"), Json(SeatAnswer::kAccepted));
    ASSERT_TRUE(Join(ada));
    ASSERT_NO_FATAL_FAILURE(PlaceShips());
    // Counted from the landing, three seconds before the start.
    EXPECT_NEAR(Service<RoundTimer>()->TimeToShow(), 87, 1);
    PassUntilTimerShows(0);
    EXPECT_TRUE(Match()->OnMatchOvertime.Fired()) << "untouched ships go on into overtime after half a round";
}

TEST_F(CampaignTest, ABattleThatIsLeftEndsAtOnceAndIsFoughtAgainFromTheStart) {
    ASSERT_EQ(Announce(ada, "campaign"), Json(SeatAnswer::kAccepted));
    ASSERT_TRUE(Join(ada));
    ASSERT_TRUE(AwaitSpawn());
    ada.connection->Disconnect();
    // Await moves the clock by 0.0001 seconds a frame, so a wait of some 30 seconds for a return
    // would take about 300,000 frames.
    ASSERT_TRUE(Await([] { return Engine::QuitRequested(); })) << "no waiting for a return";
    EXPECT_FALSE(Match()->OnMatchEnd.Fired()) << "neither a win nor a loss";
    EXPECT_EQ(Stored(ada)->UserReadOnlyData.CampaignLevel.Value.Value(), 0);
}

}  // namespace
}  // namespace tarnex
