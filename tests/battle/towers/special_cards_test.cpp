/*
 * Plays out battles with the special towers and checks what their shots do to other buildings,
 * first in the battle itself and then, in most tests, as seen by a client. The fixture sets common
 * card stats, a test may tune more, and only then does it call Start, build towers, fire and
 * compare health lost. Replay checks look objects up again by id, because they run against the
 * client's view of the battle. Many expected values are sums of the fixed turret damage of 60.
 */
#include "battle/entities/health.h"
#include "battle/entities/movement.h"
#include "battle/towers/abilities/fan_ability.h"
#include "battle/towers/abilities/portal.h"
#include "battle/towers/abilities/shield_ability.h"
#include "battle/towers/missiles/missile_collision.h"
#include "engine/graphics/line_renderer.h"
#include "support/battle_test.h"

namespace tarnex {
namespace {

constexpr const char* kTurret = "basic-turret-building";
constexpr const char* kLaser = "laser-building";
constexpr const char* kFlame = "flame-tower-building";
constexpr const char* kInterceptor = "interceptor-building";
constexpr const char* kShield = "shield-building";
constexpr const char* kWind = "wind-tower-building";
constexpr const char* kGate = "gate-building";

Vec2 PlaceOf(const Ref<Object>& object) { return object->Position().XY(); }

// Gives an aim vector that keeps only the direction from tower to target; its length is 1000
// however near the target is.
Vec2 Towards(const Ref<Object>& tower, Vec2 target) { return (target - PlaceOf(tower)).Normalized() * 1000; }

// Damage taken so far, accumulated over the whole test, so later expectations include earlier
// hits. The entity must still exist and have a Health component.
float Wounds(const Ref<Object>& entity) {
    return entity->GetComponent<Health>()->MaxHealth() - BattleWorld::HealthOf(entity);
}

class SpecialCardTest : public BattleTest {
protected:
    SpecialCardTest() {
        for (const char* card : {kTurret, kLaser, kFlame, kInterceptor, kShield, kWind, kGate}) {
            // With 1000 health a building survives the hits these tests deal, at most 120 to a
            // tower, so wounds can still be read afterwards.
            Tune(card, "MaxHealth", 1000);
            Tune(card, "Cooldown", 0.5f);
        }
        Tune(kTurret, "Damage", 60);
        Tune(kTurret, "CraterSize", 0.1f);
    }

    // The first wait outlasts the tuned cooldown of 0.5, so the same gun can fire again at once. A
    // failed assertion here leaves only this helper; the calling test carries on.
    void Settle() {
        Wait(0.6f);
        ASSERT_TRUE(WaitFor([] { return FlyingShots().empty(); }));
        Wait(0.5f);
    }

    void Shell(const Ref<Object>& gun, const Ref<Object>& target, float degrees = 45) {
        Fire(gun, Lob(gun, PlaceOf(target), degrees));
        Settle();
    }

