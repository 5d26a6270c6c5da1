/*
 * Plays out the rules of towers on a server: queueing shots, aiming, building by drone, salvage,
 * falling, stars, income and what becomes of lanterns and decoys. Tests change stats with Tune
 * before Start, act on the components directly, and let time pass with Step, Wait or WaitFor.
 * Where the players must agree or see different things, the test keeps a network id and a frame,
 * becomes a client with them, and looks the tower up again. Many waits sit just before and just
 * after a limit, so the tuned numbers and the waits belong together and must be changed together.
 */
#include "battle/entities/health.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/round_timer.h"
#include "battle/match/star_manager.h"
#include "battle/match/terrain/carve_manager.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/building/entity_builders.h"
#include "battle/towers/building/entity_revealer.h"
#include "battle/towers/building/hologram.h"
#include "battle/towers/building/salvager.h"
#include "battle/towers/displays/tower_buttons.h"
#include "support/battle_test.h"

namespace tarnex {
namespace {

constexpr const char* kTurret = "basic-turret-building";
constexpr const char* kShip = "ship-building";
constexpr const char* kDrill = "magnet-drill-building";

class TowerTest : public BattleTest {
protected:
    template <class T>
    static Ref<T> Service() {
        // Callers use the result unchecked, so the service must be present in the running battle.
        return Singletons::MainInstance().Get<T>();
    }

    // The left player's only, so tests that watch income or refunds build on the left.
    Ref<PlayerCurrency> Energy() const { return PlayerOf(kLeft)->GetComponent<PlayerCurrency>(); }

    /// Spawns a card and sends a drone from the left ship's place.
    Ref<Object> Order(const std::string& card, float x) {
        // The entity exists at once but isn't placed until a drone has served the order. Tests
        // that call this build a left ship first.
        const auto spawner = PlayerOf(kLeft)->GetComponent<EntitySpawner>();
        const Ref<Object> entity = spawner->SpawnEntity(spawner->GetEntityForId(card), OnGround(x));
        Service<EntityBuilders>()->CreateBuildCommand(PlayerOf(kLeft)->GetComponent<EntityHandManager>(), entity, 0,
                                                      OnGround(-50), OnGround(x));
        return entity;
    }

