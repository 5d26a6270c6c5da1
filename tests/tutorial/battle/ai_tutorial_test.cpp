/*
 * Plays the battle "Tutorial3" through its server and checks when the computer may act and which
 * closing line the guide says. The tests of the closing line first bring the match to the same
 * point, with the ship and the lantern placed, and then force an ending: the computer's ship dies
 * or is removed, or the clock runs out on chosen stars and healths. The tests with rows also
 * follow the result into the stored campaign level. Waiting is done on the match's own events, so
 * the order of the steps matters.
 */
#include "tutorial/battle/ai_tutorial.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/health.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/round_timer.h"
#include "battle/match/star_manager.h"
#include "battle/match/win_condition_logic.h"
#include "engine/net/net_server.h"
#include "localization/localization_ids.h"
#include "server/server_test.h"
#include "tutorial/battle/campaign_battle_test.h"

namespace tarnex {
namespace {

class AITutorialTest : public CampaignBattleTest<AITutorial> {
protected:
    AITutorialTest() : CampaignBattleTest("Tutorial3") {}

    // Lands the player's ship and builds the lantern, as the hand shows, and lets the match run on a little.
    void PlaceShipAndLantern() {
        // The ship has to wait until placing is allowed, and the lantern until the entrance is
        // over; each wait fails the test instead of letting a later step run too early.
        const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
        ASSERT_TRUE(RunUntil([&] { return match->OnAllowPlacingShips.Fired(); }));
        const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
        RunFrames(5);
        ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("ship-building"),
                                         tutorial->GetObject().FindChild("Tutorial/PlayerShip")->Position().XY(), 2,
                                         EntityDB::ShipId()));
        ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));
        RunFrames(5);
        ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("lantern-building"),
                                         tutorial->GetObject().FindChild("Tutorial/PlayerLantern")->Position().XY(), 2,
                                         EntityDB::LanternId()));
        RunFrames(30);
        // The tests after this wait for any active dialog, so one that was already open would end
        // their wait at once.
        EXPECT_TRUE(tutorial->ActiveDialogs().empty()) << "nothing is said while the ship stands";
    }
};

TEST_F(AITutorialTest, TheComputerWaitsForThePlayersFirstCardAndTheBlockersGoOnceTheShipsStand) {
    EXPECT_EQ(TeamOf(EntryOf(ada.id)), TeamID::TeamTwo) << "the computer plays for itself, on the left";
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    const Ref<Object> blockers = tutorial->GetObject().FindChild("Tutorial/ShipBlockers");
    ASSERT_TRUE(RunUntil([&] { return match->OnAllowPlacingShips.Fired(); }));
    EXPECT_TRUE(blockers->ActiveSelf());

    const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
    const Vec2 home = tutorial->GetObject().FindChild("Tutorial/PlayerShip")->Position().XY();
    RunFrames(5);
    ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("ship-building"), home, 2, EntityDB::ShipId()));
    ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));
    EXPECT_FALSE(blockers->ActiveSelf());

    const PlayerEntryPtr computer = Service<PlayFabPlayers>()->GetPlayer(PlayerEntry::AiPlayFabId);
    const Ref<ScriptedAi> ai = computer->UserObject->GetComponent<ScriptedAi>();
    EXPECT_TRUE(ai->DisabledAfterShipPlaced);
    // Looked up again at each call. A hand that stays equal is taken to mean that no card was
    // played.
    const auto played = [&] { return computer->PlayerObject()->GetComponent<EntityHandManager>()->CurrentHand(); };
    const auto before = played();
    RunFrames(600);
    EXPECT_EQ(played(), before) << "ten seconds without a card";

    RunFrames(5);
    const Vec2 lantern = tutorial->GetObject().FindChild("Tutorial/PlayerLantern")->Position().XY();
    ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("lantern-building"), lantern, 2, EntityDB::LanternId()));
    // The lantern is the first card after the ship, and placing it is what lets the computer play.
    ASSERT_TRUE(RunUntil([&] { return !ai->DisabledAfterShipPlaced; }));
}

TEST_F(AITutorialTest, TheClosingLineComesWhenTheComputersShipFalls) {
    PlaceShipAndLantern();
    // A failed ASSERT leaves only the helper, not the test, so the test has to stop here before it
    // uses a ship that may not stand.
    if (HasFatalFailure()) return;

    tutorial->AIPlayer()->GetComponent<PlayerShip>()->Ship()->GetComponent<Health>()->Kill();
    ASSERT_TRUE(RunUntil([&] { return !tutorial->ActiveDialogs().empty(); }));
    EXPECT_EQ(tutorial->ActiveDialogs().at(0).ContentId->Name(), "Tutorial_AiVictory");
}

TEST_F(AITutorialTest, TheClosingLineAlsoComesWhenTheComputersShipIsRemovedWithoutDying) {
    PlaceShipAndLantern();
    if (HasFatalFailure()) return;

    const Ref<Object> ship = tutorial->AIPlayer()->GetComponent<PlayerShip>()->Ship();
    // Makes sure that the removal below, and not an earlier death, brings the line.
    ASSERT_TRUE(ship->GetComponent<Health>()->Alive());
    NetServer::Destroy(ship);
    ASSERT_TRUE(RunUntil([&] { return !tutorial->ActiveDialogs().empty(); }));
    EXPECT_EQ(tutorial->ActiveDialogs().at(0).ContentId->Name(), "Tutorial_AiVictory");
}