    /// Replays the battle to both sides. Any error that they log fails the test.
    void OnBothClients(const std::function<void(TeamID)>& check) {
        // Taken once before switching sides, so both clients replay up to the same frame.
        const std::size_t end = FrameNumber();
        for (const TeamID team : {kLeft, kRight}) {
            BecomeClient(team, end);
            check(team);
        }
    }
};

TEST_F(SpecialCardTest, AFlameBurnsEachEnemyInLineForTwoSecondsAndLessFarAway) {
    Tune(kFlame, "Damage", 30);
    Tune(kFlame, "Range", 24);
    Start();
    const Ref<Object> flame = Build(kLeft, kFlame, 27);
    const Ref<Object> near = Build(kRight, kTurret, 35);
    const Ref<Object> ally = Build(kLeft, kTurret, 41);
    const Ref<Object> far = Build(kRight, kTurret, 51);

    // The far turret stands 51 - 27 = 24 from the flame, exactly the tuned range, with the near
    // turret and the ally on the line between them.
    Fire(flame, Towards(flame, PlaceOf(far) + Vec2(0, 0.5f)));
    Wait(0.9f);
    EXPECT_EQ(Wounds(near), 0);
    Wait(3);

    // Damage counts per second here: 30 for two seconds gives 60, with a small tolerance for the
    // steps at either end.
    EXPECT_NEAR(Wounds(near), 60, 1.5f);
    EXPECT_THAT(Wounds(far), testing::AllOf(testing::Gt(20), testing::Lt(50)));
    EXPECT_EQ(Wounds(ally), 0);
    OnBothClients([id = IdOf(near)](TeamID) { EXPECT_NEAR(Wounds(Find(id)), 60, 1.5f); });
}

TEST_F(SpecialCardTest, ABurnEndsWithItsTower) {
    Start();
    const Ref<Object> flame = Build(kLeft, kFlame, 35);
    const Ref<Object> target = Build(kRight, kTurret, 42);
    Fire(flame, Towards(flame, PlaceOf(target)));
    // The burn must already be hurting the target, otherwise the test would show only that a dead
    // tower starts none.
    ASSERT_TRUE(WaitFor([&] { return Wounds(target) > 0; }));

    flame->GetComponent<Health>()->Kill();
    Step(2);
    const float wounds = Wounds(target);
    // Longer than a full two-second burn, so any damage still to come would show up.
    Wait(3);

    EXPECT_EQ(Wounds(target), wounds);
}

TEST_F(SpecialCardTest, AnInterceptorSpendsItsRoundsOnEnemyShotsOnlyAndThenMustBeArmedAgain) {
    Tune(kInterceptor, "Rounds", 2.4f);
    Start();
    const Ref<Object> guard = Build(kLeft, kInterceptor, -25);
    const Ref<Object> ally = Build(kLeft, kTurret, -36);
    const Ref<Object> gun = Build(kRight, kTurret, 25);
    Fire(guard, Vec2::FromAngle(45));

    // The ally fires while the guard is armed. Its shell must land, and must not use up a round,
    // or the loop below would see the guard hit too early.
    Shell(ally, gun);
    EXPECT_EQ(Wounds(gun), 60);
    // Of 2.4 rounds only two whole ones stop a shell, so the third gets through.
    for (const float expected : {0.0f, 0.0f, 60.0f}) {
        Shell(gun, guard);
        EXPECT_EQ(Wounds(guard), expected);
    }
    Fire(guard, Vec2::FromAngle(45));
    Shell(gun, guard);
    EXPECT_EQ(Wounds(guard), 60);
    Fire(guard, Vec2::FromAngle(150));
    Shell(gun, guard);
    EXPECT_EQ(Wounds(guard), 120) << "The shot was outside the cone.";

    OnBothClients([id = IdOf(guard)](TeamID) { EXPECT_EQ(Wounds(Find(id)), 120); });
}

TEST_F(SpecialCardTest, ABarrierTakesTheShotsUntilItBreaksAndTheNextReplacesIt) {
    Tune(kShield, "ShieldHealth", 100);
    Start();
    const Ref<Object> shield = Build(kLeft, kShield, -25);
    const Ref<Object> gun = Build(kRight, kTurret, 25);
    const Ref<Object> first = Fire(shield, Vec2::FromAngle(35) * 1000);
    // The aim is 1000 long, yet the barrier stands only as far out as the Velocity stat.
    EXPECT_NEAR(Distance(PlaceOf(first), PlaceOf(shield)), StatOf(shield, "Velocity"), 0.01f);

    // The barrier's 100 health drops to 40, then the second shell breaks it without hurting the
    // tower behind; the third finds no barrier.
    for (const float expected : {0.0f, 0.0f, 60.0f}) {
        Shell(gun, shield);
        EXPECT_EQ(Wounds(shield), expected);
    }
    const Ref<Object> second = Fire(shield, Vec2::FromAngle(35) * 1000);
    Shell(gun, shield);

    EXPECT_FALSE(first);
    // Counts only what barriers absorbed: 60 + 40 from the first, whose last shell had 20 to
    // spare, and 60 from the second.
    EXPECT_EQ(shield->GetComponent<ShieldAbility>()->ShieldDamageTaken(), 160);
    OnBothClients([id = IdOf(second), place = PlaceOf(second)](TeamID team) {
        EXPECT_EQ(HealthOf(Find(id)), 40);
        // The owner would have aimed for itself, and ignores the echo.
        if (team == kRight) EXPECT_LT(Distance(PlaceOf(Find(id)), place), 0.01f);
        EXPECT_EQ(Find(id)->GetComponent<ShieldProjectileDeath>()->FriendlyAnimation, team == kLeft);
    });
}

TEST_F(SpecialCardTest, WindPushesOnlyInsideItsConeAndSpoilsAShot) {
    Tune(kWind, "Velocity", 40);
    Start();
    const Ref<Object> wind = Build(kLeft, kWind, -25);
    const Ref<Object> gun = Build(kRight, kTurret, 25);
    // Without wind this same shot hits, which makes the miss at the end meaningful.
    Shell(gun, wind);
    EXPECT_EQ(Wounds(wind), 60);

    Fire(wind, Vec2::Up());
    Step(2);
    const float range = StatOf(wind, "Range");
    const struct {
        Vec2 offset;
        float push;
    } cases[] = {{{0, 10}, 0.8f}, {{0, range + 3}, 0}, {{8, 10}, 0}, {{0, -5}, 0}};
    for (const auto& [offset, push] : cases) {
        // The gun's Movement merely receives the push; the position tested is passed separately,
        // so nothing has to be moved into the wind.
        Movement& movement = *gun->GetComponent<Movement>();
        wind->GetComponent<FanAbility>()->TryPush(PlaceOf(wind) + offset, movement);
        // Reading the push also clears it, so one case does not add to the next and the gun is not
        // left with a direction to move in.
        EXPECT_NEAR(std::exchange(movement.MoveDirection, {}).y, push, 1e-3f) << ToString(offset);
    }

    Wait(1);
    Fire(wind, Vec2::FromAngle(55));
    Shell(gun, wind);
    EXPECT_EQ(Wounds(wind), 60);
    // The replay itself is the check, since logged errors fail the test.
    OnBothClients([](TeamID) {});
}

TEST_F(SpecialCardTest, AGateSendsALaserOnFromItsOneExitWhichDiesWithIt) {
    Start();
    const Ref<Object> laser = Build(kLeft, kLaser, -48);
    const Ref<Object> gate = Build(kLeft, kGate, -38);
    const Ref<Object> target = Build(kRight, kTurret, 46);
    const Ref<Portal> portal = gate->GetComponent<Portal>();
    Fire(gate, Lob(gate, OnGround(-13, 0)));
    Settle();
    const Ref<Object> firstExit = portal->ExitPortal();
    ASSERT_TRUE(firstExit);
    Fire(gate, Lob(gate, OnGround(37, 0)));
    Settle();
    const Ref<Object> exit = portal->ExitPortal();
    // Opening a second exit must remove the first, which leaves the old reference empty.
    EXPECT_FALSE(firstExit);
    ASSERT_TRUE(exit);

    // The beam enters the gate at -38 and leaves the exit at 37 in the same direction, towards the
    // target at 46.
    Fire(laser, Towards(laser, PlaceOf(gate)));
    Step(5);
    EXPECT_EQ(Wounds(target), StatOf(laser, "Damage"));
    // Remembered before the gate is killed, so the client can be brought to a moment when beam,
    // gate and exit are all still there.
    const std::size_t beamShown = FrameNumber();
    const std::array ids{IdOf(laser), IdOf(gate), IdOf(exit)};
    gate->GetComponent<Health>()->Kill();
    Wait(2);
    EXPECT_FALSE(exit);

    BecomeClient(kRight, beamShown);
    EXPECT_EQ(Find(ids[1])->GetComponent<Portal>()->ExitPortal(), Find(ids[2]));
    const auto lines = Find(ids[0])->FindChild("Beam")->GetComponents<LineRenderer>(Reach::Children);
    // Guards the call to front() below, which needs at least one point.
    ASSERT_FALSE(lines.at(1)->points.empty());
    EXPECT_LT(Distance(lines.at(0)->points.back(), PlaceOf(Find(ids[1]))), 4);
    EXPECT_LT(Distance(lines.at(1)->points.front(), PlaceOf(Find(ids[2]))), 1);
    // Lets the client run on past the gate's death, after which the exit must be gone there too.
    Wait(2);
    EXPECT_FALSE(Find(ids[2]));
}

}  // namespace
}  // namespace tarnex