    // Goes straight to the health, without a shot, so the amount is exact.
    static void Hurt(const Ref<Object>& entity, float damage) {
        entity->GetComponent<Health>()->TakeDamage(damage, Vec2::Right(), true);
    }
    static bool IsPlaced(const Ref<Object>& entity) { return entity->GetComponent<BuildTimer>()->Placed(); }
};

TEST_F(TowerTest, ARequestIsQueuedOnlyInTheSecondHalfOfTheCooldown) {
    Tune(kTurret, "Cooldown", 10);
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const auto ability = tower->GetComponent<AbilityManager>();

    // Half of 10 is 5, and with exactly 5 left a request is still refused; at 4.9 it is queued.
    ability->StartCooldown(5);
    EXPECT_FALSE(ability->TryActivate());
    ability->StartCooldown(4.9f);
    EXPECT_TRUE(ability->TryActivate());
    // Leaves 0.1 of the 4.9 seconds, so nothing may have fired yet. The next 0.2 carry it past the
    // end and the queued shot goes by itself.
    Wait(4.8f);
    EXPECT_EQ(ability->ActivationCount(), 0);
    Wait(0.2f);
    EXPECT_EQ(ability->ActivationCount(), 1);

    ability->StartCooldown(1);
    EXPECT_TRUE(ability->TryActivate());
    Aim(tower, {10, 10});
    // Twice the cooldown of 1, so a shot that was still queued would have gone by now.
    Wait(2);
    EXPECT_EQ(ability->ActivationCount(), 1) << "aiming again drops the queued shot";

    // The limit is 45 degrees to the side of straight right, and the edge itself is allowed: 46 is
    // refused, 45 fires. The cooldown has run out, so the angle alone decides.
    ability->DoAimEnforcement(Vec2::Right(), 45);
    Aim(tower, Vec2::FromAngle(46) * 20);
    EXPECT_FALSE(ability->TryActivate());
    Aim(tower, Vec2::FromAngle(45) * 20);
    EXPECT_TRUE(ability->TryActivate());
}

TEST_F(TowerTest, PowerIsMappedOnceOnEveryPeer) {
    Tune(kTurret, "Velocity", 10);
    Start();
    const Ref<Object> tower = Build(kRight, kTurret, 25);
    const auto aimer = tower->GetComponent<Aimer>();
    const auto aim = [&](Vec2 direction, float input) {
        aimer->UpdateAim(direction, input, true, false, false, Channel::Reliable);
    };
    EXPECT_LT(aimer->Direction().x, 0) << "the second team starts mirrored";

    // Inputs from 0 to 10 spread evenly over powers from 2 to 10, and inputs outside are clamped:
    // 5 gives 2 + 5 * 0.8 = 6, -50 gives 2 and 15 gives 10.
    for (const auto& [input, power] : {std::pair{0.0f, 2.0f}, {-50.0f, 2.0f}, {15.0f, 10.0f}, {5.0f, 6.0f}}) {
        aim(Vec2::Up(), input);
        // Aims again with the input the aimer reports. Were that the mapped power, 6 would be
        // mapped a second time to 6.8.
        aim(Vec2::Up(), aimer->InputPower());
        EXPECT_FLOAT_EQ(aimer->Power(), power) << input;
    }
    // Not-a-number in either argument, or a direction that isn't of length 1, is refused by
    // throwing.
    EXPECT_ANY_THROW(aim({NAN, 0}, 1));
    EXPECT_ANY_THROW(aim(Vec2::Left(), NAN));
    EXPECT_ANY_THROW(aim({2, 0}, 1));
    // A locked aimer ignores a valid aim quietly; the direction is still the one from the loop.
    aimer->SetLocked(true);
    aim(Vec2::Left(), 1);
    EXPECT_EQ(aimer->Direction(), Vec2::Up());
    Step(2);

    const std::uint32_t id = IdOf(tower);
    BecomeClient(kLeft, FrameNumber());
    // The last input of the loop was 5, so the client must hold 6, not a value mapped again on
    // arrival.
    EXPECT_FLOAT_EQ(Find(id)->GetComponent<Aimer>()->Power(), 6);
    EXPECT_TRUE(Find(id)->GetComponent<Aimer>()->Locked());
}

TEST_F(TowerTest, DronesServeOrdersInTurnAndSkipACancelledOne) {
    Start();
    Build(kLeft, kShip, OnGround(-36, 3.5f));
    const Ref<Object> first = Order(kTurret, -25);
    const Ref<Object> second = Order(kTurret, -15);
    const Ref<Object> cancelled = Order(kTurret, -20);
    // At 10 from the ship this is nearer than the others, at 11, 21 and 16, yet it was ordered
    // last. It shows that the order of asking counts, not the distance.
    const Ref<Object> last = Order(kTurret, -46);
    Step(3);
    // Cancelled while it waits its turn; if the queue stopped at it, the last tower would never be
    // built.
    cancelled->GetComponent<Salvager>()->Salvage();

    ASSERT_TRUE(WaitFor([&] { return IsPlaced(first) && IsPlaced(second); }));
    EXPECT_FALSE(IsPlaced(last)) << "it is nearest, but both drones are out";
    EXPECT_TRUE(WaitFor([&] { return last->GetComponent<BuildTimer>()->FinishedBuilding(); }));
    EXPECT_TRUE(Service<EntityBuilders>()->TeamHasInactiveBuilder(kLeft));
}

TEST_F(TowerTest, OnlyTheOwnerSeesATowerAndItsCancelButtonBeforeItIsPlaced) {
    Start();
    Build(kLeft, kShip, OnGround(-43, 3.5f));
    const std::uint32_t id = IdOf(Order(kTurret, -25));
    // A few frames after the order, so that the clients start with the tower already ordered but
    // not placed.
    const std::size_t ordered = FrameNumber() + 5;
    Wait(5);

    for (const TeamID side : {kLeft, kRight}) {
        BecomeClient(side, ordered);
        const Ref<Object> tower = Find(id);
        // Checked before any waiting: at this point the two sides must differ. After 4.5 seconds
        // both see the finished tower and neither has a cancel button.
        EXPECT_EQ(tower->GetComponent<EntityRevealer>()->OnReveal.Fired(), side == kLeft);
        EXPECT_EQ(static_cast<bool>(tower->GetComponent<CancelButton>(Reach::Children)), side == kLeft);
        Wait(4.5f);
        EXPECT_TRUE(tower->GetComponent<EntityRevealer>()->OnReveal.Fired());
        EXPECT_TRUE(tower->GetComponent<BuildTimer>()->OnBuiltClient.Fired());
        EXPECT_FALSE(tower->GetComponent<CancelButton>(Reach::Children));
        EXPECT_FALSE(Scenes::FindFirst<EntityBuilder>()) << "the drone is home";
    }
}

TEST_F(TowerTest, SalvagePaysOnceByTheHealthThatIsLeft) {
    Tune(kTurret, "Cost", 10);
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const auto salvager = tower->GetComponent<Salvager>();
    // Half of the cost of 10 at full health. At half health that would be 2.5, paid as 2.
    EXPECT_EQ(salvager->Refund(), 5);
    Hurt(tower, HealthOf(tower) / 2);
    Step(2);
    const std::uint32_t id = IdOf(tower);
    const std::size_t damaged = FrameNumber();

    // Emptied so that the balance afterwards is the refund alone. The second call comes before any
    // step, and paying twice would give 4.
    Energy()->SetCurrency(0);
    salvager->Salvage();
    salvager->Salvage();
    Step(2);
    EXPECT_EQ(Energy()->Currency(), 2);
    // A reference turns false once its object is destroyed.
    EXPECT_FALSE(tower);

    // Starts from the frame before the salvage, when the tower still stood, to check that the
    // client works out the same refund.
    BecomeClient(kLeft, damaged);
    EXPECT_EQ(Find(id)->GetComponent<Salvager>()->Refund(), 2);
}

TEST_F(TowerTest, ATowerWithoutGroundFallsOnEveryPeer) {
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const Vec2 start = tower->Position().XY();
    const float health = HealthOf(tower);
    Wait(1);
    // Compared exactly: a tower on whole ground must not creep at all.
    EXPECT_EQ(tower->Position().y, start.y);

    // Carves the ground away under the tower, which then has to fall to the bottom of the hole and
    // lose health on landing.
    Service<CarveManager>()->Stamp(start - Vec2(0, 2.5f), 12, "Test");
    Wait(3);
    const float landed = tower->Position().y;
    EXPECT_NEAR(start.y - landed, 6, 1.5f);
    EXPECT_LT(HealthOf(tower), health);

    const std::uint32_t id = IdOf(tower);
    BecomeClient(kRight, FrameNumber());
    // Much tighter than the check of the depth above, as the client must agree with the server on
    // where the tower lies.
    EXPECT_NEAR(Find(id)->Position().y, landed, 0.05f);
}

TEST_F(TowerTest, ATowerThatWaitsForItsDroneAboveTheGroundHasNotFallenWhenPlaced) {
    Start();
    Build(kLeft, kShip, OnGround(-43, 3.5f));
    const auto spawner = PlayerOf(kLeft)->GetComponent<EntitySpawner>();
    // Spawned 3.5 above the ground while the build order names the ground itself. Its way down
    // must not count as a fall, so it ends with full health.
    const Ref<Object> tower = spawner->SpawnEntity(spawner->GetEntityForId(kTurret), OnGround(-25, 3.5f));
    Service<EntityBuilders>()->CreateBuildCommand(PlayerOf(kLeft)->GetComponent<EntityHandManager>(), tower, 0,
                                                  OnGround(-43), OnGround(-25));
    ASSERT_TRUE(WaitFor([&] { return tower->GetComponent<BuildTimer>()->FinishedBuilding(); }));
    EXPECT_NEAR(tower->Position().y, OnGround(-25).y, 0.2f);
    EXPECT_EQ(HealthOf(tower), tower->GetComponent<Health>()->MaxHealth());
}

TEST_F(TowerTest, AFallingTowerCrushesWhatIsBelow) {
    Start();
    const Ref<Object> below = Build(kRight, kTurret, -25);
    // Left 12 above the other tower, with nothing under it, and of the other team.
    const Ref<Object> above = Place(kLeft, kTurret, OnGround(-25, 12));
    Wait(3);
    EXPECT_FALSE(below);
    // It finishes the step in which it lands, so it sinks in by up to two steps of its fall.
    EXPECT_NEAR(above->Position().y, OnGround(-25).y, 1);
}

TEST_F(TowerTest, ShipDamageGivesEachStarOnceAndTheLastEndsTheMatch) {
    Tune(kShip, "MaxHealth", 300);
    Start();
    const Ref<Object> ship = Build(kLeft, kShip, OnGround(-43, 3.5f));
    // The damage adds up to 99, 101, 102 and 202 of 300, so a star comes with each third lost:
    // none, one, still one, two.
    for (const auto& [damage, stars] : {std::pair{99.0f, 0}, {2.0f, 1}, {1.0f, 1}, {100.0f, 2}}) {
        Hurt(ship, damage);
        EXPECT_EQ(Service<StarManager>()->GetStarCount(kRight), stars);
    }
    // Healing and then losing 120 passes the first third again, which must not give its star a
    // second time.
    ship->GetComponent<Health>()->HealFully();
    Hurt(ship, 120);
    EXPECT_EQ(Service<StarManager>()->GetStarCount(kRight), 2);

    // More than the health that is left, so the last star falls due and the match goes to the
    // other side.
    Hurt(ship, 500);
    Wait(1);
    EXPECT_EQ(Service<StarManager>()->GetStarCount(kRight), 3);
    EXPECT_EQ(Service<StarManager>()->GetStarCount(kLeft), 0);
    EXPECT_EQ(Service<GameLifeCycle>()->OnMatchEnd.SavedValue(), kRight);
    EXPECT_TRUE(ship) << "it leaves a wreck";
}

TEST_F(TowerTest, IncomeLastsAsLongAsItsSource) {
    Tune(kShip, "Income", 0.5f);
    Tune(kDrill, "MiningDelay", 3);
    Start();
    const Ref<Object> ship = Build(kLeft, kShip, OnGround(-43, 3.5f));
    Energy()->SetCurrency(0);
    Wait(4);
    // 4 seconds at 0.5 a second make 2; the tolerance allows for a frame more or less.
    EXPECT_NEAR(Energy()->Currency(), 2, 0.05f);

    // With the ship gone its income must stop, so that everything counted from here on comes from
    // the drill.
    NetServer::Destroy(ship);
    Step();
    Energy()->SetCurrency(0);
    const Ref<Object> drill = Build(kLeft, kDrill, -25);
    // The drill pays 1 as soon as it is built. In the next 6.5 seconds it pays at 3 and 6, which
    // makes 3.
    EXPECT_EQ(Energy()->Currency(), 1);
    Wait(6.5f);
    EXPECT_EQ(Energy()->Currency(), 3);

    // Read before the drill dies, since the ground is looked up anew afterwards and has sunk by
    // then.
    const float ground = OnGround(-25).y;
    drill->GetComponent<Health>()->Kill();
    // Longer than the mining delay of 3, so a drill still at work would have paid again.
    Wait(4);
    EXPECT_EQ(Energy()->Currency(), 3);
    EXPECT_LT(OnGround(-25).y, ground - 2) << "the drill leaves a crater";
}

TEST_F(TowerTest, ADrillMinesFasterFromHalfwayThroughTheMatch) {
    Start();
    // This test needs a running match clock, so it spawns one with the round timer and the two
    // length stats it reads.
    const Ref<Object> clock = Spawn(R"({"components": {"NetObject": {},
        "StatLoader": {"synchronizedStats": ["GameLength", "OvertimeLength"]}, "GameStatLoader": {},
        "GameModeSync": {}, "CampaignData": {"tutoralCollection": "Campaign"},
        "RoundTimer": {"gameLengthStat": "GameLength", "overTimeLengthStat": "OvertimeLength"}}})");
    // The mode is set before the clock is spawned on the network.
    clock->GetComponent<GameModeSync>()->SetGameMode(Assets::Load<GameMode>("GameModes/Versus"));
    NetServer::Spawn(clock);
    Step();
    // The match clock runs from the placing of the ships.
    Service<GameLifeCycle>()->RaiseOnShipsPlaced();
    const Ref<Object> drill = Build(kLeft, kDrill, -20);
    const float early = StatOf(drill, "MiningDelay");
    // Waits for any change in the stat, then checks that it didn't come before 90 seconds. The
    // limit of 95 leaves little room for a late one.
    ASSERT_TRUE(WaitFor([&] { return StatOf(drill, "MiningDelay") != early; }, 95));
    EXPECT_GE(Service<RoundTimer>()->TimeSinceMatchStart(), 90);
    // Three quarters of the delay, so four loads in the time of three.
    EXPECT_FLOAT_EQ(StatOf(drill, "MiningDelay"), early * 0.75f);
}

TEST_F(TowerTest, ALanternBurnsOut) {
    // A negative decay takes health away by itself. The lantern must last 3 seconds and be gone by
    // 5, with nobody hitting it.
    Tune("lantern-building", "HealthDecay", -10);
    Start();
    const Ref<Object> lantern = Build(kLeft, "lantern-building", Vec2(-20, 10));
    Wait(3);
    ASSERT_TRUE(lantern);
    Wait(2);
    EXPECT_FALSE(lantern);
}

TEST_F(TowerTest, ADecoyBecomesAWeakTowerThatOnlyItsOwnerSeesMarked) {
    Start();
    Build(kLeft, kShip, OnGround(-43, 3.5f));
    const Ref<Object> decoy = Order("decoy-building", -25);
    Wait(6);
    // The ordered decoy is replaced by a new object, so its reference is dead and the fake has to
    // be found by name.
    EXPECT_FALSE(decoy);
    const Ref<Object> fake = Object::Find("Hologram(Clone)");
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->GetComponent<SpawnedFromHologram>());
    EXPECT_TRUE(fake->GetComponent<BuildTimer>()->FinishedBuilding());
    EXPECT_LE(StatOf(fake, "Cost"), 1.5f);

    const std::uint32_t id = IdOf(fake);
    const std::size_t end = FrameNumber();
    for (const TeamID side : {kLeft, kRight}) {
        BecomeClient(side, end);
        // The mark is a child part of the tower, present only in the owner's view; the opponent's
        // copy must not have it at all, not merely hidden.
        const bool marked = std::ranges::any_of(Find(id)->Children(), [](const Object* child) {
            return child->TemplatePath() == "Towers/Parts/DecoyMark";
        });
        EXPECT_EQ(marked, side == kLeft);
    }
}

}  // namespace
}  // namespace tarnex