/// How a training ends: the stars each side has when the clock runs out and, in an overtime, the share of its maximum
/// health that each ship keeps once the burn has begun (each tick takes a hundredth).
struct Ending {
    // Also becomes the last part of the test's name, so it must be unique among the rows and hold
    // only letters, digits or underscores.
    const char* name;
    int playerStars, computerStars;
    // Used only when the stars are equal; the rows decided by stars leave them at 1.
    float playerShare, computerShare;
    // A draw overrides playerWins for the expected winner, but the stored campaign level follows
    // playerWins alone, so a draw needs it false.
    bool playerWins, draw;
    const char* line;

    // GoogleTest finds this by argument-dependent lookup and shows the row's name instead of the
    // struct's bytes.
    friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

class AITutorialEndingTest : public AITutorialTest, public testing::WithParamInterface<Ending> {};

// Only a win passes the training, so the guide's last word tells a player who drew or lost that it comes again. Both
// ships that would burn out at the same tick draw, even with the player's ahead; the computer's ship is down then too.
TEST_P(AITutorialEndingTest, TheClosingLineFollowsTheResult) {
    const Ending& ending = GetParam();
    PlaceShipAndLantern();
    if (HasFatalFailure()) return;
    // The computer's own shots would change the healths that the rows set.
    tutorial->AIPlayerEntry()->UserObject->GetComponent<ScriptedAi>()->DisabledAfterShipPlaced = true;
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    const TeamID player = tutorial->RealPlayer()->GetComponent<Team>()->TeamIdentifier();
    const TeamID computer = TeamOf(*tutorial->AIPlayerEntry());
    // The stars are set before the time is used up, because they decide what follows: unequal
    // stars end the match, equal ones lead to overtime.
    Service<StarManager>()->UpdateStarCount(player, ending.playerStars);
    Service<StarManager>()->UpdateStarCount(computer, ending.computerStars);
    Service<RoundTimer>()->DepleteTime();

    // The healths are set only after overtime has begun, since that is when the burn counts.
    if (ending.playerStars == ending.computerStars) {
        ASSERT_TRUE(RunUntil([&] { return match->OnMatchOvertime.Fired(); }));
        for (const auto& [side, share] : {std::pair{tutorial->RealPlayer(), ending.playerShare},
                                          std::pair{tutorial->AIPlayer(), ending.computerShare}}) {
            const Ref<Health> ship = side->GetComponent<PlayerShip>()->Ship()->GetComponent<Health>();
            // The damage is figured from the current health, so what the burn has already taken
            // doesn't shift the result. With a maximum of 1000, a share of 0.019 leaves 19,
            // whatever the ship had before.
            ship->TakeDamage(ship->CurrentHealth() - ship->MaxHealth() * share, {}, false);
        }
    }
    ASSERT_TRUE(RunUntil([&] { return !tutorial->ActiveDialogs().empty(); }, 5));
    // Asserted before the saved value is read, as there is a result to compare only once the event
    // has fired.
    ASSERT_TRUE(match->OnMatchEndDetailed.Fired());
    const MatchEndEvent& end = match->OnMatchEndDetailed.SavedValue();
    // The draw is tested first; only without one does playerWins choose between the two teams.
    EXPECT_EQ(end.Winner, ending.draw ? TeamID::None : ending.playerWins ? player : computer);
    EXPECT_EQ(end.EndReason, ending.playerStars == ending.computerStars ? "burn-down" : "stars");
    EXPECT_EQ(tutorial->ActiveDialogs().at(0).ContentId->Name(), ending.line);

    // Only a win moves the campaign on: after a draw or a loss the player meets this battle again.
    ada.connection->Disconnect();
    // The stored level is read only after the server asks to quit. Read sooner, it could still be
    // the level from before the battle, which would hide a wrong result in the rows that expect 0.
    ASSERT_TRUE(Await([] { return Engine::QuitRequested(); })) << "the server stays until the backend has the result";
    EXPECT_EQ(Stored(ada)->UserReadOnlyData.CampaignLevel.Value.Value(), ending.playerWins ? 1 : 0);
}

// The empty first argument leaves out a prefix, so a test is called
// AITutorialEndingTest.TheClosingLineFollowsTheResult/AheadInStars.
INSTANTIATE_TEST_SUITE_P(
    , AITutorialEndingTest,
    testing::Values(Ending{"BothBurnOutAtOneTick", 0, 0, 0.019F, 0.011F, false, true, "Tut_Ai_Retry"},
                    Ending{"TheComputerBurnsOutFirst", 0, 0, 0.05F, 0.019F, true, false, "Tutorial_AiVictory"},
                    Ending{"ThePlayerBurnsOutFirst", 0, 0, 0.019F, 0.05F, false, false, "Tut_Ai_Retry"},
                    Ending{"AheadInStars", 1, 0, 1, 1, true, false, "Tutorial_AiVictory"},
                    Ending{"BehindInStars", 0, 1, 1, 1, false, false, "Tut_Ai_Retry"}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnex
