/*
 * Plays the second campaign battle as a player would and checks what the tutorial does at each
 * step. Both tests begin by waiting for ship placement to open and dropping the ship, since the
 * rest of the match follows from that. One then looks at the hand at match start; the other goes
 * through the dialog lines in order, up to a raised shield and the opposing laser's regular fire.
 * The helpers keep nothing between calls and act on the running battle through the fixture's
 * tutorial.
 */
#include "tutorial/battle/shield_tutorial.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/game_life_cycle.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "server/server_test.h"
#include "tutorial/battle/campaign_battle_test.h"

namespace tarnex {
namespace {

// The shield battle on the real server, with the test as the player's client: it reports the dialog as the box would,
// and drops and aims as the hand and the drag would.
class ShieldTutorialTest : public CampaignBattleTest<ShieldTutorial> {
protected:
    // The base constructor writes a campaign that holds this level alone, before SetUp takes the
    // seat.
    ShieldTutorialTest() : CampaignBattleTest("Tutorial2") {}

    [[nodiscard]] Ref<Object> Player() const { return tutorial->RealPlayer(); }
    [[nodiscard]] float Energy() const { return Player()->GetComponent<PlayerCurrency>()->Currency(); }
    [[nodiscard]] Vec2 Spot(const std::string& name) {
        return Scenes::FindAll<TutorialBase>().at(0)->GetObject().FindChild("Tutorial/" + name)->Position().XY();
    }

    /// The box starts the line and types it out.
    void Read(int id) const {
        tutorial->OnPlayerNextDialog(id);
        tutorial->OnPlayerDialogFullyShowing(id);
    }
    // Waits without reporting anything to the tutorial, so the caller still has to read the line.
    bool AwaitLine(int id) const {
        return RunUntil([&] {
            return std::ranges::any_of(tutorial->ActiveDialogs(),
                                       [&](const ContentIdMapping& line) { return line.Id == id; });
        });
    }
    /// Drops a card from the hand, as the player's drag does, and waits until it stands.
    Ref<Object> Drop(const std::string& card, Vec2 at) const {
        const Ref<EntityHandManager> hand = Player()->GetComponent<EntityHandManager>();
        const Ref<Object> placed = hand->TrySpawnEntity(hand->GetHandIndex(card), at, 2, EntityDB::IDs().At(card));
        EXPECT_TRUE(placed) << card;
        // A failed EXPECT doesn't leave the function, so an empty reference must be turned away
        // before the wait below uses it.
        if (!placed) return nullptr;
        // The wait also ends if the tower is lost while being built; the reference is then empty,
        // and the caller's assertion catches it.
        EXPECT_TRUE(RunUntil([&] { return !placed || placed->GetComponent<BuildTimer>()->FinishedBuilding(); }))
            << card;
        return placed;
    }
    // Only the direction's angle counts: it is normalized, and the shot gets the aimer's full
    // velocity. Gives whether the ability accepted the activation.
    static bool Aim(const Ref<Object>& tower, Vec2 direction) {
        const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
        aimer->UpdateAim(direction.Normalized(), aimer->Velocity(), true, false, false, Channel::Reliable);
        return tower->GetComponent<AbilityManager>()->TryActivate();
    }
};

// A newcomer whose ship has landed waits only the match start's pause with an empty hand, not the camera's return too.
TEST_F(ShieldTutorialTest, TheHandIsDealtAsTheMatchStarts) {
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    ASSERT_TRUE(RunUntil([&] { return match->OnAllowPlacingShips.Fired(); }));
    RunFrames(10);
    ASSERT_TRUE(Drop("ship-building", Spot("PlayerShip")));
    ASSERT_TRUE(RunUntil([&] { return match->OnMatchStart.Fired(); }));
    RunFrames(2);
    EXPECT_TRUE(match->OnMatchEntranceEnd.Fired());
    EXPECT_GT(Player()->GetComponent<EntityHandManager>()->CurrentHand().size(), 1U);
}

TEST_F(ShieldTutorialTest, EnergyWaitsForTheArrowTheShieldMustFaceTheLaserAndTheLaserFiresEverySevenSeconds) {
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    ASSERT_TRUE(RunUntil([&] { return match->OnAllowPlacingShips.Fired(); }));
    RunFrames(10);
    ASSERT_TRUE(Drop("ship-building", Spot("PlayerShip")));
    ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));

    ASSERT_TRUE(AwaitLine(0));
    // Taken before the line starts. The line's two reports are sent apart here, not through Read,
    // because the energy must stand still between them and rise after the second.
    const float frozen = Energy();
    tutorial->OnPlayerNextDialog(0);
    RunFrames(120);
    EXPECT_EQ(Energy(), frozen) << "no energy while the bar is explained";
    tutorial->OnPlayerDialogFullyShowing(0);
    RunFrames(180);
    EXPECT_GT(Energy(), frozen) << "the arrow is up, and the bar fills";

    RunFrames(150);
    Read(1);
    RunFrames(330);
    tutorial->OnPlayerFinishedDialog();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(tutorial->AiLaser()); }));
    const Ref<AbilityManager> laser = tutorial->AiLaser()->GetComponent<AbilityManager>();
    ASSERT_TRUE(RunUntil([&] { return laser->ActivationCount() == 1; })) << "the opening shot";

    ASSERT_TRUE(AwaitLine(2));
    Read(2);
    RunFrames(5);
    const Ref<Object> shield = Drop("shield-building", Spot("PlayerShield"));
    ASSERT_TRUE(shield);
    RunFrames(5);
    const Vec2 towardsLaser = (tutorial->AiLaser()->Position().XY() - shield->Position().XY()).Normalized();
    const Ref<AbilityManager> raised = shield->GetComponent<AbilityManager>();
    // The two aims bracket what is accepted: 50 degrees to one side is refused and leaves the
    // count at 0, 30 degrees to the other side raises the shield.
    EXPECT_FALSE(Aim(shield, towardsLaser.Rotated(50))) << "fifty degrees off";
    EXPECT_EQ(raised->ActivationCount(), 0);
    RunFrames(2);
    EXPECT_TRUE(Aim(shield, towardsLaser.Rotated(-30))) << "thirty degrees off";
    ASSERT_TRUE(RunUntil([&] { return raised->ActivationCount() == 1; }));

    std::vector<float> shots;
    // Counting from here leaves out the shots fired before the shield went up. If the count is 1,
    // the loop waits for 2, 3 and 4 in turn and notes the time of each.
    const int before = laser->ActivationCount();
    while (shots.size() < 3 &&
           RunUntil([&] { return laser->ActivationCount() > before + static_cast<int>(shots.size()); }, 10)) {
        shots.push_back(Time::Now());
    }
    // A wait that runs out ends the loop early, so the size is checked before the shots are
    // indexed.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], ShieldTutorial::kLaserPeriod, 0.1);
    EXPECT_NEAR(shots[2] - shots[1], ShieldTutorial::kLaserPeriod, 0.1);
}

}  // namespace
}  // namespace tarnex
