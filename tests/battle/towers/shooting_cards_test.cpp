#include <iomanip>
#include <iostream>

#include "battle/entities/entity.h"
#include "battle/entities/health.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/movement.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/map_data.h"
#include "battle/match/sync_earners.h"
#include "battle/match/terrain/carve_manager.h"
#include "battle/match/win_condition_logic.h"
#include "battle/presentation/camera_manager.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/portal.h"
#include "battle/towers/abilities/shield_ability.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/spells/attached_effects.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/text/world_text.h"
#include "support/battle_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

constexpr const char* kTurret = "basic-turret-building";
constexpr const char* kMachineGun = "machine-gun-building";
constexpr const char* kLaser = "laser-building";
constexpr const char* kGrenade = "grenade-launcher-building";
constexpr const char* kHeal = "heal-building";
constexpr const char* kFrost = "frost-boomerang-building";

Vec2 PlaceOf(const Ref<Object>& object) { return object->Position().XY(); }

Vec2 Towards(const Ref<Object>& tower, Vec2 target) { return (target - PlaceOf(tower)).Normalized() * 1000; }

int LiveShots() { return static_cast<int>(BattleWorld::FlyingShots().size()); }

void Hurt(const Ref<Object>& entity, float damage) { entity->GetComponent<Health>()->TakeDamage(damage, {}, false); }

/// The shooter stands at x = -25 and the target, a sturdy turret, at x = 25, with a clear line between them.
class ShootingTest : public BattleTest {
protected:
    static constexpr float kHealth = 1000;

    void Duel(const std::string& card) {
        Tune(kTurret, "MaxHealth", kHealth);
        Start();
        target = Build(kRight, kTurret, 25);
        tower = Build(kLeft, card, -25);
    }

    /// Waits until every shot has ended.
    void Settle() {
        Wait(1);
        ASSERT_TRUE(WaitFor([] { return LiveShots() == 0; }));
        Wait(0.5f);
    }

    [[nodiscard]] float Dealt() const { return kHealth - HealthOf(target); }

    /// Both clients fly the same shots without an error, and agree on the target's health.
    void ExpectClientsToAgree() {
        const std::uint32_t id = IdOf(target);
        const float health = HealthOf(target);
        const std::size_t end = FrameNumber();
        for (const TeamID team : {kLeft, kRight}) {
            BecomeClient(team, end);
            EXPECT_NEAR(HealthOf(Find(id)), health, 1);
            EXPECT_EQ(LiveShots(), 0);
        }
    }

    Ref<Object> tower;
    Ref<Object> target;
};

TEST_F(ShootingTest, AShellDealsItsRoundedDamageOnceAndLeavesTheNetworkASecondLater) {
    Tune(kTurret, "Damage", 12.5f);
    Duel(kTurret);
    const Ref<Object> shell = Fire(tower, Lob(tower, PlaceOf(target)));
    ASSERT_TRUE(WaitFor([&] { return !shell->ActiveSelf(); }));
    EXPECT_EQ(Dealt(), 13);
    EXPECT_THAT(tower->GetComponent<AbilityManager>()->LastHitTowers, ElementsAre(target));
    Wait(0.9f);
    EXPECT_TRUE(shell);
    Wait(0.2f);
    EXPECT_FALSE(shell);
    ExpectClientsToAgree();
}

// A result that came on time must not be undone behind the end screen by a shell that was still on its way, or by a
// burn that was still going.
TEST_F(ShootingTest, WhatIsInTheAirOrUnderWayWhenTheMatchEndsChangesNoHealthOnAnyPeer) {
    Duel(kTurret);
    const Ref<Object> shell = Fire(tower, Lob(tower, PlaceOf(target)));
    target->GetComponent<SyncHealFloat>()->Register(-40);
    Wait(0.3f);
    ASSERT_TRUE(shell->ActiveSelf());
    ASSERT_LT(HealthOf(target), kHealth);

    Singletons::MainInstance().Get<WinConditionLogic>()->WinnerDetermined(kLeft, "stars", true);
    const float decided = HealthOf(target);
    const std::size_t end = FrameNumber();
    Step();
    EXPECT_FALSE(shell->ActiveSelf());
    EXPECT_GT(Distance(PlaceOf(shell), PlaceOf(target)), 5) << "it ends where it was";
    Wait(3);
    EXPECT_EQ(HealthOf(target), decided);
    EXPECT_EQ(LiveShots(), 0);

    const std::uint32_t id = IdOf(target);
    BecomeClient(kRight, end + 1);
    EXPECT_TRUE(Singletons::MainInstance().Get<GameLifeCycle>()->OnMatchEnd.Fired());
    EXPECT_EQ(LiveShots(), 0);
    Wait(3);
    EXPECT_NEAR(HealthOf(Find(id)), decided, 0.01f);
}

TEST_F(ShootingTest, AShellPassesFriendsAndLanternsAndCutsACraterWhereItLands) {
    Duel(kTurret);
    const Ref<Object> ally = Build(kLeft, kTurret, -12);
    const Ref<Object> lantern = Build(kRight, "lantern-building", PlaceOf(ally) + Vec2(-4, 4));
    const float lanternHealth = HealthOf(lantern);
    const Vec2 ground = OnGround(-10.5f, 0);
    Fire(tower, Lob(tower, ground, 20));
    Settle();
    EXPECT_LE(HealthOf(lantern), std::max(0.0f, lanternHealth - StatOf(tower, "Damage")));
    EXPECT_LT(OnGround(ground.x, 0).y, ground.y - 1);
    EXPECT_GT(HealthOf(ally), kHealth - StatOf(tower, "Damage"));
}

TEST_F(ShootingTest, AMachineGunLocksItsAimScattersAndWeakensWithDistance) {
    Tune(kMachineGun, "Damage", 10);
    Tune(kMachineGun, "MidRangeDamageFactor", 0.8f);
    Tune(kMachineGun, "LongRangeDamageFactor", 0.5f);
    Tune(kMachineGun, "Spread", 0.5f);
    Duel(kMachineGun);
    std::set<float> angles;
    tower->GetComponent<ShootAbility>()->OnShoot += Callback<Ref<Object>>::Unowned(
        [&](Ref<Object> bullet) { angles.insert(bullet->GetComponent<Movement>()->MoveDirection.Angle()); });
    Fire(tower, Lob(tower, PlaceOf(target), 35));
    Aim(tower, {-50, 0});
    Settle();

    ASSERT_THAT(angles, SizeIs(10));
    EXPECT_NEAR(*angles.begin(), 35, 0.251f);
    EXPECT_NEAR(*angles.rbegin(), 35, 0.251f);
    EXPECT_FALSE(tower->GetComponent<Aimer>()->Locked());
    EXPECT_EQ(Dealt(), 10 * 4);
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, ALaserHitsAtOnceAndDrawsOneLineThatEndsThere) {
    Duel(kLaser);
    Fire(tower, Towards(tower, PlaceOf(target)));
    Step(3);
    EXPECT_EQ(Dealt(), StatOf(tower, "Damage"));
    const auto lines = tower->FindChild("Beam")->GetComponents<LineRenderer>(Reach::Children);
    const std::vector<Vec2>& points = lines.at(0)->points;
    EXPECT_LT(Distance(points.back(), PlaceOf(target)), 3);
    EXPECT_NE(points.back(), points.at(points.size() - 2));
    EXPECT_LT(points.size(), 100);
    EXPECT_THAT(lines.at(1)->points, testing::IsEmpty());
    Settle();
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, ALaserPassesItsOwnSidesLanternOnItsWay) {
    Duel(kLaser);
    const Vec2 way = PlaceOf(target) - PlaceOf(tower);
    const Ref<Object> lantern = Build(kLeft, "lantern-building", PlaceOf(tower) + way * 0.3f);
    const float lanternHealth = HealthOf(lantern);
    Fire(tower, Towards(tower, PlaceOf(target)));
    Step(3);
    EXPECT_EQ(Dealt(), StatOf(tower, "Damage"));
    EXPECT_GT(HealthOf(lantern), lanternHealth - StatOf(tower, "Damage")) << "no more than its own decay";
}

TEST_F(ShootingTest, AGrenadeSplitsInTheAirOnItsWayDownAndLaterSiblingsDealLess) {
    Tune(kGrenade, "Damage", 50);
    Tune(kGrenade, "MinimumRoll", 2);
    Tune(kGrenade, "MaximumRoll", 2);
    Tune(kGrenade, "BlastRadius", 100);
    Tune(kGrenade, "CraterSize", 0.1f);
    Duel(kGrenade);
    const Ref<Object> grenade = Fire(tower, Vec2::FromAngle(60) * 24);
    const std::uint32_t grenadeId = IdOf(grenade);
    ASSERT_TRUE(WaitFor([&] { return !grenade->ActiveSelf(); }));
    const std::size_t split = FrameNumber();
    EXPECT_LT(grenade->GetComponent<Movement>()->MoveDirection.y, 0);
    EXPECT_GT(PlaceOf(grenade).y, OnGround(PlaceOf(grenade).x, 3).y) << "in the air";
    EXPECT_EQ(LiveShots(), 3);
    Wait(2.6f);
    int resting = 0;
    for (const auto& bomblet : FlyingShots()) {
        const Vec2 place = PlaceOf(bomblet->GetObject());
        EXPECT_GT(place.y, OnGround(place.x, -0.5f).y) << "it sank";
        resting += !bomblet->GetComponent<Movement>()->Enabled();
    }
    EXPECT_GT(resting, 0);
    Settle();
    EXPECT_EQ(Dealt(), 100 + 60 + 60);
    ExpectClientsToAgree();

    BecomeClient(kRight, split);
    std::string shown;
    Find(grenadeId)->ForEachComponent<WorldText>([&](WorldText& digit) { shown += digit.Text(); }, Reach::Children);
    EXPECT_EQ(shown, "100");
}

// The roll over a grenade reads as an amount, with no leading zeros.
class GrenadeRollTest : public ShootingTest, public testing::WithParamInterface<std::pair<float, std::string>> {};

TEST_P(GrenadeRollTest, ShowsTheDamageItDealsAsANumber) {
    const auto& [damage, expected] = GetParam();
    Tune(kGrenade, "Damage", damage);
    Tune(kGrenade, "MinimumRoll", 1);
    Tune(kGrenade, "MaximumRoll", 1);
    Duel(kGrenade);
    const Ref<Object> grenade = Fire(tower, Vec2::FromAngle(60) * 24);
    const std::uint32_t grenadeId = IdOf(grenade);
    ASSERT_TRUE(WaitFor([&] { return !grenade->ActiveSelf(); }));
    BecomeClient(kRight, FrameNumber());
    std::string shown;
    Find(grenadeId)->ForEachComponent<WorldText>([&](WorldText& digit) { shown += digit.Text(); }, Reach::Children);
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(, GrenadeRollTest,
                         testing::Values(std::pair{67.f, std::string("67")}, std::pair{5.f, std::string("5")},
                                         std::pair{240.f, std::string("240")}));

// The preview ends where the grenade splits, on its way down, and the bomblets drop from there: they come down close
// under the end of the preview, a little to either side, whatever the aim.
TEST_F(ShootingTest, AGrenadesBombletsComeDownUnderWhereItsPreviewEnds) {
    Tune(kGrenade, "CraterSize", 0.1f);
    Start();
    tower = Build(kLeft, kGrenade, -30);
    const Ref<ArcDrawer> arc = tower->GetComponent<ArcDrawer>();
    const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
    Aim(tower, Vec2::FromAngle(88) * StatOf(tower, "Velocity"));
    const int steepest =
        arc->SimulateShot(arc->ArcLength()->IntValue(), Time::kFixedStep, {}, aimer->Direction(), aimer->Power())
            ->NumSamples;
    EXPECT_LT(steepest, arc->ArcLength()->IntValue()) << "even the steepest shot's preview reaches the split";

    for (const Vec2 launch : {Vec2::FromAngle(45) * 30, Vec2::FromAngle(70) * 45, Vec2::FromAngle(30) * 35}) {
        Aim(tower, launch);
        const int length = arc->ArcLength()->IntValue();
        const auto preview = arc->SimulateShot(length, Time::kFixedStep, {}, aimer->Direction(), aimer->Power());
        ASSERT_TRUE(preview);
        ASSERT_LT(preview->NumSamples, length) << "the preview reaches the split";
        const Ref<Object> grenade = Fire(tower, launch);
        ASSERT_TRUE(WaitFor([&] { return !grenade->ActiveSelf(); }));
        EXPECT_LT(Distance(PlaceOf(grenade), preview->EndPosition), 0.5f);
        ASSERT_EQ(LiveShots(), 3);
        Wait(2.3f);
        float sum = 0;
        for (const auto& bomblet : FlyingShots()) {
            const float x = PlaceOf(bomblet->GetObject()).x;
            EXPECT_NEAR(x, preview->EndPosition.x, 8) << "launched at " << launch.x << ", " << launch.y;
            sum += x;
        }
        EXPECT_NEAR(sum / 3, preview->EndPosition.x, 3) << "launched at " << launch.x << ", " << launch.y;
        Settle();
        ASSERT_TRUE(WaitFor([&] { return tower->GetComponent<AbilityManager>()->Ready(); }));
    }
}

TEST_F(ShootingTest, ABombletAtRestFallsAgainWhenTheLandUnderItIsCarvedAway) {
    Tune(kGrenade, "CraterSize", 0.1f);
    Duel(kGrenade);
    const Ref<Object> grenade = Fire(tower, Vec2::FromAngle(30) * 10);
    Ref<Object> bomblet;
    const auto restingBomblet = [&] {
        for (const auto& shot : FlyingShots()) {
            const Ref<Object> object = shot->GetObject();
            if (object != grenade && !shot->GetComponent<Movement>()->Enabled()) bomblet = object;
        }
        return bomblet != nullptr;
    };
    ASSERT_TRUE(WaitFor(restingBomblet, 2));
    const Vec2 rest = PlaceOf(bomblet);
    Wait(0.2f);
    EXPECT_EQ(PlaceOf(bomblet), rest);

    Singletons::MainInstance().Get<CarveManager>()->Stamp(rest - Vec2(0, 0.7f), 8, "Test");
    ASSERT_TRUE(WaitFor([&] { return bomblet->GetComponent<Movement>()->Enabled(); }, 0.3f));
    ASSERT_TRUE(WaitFor([&] { return !bomblet->GetComponent<Movement>()->Enabled(); }, 1.5f));
    const Vec2 landed = PlaceOf(bomblet);
    EXPECT_LT(landed.y, rest.y - 3);
    EXPECT_GT(landed.y, OnGround(landed.x, -0.5f).y) << "it sank";
    EXPECT_TRUE(bomblet->ActiveSelf());

    const std::uint32_t id = IdOf(bomblet);
    BecomeClient(kRight, FrameNumber());
    EXPECT_NEAR(PlaceOf(Find(id)).y, landed.y, 0.05f);
}

TEST_F(ShootingTest, AMenderHealsAFriendOverTimeAndGrowsLandElsewhere) {
    Duel(kHeal);
    const Ref<Object> ally = Build(kLeft, kTurret, -12);
    Hurt(ally, 500);
    const Ref<Object> seed = Fire(tower, Lob(tower, PlaceOf(ally)));
    ASSERT_TRUE(WaitFor([&] { return !seed->ActiveSelf(); }));
    const std::size_t healing = FrameNumber() + 20;
    EXPECT_LT(HealthOf(ally), 510);
    Wait(StatOf(tower, "HealDuration") + 0.5f);
    EXPECT_NEAR(HealthOf(ally), 500 + StatOf(tower, "HealAmount"), 2);

    const Vec2 ground = OnGround(0, 0);
    ASSERT_TRUE(WaitFor([&] { return tower->GetComponent<AbilityManager>()->Ready(); }));
    Fire(tower, Lob(tower, ground));
    Settle();
    EXPECT_GT(OnGround(0, 0).y, ground.y + 1);

    const std::uint32_t id = IdOf(ally);
    BecomeClient(kRight, healing);
    EXPECT_TRUE(Find(id)->GetComponent<EffectSpinePlayer>(Reach::Children));
    Wait(6);
    EXPECT_FALSE(Find(id)->GetComponent<EffectSpinePlayer>(Reach::Children));
}

TEST_F(ShootingTest, ABoomerangFreezesAndChillsOnceForAWhile) {
    Duel(kFrost);
    const Ref<Object> blade = Fire(tower, Towards(tower, PlaceOf(target)));
    ASSERT_TRUE(WaitFor([&] { return !blade->ActiveSelf(); }));
    EXPECT_EQ(Dealt(), StatOf(tower, "Damage"));
    EXPECT_NEAR(target->GetComponent<AbilityManager>()->CurCooldown(), StatOf(tower, "FreezeTime"), 0.1f);
    EXPECT_FLOAT_EQ(StatOf(target, "CooldownSpeed"), 1 + StatOf(tower, "ChillAmount"));
    Wait(StatOf(tower, "ChillDuration") + 0.1f);
    EXPECT_FLOAT_EQ(StatOf(target, "CooldownSpeed"), 1);
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, ABoomerangThatMissesComesHome) {
    Duel(kFrost);
    for (const float degrees : {90.0f, 30.0f, -20.0f}) {
        ASSERT_TRUE(WaitFor([&] { return tower->GetComponent<AbilityManager>()->Ready(); }));
        const Ref<Object> blade = Fire(tower, Vec2::FromAngle(degrees) * 1000);
        const Vec2 muzzle = PlaceOf(blade);
        ASSERT_TRUE(WaitFor([&] { return !blade->ActiveSelf(); }));
        EXPECT_LT(Distance(PlaceOf(blade), muzzle), 1.7f) << degrees;
    }
    Settle();
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, AHailstormStrikesOnlyEnemiesAndIsUndoneOnThoseThatSurvive) {
    Tune("hailstorm-spell", "ChillAmount", 0.25f);
    Tune("hailstorm-spell", "SpellRadius", 100);
    Tune(kTurret, "CooldownSpeed", 8);
    Duel(kTurret);
    const Ref<Object> doomed = Build(kRight, kTurret, 13);
    const Ref<Object> spell = Place(kLeft, "hailstorm-spell", PlaceOf(doomed));
    Step(3);
    EXPECT_EQ(Dealt(), StatOf(spell, "Damage"));
    EXPECT_TRUE(target->GetComponent<AbilityManager>()->IsOnCooldown());
    EXPECT_EQ(StatOf(target, "CooldownSpeed"), 10);
    EXPECT_EQ(HealthOf(tower), kHealth);
    EXPECT_EQ(StatOf(tower, "CooldownSpeed"), 8);

    const Ref<Object> second = Place(kLeft, "hailstorm-spell", PlaceOf(target));
    Step(3);
    EXPECT_EQ(StatOf(target, "CooldownSpeed"), 10) << "one kind of spell acts once at a time";

    doomed->GetComponent<Health>()->Kill();
    ASSERT_TRUE(WaitFor([&] { return !spell && !second; }));
    EXPECT_EQ(StatOf(target, "CooldownSpeed"), 8);
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, ARallyHealsFriendsAndRaisesTheIncomeForAWhile) {
    Duel(kTurret);
    const Ref<Object> ship = Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    const auto income = [&] { return PlayerOf(kLeft)->GetComponent<SyncEarners>()->Increment(); };
    const float usual = income();
    ASSERT_GT(usual, 0);
    Hurt(tower, 500);

    const Ref<Object> spell = Place(kLeft, "rally-spell", PlaceOf(tower));
    Step(3);
    const float atOnce = StatOf(spell, "HealAmount");
    const float overTime = StatOf(spell, "RegenerationAmount");
    EXPECT_NEAR(HealthOf(tower), 500 + atOnce, 2);
    EXPECT_FLOAT_EQ(income(), usual * (1 + StatOf(spell, "IncomeBoost")));

    ASSERT_TRUE(WaitFor([&] { return !spell; }));
    Wait(1);
    EXPECT_NEAR(HealthOf(tower), 500 + atOnce + overTime, 2);
    EXPECT_FLOAT_EQ(income(), usual);
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, ASpellsAreaIsAsWideAsItsRadiusOnEveryPeer) {
    Tune("hailstorm-spell", "SpellRadius", 5);
    Start();
    const Ref<Object> spell = Place(kLeft, "hailstorm-spell", OnGround(0, 6));
    Step(3);
    const auto area = [](const Ref<Object>& entity) { return entity->FindChild("Cast/Area"); };
    ASSERT_TRUE(area(spell)->ActiveInHierarchy()) << "it shows once the spell is cast";
    EXPECT_EQ(area(spell)->LocalScale(), Vec3(5, 5, 5));
    const std::uint32_t id = IdOf(spell);
    BecomeClient(kRight, FrameNumber());
    ASSERT_TRUE(Find(id));
    EXPECT_EQ(area(Find(id))->LocalScale(), Vec3(5, 5, 5));
}

TEST_F(ShootingTest, ASpellFromTheHandWaitsForItsDroneAndItsCardCycles) {
    Duel(kTurret);
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    const auto hand = PlayerOf(kLeft)->GetComponent<EntityHandManager>();
    EntityHandManager::Cards deck;
    for (const char* id : {"lantern-building", "hailstorm-spell", kTurret, kLaser, kHeal, kFrost}) {
        deck.push_back(PlayerOf(kLeft)->GetComponent<EntitySpawner>()->GetEntityForId(id));
    }
    hand->QueueHandCard("hailstorm-spell");
    hand->SetDeck(deck, false);
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);

    const Ref<EntityId> kind = deck[1]->UnityID();
    const int slot = hand->GetHandIndex(kind);
    const EntityPtr next = hand->NextEntity();
    const Ref<Object> spell = hand->TrySpawnEntity(slot, PlaceOf(target), 2, kind);
    ASSERT_TRUE(spell);
    Step(3);
    EXPECT_EQ(Dealt(), 0);
    ASSERT_TRUE(WaitFor([&] { return !spell; }));
    EXPECT_GT(Dealt(), 0);
    EXPECT_EQ(At(hand->CurrentHand(), slot), next);
    EXPECT_NE(next, deck[1]);
    ExpectClientsToAgree();
}

TEST_F(ShootingTest, ABarrierGlowsInItsSidesColourAndDimsAsItWeakens) {
    Start();
    const Ref<Object> shield = Build(kLeft, "shield-building", -20);
    Fire(shield, {1000, 100});
    ASSERT_TRUE(WaitFor([] { return Scenes::FindFirst<ShieldProjectileVisual>() != nullptr; }));
    const Ref<Object> barrier = &Scenes::FindFirst<ShieldProjectileVisual>()->GetObject();
    // Its tower gives it its strength once it stands.
    Wait(1);
    Hurt(barrier, barrier->GetComponent<Health>()->MaxHealth() / 2);
    Wait(1.5f);

    const std::uint32_t id = IdOf(barrier);
    const std::size_t end = FrameNumber();
    for (const auto& [side, colour] :
         {std::pair{kLeft, *Color::FromHex("#60c0ff")}, {kRight, *Color::FromHex("#ff7060")}}) {
        BecomeClient(side, end);
        const Color glow = Find(id)->FindChild("Glow")->GetComponent<SpriteRenderer>()->GetColor();
        EXPECT_EQ(Vec3(glow.r, glow.g, glow.b), Vec3(colour.r, colour.g, colour.b));
        EXPECT_GT(glow.a, 0.15f);
        EXPECT_LT(glow.a, 0.4f);
        const auto spriteOf = [&](const char* child) {
            return std::string(Find(id)->FindChild(child)->GetComponent<SpriteRenderer>()->GetSprite()->Name());
        };
        EXPECT_EQ(spriteOf("Glow"), "fx/glow") << "the side's wall is the shards', not the glow's";
        EXPECT_EQ(spriteOf("Shards"), side == kLeft ? "fx/barrier_blue" : "fx/barrier_red");
    }
}

TEST_F(ShootingTest, AClosedPortalVanishesAtOnceAndLeavesTheNetworkShortlyAfter) {
    Start();
    const Ref<Object> gate = Build(kLeft, "gate-building", -12);
    Fire(gate, Lob(gate, OnGround(12, 0)));
    ASSERT_TRUE(WaitFor([] { return Scenes::FindFirst<PortalExitSpineSequencer>() != nullptr; }));
    const Ref<Object> exit = &Scenes::FindFirst<PortalExitSpineSequencer>()->GetObject();
    Hurt(exit, 100000);
    Step();
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->GetComponent<WorldSkeleton>()->Enabled());
    Wait(0.5f);
    EXPECT_FALSE(exit);
}

/// A gun whose shot comes down on the ground, and a point on the far half that it lobs onto at an elevation.
struct Landing {
    const char* card;
    float x;
    float degrees;

    friend void PrintTo(const Landing& landing, std::ostream* out) {
        *out << landing.card << " at " << landing.x << " by " << landing.degrees << " degrees";
    }
};

class LandingTest : public ShootingTest, public testing::WithParamInterface<Landing> {};

// The preview runs for the gun's arc length; a shot that comes down later would be shown ending in mid-air, without the
// mark of where it lands.
TEST_P(LandingTest, ThePreviewOfAShotOntoTheFarHalfEndsWhereItComesDown) {
    const Landing& landing = GetParam();
    Start();
    tower = Build(kLeft, landing.card, -30);
    const Vec2 ground = OnGround(landing.x, 0);
    Aim(tower, Lob(tower, ground, landing.degrees));
    const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
    const Ref<ArcDrawer> arc = tower->GetComponent<ArcDrawer>();
    const int length = arc->ArcLength()->IntValue();
    const auto result = arc->SimulateShot(length, Time::kFixedStep, {}, aimer->Direction(), aimer->Power());
    ASSERT_TRUE(result);
    EXPECT_LT(result->NumSamples, length) << "the flight outlasts the preview";
    EXPECT_LT(Distance(result->EndPosition, ground), 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Guns, LandingTest,
                         testing::Values(Landing{kTurret, 30, 30}, Landing{kTurret, 30, 60}, Landing{kHeal, 15, 55},
                                         Landing{"gate-building", 35, 60}, Landing{kMachineGun, 40, 15}));

// However a newcomer aims, the preview runs until the shot comes down or hits something, or leaves the field: a
// preview that stops in mid-air hides where the shot goes. Sweeps every elevation at full and least power from the
// half of each map where a player aims: the left, but the right in the last training, whose left is the computer's.
struct ReachMap {
    const char* map;
    TeamID side = TeamID::TeamOne;

    friend void PrintTo(const ReachMap& reach, std::ostream* out) { *out << reach.map; }
};

class ReachTest : public ShootingTest, public testing::WithParamInterface<ReachMap> {};

TEST_P(ReachTest, ThePreviewOfEveryAimFollowsTheShotToItsEnd) {
    // Below the maps' kill zone, or past the edges of the view, a shot is gone from sight.
    const auto gone = [](Vec2 place) { return place.y < -34 || std::abs(place.x) > 62; };
    Start(GetParam().map);
    const float side = GetParam().side == kLeft ? 1 : -1;
    float x = -50;
    for (const char* card : {kTurret, kMachineGun, kLaser, kHeal, kFrost, "gate-building"}) {
        std::array<CastHit, 1> ground;
        while (Physics::CircleCast({side * x, 40}, 0.01f, Vec2::Down(), 80, LayerMask::Of({"Terrain"}), ground) == 0)
            x += 1;
        const Ref<Object> gun = Build(GetParam().side, card, side * x);
        x = x >= -20 ? -50 : x + 7;
        const Ref<ArcDrawer> arc = gun->GetComponent<ArcDrawer>();
        const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
        const int length = arc->ArcLength()->IntValue();
        for (int degrees = 5; degrees <= 175; degrees += 5) {
            for (const float share : {0.0f, 1.0f}) {
                const Vec2 direction = Vec2::FromAngle(static_cast<float>(degrees));
                aimer->UpdateAim(direction, share * aimer->Velocity(), false, false, true, Channel::Reliable);
                const auto flight = arc->SimulateShot(2000, Time::kFixedStep, {}, direction, aimer->Power());
                ASSERT_TRUE(flight);
                const Vec2 end = flight->EndPosition;
                const auto shown = arc->SimulateShot(length, Time::kFixedStep, {}, direction, aimer->Power());
                const Vec2 last = shown->EndPosition;
                EXPECT_TRUE(shown->NumSamples < length || gone(last))
                    << card << " at " << degrees << " degrees and " << share << " of full power stops at (" << last.x
                    << ", " << last.y << ") after " << length << " steps, short of (" << end.x << ", " << end.y
                    << ") after " << flight->NumSamples;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, ReachTest,
                         testing::Values(ReachMap{"Verdance"}, ReachMap{"Vale"}, ReachMap{"Cinder"}, ReachMap{"Glacia"},
                                         ReachMap{"Dunara"}, ReachMap{"Umbra"}, ReachMap{"Metropolis"},
                                         ReachMap{"CampaignFrost", TeamID::TeamTwo}, ReachMap{"TutorialAi"},
                                         ReachMap{"TutorialShield"}, ReachMap{"TutorialPlacement"}));

/// Whether a shot of the gun along the direction, for this input power, comes down on the ship within what the
/// preview shows: it meets the hull or, for a gun whose shot `splits` (a grenade), splits above it.
bool Meets(const Ref<Object>& ship, const Ref<Object>& gun, Vec2 direction, float input, bool splits) {
    float left = kInfinity, right = -kInfinity, top = -kInfinity;
    ship->ForEachComponent<Collider>(
        [&](const Collider& hull) {
            left = std::min(left, hull.WorldBounds().XY().XMin());
            right = std::max(right, hull.WorldBounds().XY().XMax());
            top = std::max(top, hull.WorldBounds().XY().YMax());
        },
        Reach::Self);
    const Ref<ArcDrawer> arc = gun->GetComponent<ArcDrawer>();
    const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
    const int length = arc->ArcLength()->IntValue();
    aimer->UpdateAim(direction, input, false, false, true, Channel::Reliable);
    bool met = false;
    const auto meets = SampleCallback::Unowned([&](int, Vec2, bool, std::span<const CastHit> hits) {
        for (const CastHit& hit : hits) met = met || (hit.collider && &hit.collider->GetObject() == ship.Get());
    });
    const auto flight = arc->SimulateShot(length, Time::kFixedStep, meets, direction, aimer->Power());
    if (!flight || flight->NumSamples >= length) return false;
    const Vec2 end = flight->EndPosition;
    return met || (splits && end.x > left && end.x < right && end.y > top);
}

/// An aim of the gun at this share of full power whose shot comes down on the ship (`Meets`), if some elevation has
/// one. Of those, the middle of the widest run of neighbouring elevations, where a burst's spread or the bomblets'
/// drift still find the ship.
std::optional<Vec2> AimOnto(const Ref<Object>& ship, const Ref<Object>& gun, float share, bool splits) {
    const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
    // Down too: a boomerang flies through the ground.
    constexpr float kFrom = 91, kTo = 240, kStep = 0.5f;
    float widestStart = 0, runStart = 0;
    int widest = 0, run = 0;
    for (float degrees = kFrom; degrees <= kTo; degrees += kStep) {
        if (!Meets(ship, gun, Vec2::FromAngle(degrees), share * aimer->Velocity(), splits)) {
            run = 0;
            continue;
        }
        if (run++ == 0) runStart = degrees;
        if (run > widest) {
            widest = run;
            widestStart = runStart;
        }
    }
    if (widest == 0) return std::nullopt;
    aimer->UpdateAim(Vec2::FromAngle(widestStart + (widest - 1) * kStep / 2), share * aimer->Velocity(), false, false,
                     true, Channel::Reliable);
    return aimer->Direction() * aimer->Power();
}

/// A match map and a gun of the right side, built as far back as the zone around its ship reaches before any lantern,
/// with both ships at their maps' default points.
struct ZoneBack {
    const char* map;
    const char* card;

    friend void PrintTo(const ZoneBack& back, std::ostream* out) { *out << back.map << " " << back.card; }
};

class ZoneReach : public ShootingTest, public testing::WithParamInterface<ZoneBack> {
protected:
    /// Builds the gun at the back of the zone.
    void SetUp() override {
        ShootingTest::SetUp();
        const char* card = GetParam().card;
        // A gun that falls into a crater keeps standing, however deep.
        Tune(card, "MaxHealth", kHealth);
        Start(GetParam().map);
        for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
        Wait(2);
        enemy = PlayerOf(kLeft)->GetComponent<PlayerShip>()->Ship();
        const Ref<Object> own = PlayerOf(kRight)->GetComponent<PlayerShip>()->Ship();
        ASSERT_TRUE(enemy && own);
        // The hand's spot nearest a point well behind the ship.
        const auto hand = PlayerOf(kRight)->GetComponent<EntityHandManager>();
        const std::optional<Vec2> spot = hand->NearestAcceptedSpot(card, PlaceOf(own) + Vec2(40, 0));
        ASSERT_TRUE(spot) << card << " has no spot in the zone";
        gun = Build(kRight, card, *spot);
        Wait(1);
    }

    /// A cannon's shell comes down at the gun's feet, and the gun drops to the bottom of the crater.
    void DigUnder() {
        // From the gun down, under Umbra's roof too.
        std::array<CastHit, 1> ground;
        ASSERT_EQ(Physics::CircleCast(PlaceOf(gun), 0.01f, Vec2::Down(), 20, LayerMask::Of({"Terrain"}), ground), 1);
        Singletons::MainInstance().Get<CarveManager>()->Stamp(ground[0].point, 5.5f, "Test");
        Wait(3);
    }

    /// The least power, as a share of full power to a hundredth, that brings the shot onto the enemy ship; none when
    /// full power falls short.
    [[nodiscard]] std::optional<float> LeastPower() const {
        if (!AimOnto(enemy, gun, 1, Splits())) return std::nullopt;
        float low = 0, high = 1;
        while (high - low > 0.01f) (AimOnto(enemy, gun, (low + high) / 2, Splits()) ? high : low) = (low + high) / 2;
        const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
        aimer->UpdateAim(aimer->Direction(), high * aimer->Velocity(), false, false, true, Channel::Reliable);
        return aimer->Power() / aimer->Velocity();
    }

    [[nodiscard]] static bool Splits() { return GetParam().card == std::string(kGrenade); }

    Ref<Object> enemy;
    Ref<Object> gun;
};

std::vector<ZoneBack> ZoneBacks(std::initializer_list<const char*> guns) {
    std::vector<ZoneBack> backs;
    for (const char* map : {"Verdance", "Vale", "Cinder", "Glacia", "Dunara", "Umbra", "Metropolis"}) {
        for (const char* card : guns) backs.push_back({map, card});
    }
    return backs;
}

std::string NameOf(const testing::TestParamInfo<ZoneBack>& info) {
    std::string name = std::string(info.param.map) + "_" + info.param.card;
    std::ranges::replace(name, '-', '_');
    return name;
}

// A player at the back of the zone who pulls to full power, and still falls short, has nothing left to try; enemy
// shells that dig the ground from under the gun there take it lower still. From the back, and from the bottom of two
// craters dug one into the other (one under Umbra's roof), every gun that lobs its shot at ships, or flies it through
// the ground, brings a full-power shot onto the enemy ship by some elevation. The elevations are swept with the
// preview, and the aim found is fired for real, since a grenade's preview ends where its bomblets split off; a machine
// gun's burst scatters wider than its window at that range, so its aim is the one checked. A laser always fires at full
// power, and where its beam reaches is a matter of the ground in the way, not of power (the table in docs/towers.md).
class ZoneReachTest : public ZoneReach {};

TEST_P(ZoneReachTest, AFullPowerShotFromTheBackOfTheZoneComesDownOnTheEnemyShip) {
    // Under Umbra's roof a lob out of a pit two craters deep has to be so steep that the roof catches it, whatever its
    // power.
    const int deepest = GetParam().map == std::string("Umbra") ? 1 : 2;
    for (int craters = 0; craters <= deepest; ++craters) {
        if (craters > 0) DigUnder();
        const Vec2 from = PlaceOf(gun);
        const std::optional<Vec2> aim = AimOnto(enemy, gun, 1, Splits());
        EXPECT_TRUE(aim) << "short from (" << from.x << ", " << from.y << ") after " << craters << " craters";
        if (!aim || GetParam().card == std::string(kMachineGun)) continue;
        const float before = HealthOf(enemy);
        ASSERT_TRUE(WaitFor([&] { return gun->GetComponent<AbilityManager>()->Ready(); }));
        Fire(gun, *aim);
        Settle();
        EXPECT_LT(HealthOf(enemy), before)
            << "fired from (" << from.x << ", " << from.y << ") after " << craters << " craters";
    }
}

INSTANTIATE_TEST_SUITE_P(Guns, ZoneReachTest, testing::ValuesIn(ZoneBacks({kTurret, kMachineGun, kGrenade, kFrost})),
                         NameOf);

// Not a test but the tool behind the figures of reach from the back of the zone in docs/towers.md: for each match map
// and gun, where the gun stands and the least power that brings its shot onto the enemy ship from there, and from the
// bottom of one and two craters ("short" where full power falls short).
class ZoneReachTable : public ZoneReach {};

TEST_P(ZoneReachTable, DISABLED_Print) {
    std::cout << GetParam().map << " " << GetParam().card << " from (" << PlaceOf(gun).x << ", " << PlaceOf(gun).y
              << ") with the enemy ship at " << PlaceOf(enemy).x << ":";
    for (int craters = 0; craters <= 2; ++craters) {
        if (craters > 0) DigUnder();
        const std::optional<float> power = LeastPower();
        std::cout << " " << (power ? std::to_string(static_cast<int>(std::ceil(*power * 100))) + " %" : "short")
                  << " at " << PlaceOf(gun).y;
    }
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Guns, ZoneReachTable,
                         testing::ValuesIn(ZoneBacks({kTurret, kMachineGun, kLaser, kGrenade, kFrost})), NameOf);

/// A player's pull at 1280x720, where the view shows the map's normal zoom either side of the middle of the field (no
/// match map raises the camera). As the aim input measures it: from the tower, full power at `maxPowerDistance` or
/// at the window's edge where that comes nearer along the pull.
struct PullGeometry {
    static constexpr float kWidth = 1280, kHeight = 720;

    PullGeometry() {
        const float zoom = Singletons::MainInstance().Get<MapData>()->NormalZoomLevel();
        unitsPerPixel = 2 * zoom / kWidth;
        const float halfPixel = unitsPerPixel / 2;
        reach = Vec2(zoom - halfPixel, zoom * kHeight / kWidth - halfPixel);
        const auto aimInput = Scenes::FindAll<UserAimInput>().at(0);
        maxPowerDistance = aimInput->MaxPowerDistance();
        cancelRadius = Scenes::FindAll<UserTowerInputInfo>().at(0)->WorldCancelRadius();
    }

    /// How far the pointer can go from `grip` along `way` before it meets the window's edge.
    [[nodiscard]] float ToEdge(Vec2 grip, Vec2 way) const {
        float room = kInfinity;
        for (const int axis : {0, 1}) {
            if (std::abs(way[axis]) < 1e-6f) continue;
            room = std::min(room, ((way[axis] > 0 ? reach[axis] : -reach[axis]) - grip[axis]) / way[axis]);
        }
        return room;
    }

    /// The pull, in world units, that gives full power when the tower aims along `direction`.
    [[nodiscard]] float FullPowerPull(Vec2 grip, Vec2 direction) const {
        return std::max(std::min(maxPowerDistance, ToEdge(grip, -direction)), cancelRadius);
    }

    float unitsPerPixel = 0;
    Vec2 reach;
    float maxPowerDistance = 0;
    float cancelRadius = 0;
};

// Not a test but the tool behind the figures of the pull in docs/towers.md: for each match map and gun, built at the
// front and at the back of the zone around its ship, the pulls (in pixels at 1280x720) whose shot comes down on the
// enemy ship. Along the line of one elevation: where the longest run of them begins and ends, and how far the pointer
// may stray across the line at the run's middle; for the elevation whose run covers most of the pointer's room, and
// for a 45-degree lob, with where a full-power pull of that lob comes down to the height of the enemy ship, against
// the edge of the view. A gun that always fires at full power is measured out to the window's edge, and across at the
// end of its longest pull.
class PullTable : public ShootingTest, public testing::WithParamInterface<ZoneBack> {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        Tune(GetParam().card, "MaxHealth", kHealth);
        Start(GetParam().map);
        for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
        Wait(2);
        enemy = PlayerOf(kLeft)->GetComponent<PlayerShip>()->Ship();
        own = PlayerOf(kRight)->GetComponent<PlayerShip>()->Ship();
        ASSERT_TRUE(enemy && own);
    }

    [[nodiscard]] bool Hits(const Ref<Object>& gun, Vec2 direction, float share) const {
        const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
        return Meets(enemy, gun, direction, share * aimer->Velocity(), GetParam().card == std::string(kGrenade));
    }

    /// Where a shot of this share of full input comes down to the enemy's height, or ends before.
    [[nodiscard]] float ComesDown(const Ref<Object>& gun, Vec2 direction, float share = 1) const {
        const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
        aimer->UpdateAim(direction, share * aimer->Velocity(), false, false, true, Channel::Reliable);
        const float height = PlaceOf(enemy).y;
        std::optional<float> down;
        float previous = -kInfinity;
        const auto watch = SampleCallback::Unowned([&](int, Vec2 position, bool, std::span<const CastHit>) {
            if (!down && position.y < height && previous >= height) down = position.x;
            previous = position.y;
        });
        const auto flight =
            gun->GetComponent<ArcDrawer>()->SimulateShot(3000, Time::kFixedStep, watch, direction, aimer->Power());
        return down.value_or(flight ? flight->EndPosition.x : 0);
    }

    /// The pulls along one elevation's line that hit: the longest run of them, and how far the pointer may stray
    /// across the line there.
    struct Window {
        float degrees = 0, from = 0, to = -1, across = 0;

        [[nodiscard]] float Along() const { return to - from; }
        [[nodiscard]] float Area() const { return std::max(Along(), 0.0f) * across; }
    };

    [[nodiscard]] Window WindowAt(const Ref<Object>& gun, const PullGeometry& view, float degrees) const {
        const Vec2 grip = PlaceOf(gun);
        const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
        const bool alwaysFull = aimer->ConstrainPower(0) >= aimer->Velocity();
        const Vec2 direction = Vec2::FromAngle(degrees);
        const float full = view.FullPowerPull(grip, direction);
        const float longest = alwaysFull ? view.ToEdge(grip, -direction) : full;
        const float step = view.unitsPerPixel;
        Window best{degrees}, run{degrees};
        bool inRun = false;
        for (float pull = view.cancelRadius + step; pull <= longest; pull += step) {
            if (!Hits(gun, direction, std::min(pull / full, 1.0f))) {
                inRun = false;
                continue;
            }
            if (!inRun) run.from = pull;
            run.to = pull + step;
            inRun = true;
            if (run.Along() > best.Along()) best = run;
        }
        if (best.Along() <= 0) return best;
        // Across, a tenth of a degree at a time; where the power doesn't change, at the longest pull.
        const float at = alwaysFull ? best.to : (best.from + best.to) / 2;
        const float share = std::min(at / full, 1.0f);
        float low = 0, high = 0;
        while (low > -15 && Hits(gun, Vec2::FromAngle(degrees + low - 0.1f), share)) low -= 0.1f;
        while (high < 15 && Hits(gun, Vec2::FromAngle(degrees + high + 0.1f), share)) high += 0.1f;
        best.across = (high - low + 0.1f) * kDegToRad * at;
        return best;
    }

    void Measure(const char* where, Vec2 wanted) {
        const char* card = GetParam().card;
        const auto hand = PlayerOf(kRight)->GetComponent<EntityHandManager>();
        const std::optional<Vec2> spot = hand->NearestAcceptedSpot(card, wanted);
        ASSERT_TRUE(spot) << card << " has no spot in the zone";
        const Ref<Object> gun = Build(kRight, card, *spot);
        Wait(1);
        const PullGeometry view;
        const Vec2 grip = PlaceOf(gun);
        const float pixel = view.unitsPerPixel;
        const auto print = [&](const char* label, const Window& window) {
            std::cout << " " << label << " " << window.degrees << " degrees, full power at "
                      << RoundToInt(view.FullPowerPull(grip, Vec2::FromAngle(window.degrees)) / pixel) << " px: ";
            if (window.Along() <= 0) {
                std::cout << "no hit;";
                return;
            }
            std::cout << RoundToInt(window.from / pixel) << " to " << RoundToInt(window.to / pixel) << " px, "
                      << std::fixed << std::setprecision(1) << window.across / pixel << " px across;"
                      << std::defaultfloat << std::setprecision(6);
        };
        std::cout << "  " << where << " (" << grip.x << ", " << grip.y << "):";
        // Of the elevations two degrees apart, and then a quarter of a degree around the best, the one whose hits
        // cover most of the pointer's room.
        Window best;
        for (float degrees = 91; degrees <= 240; degrees += 2) {
            const Window window = WindowAt(gun, view, degrees);
            if (window.Area() > best.Area()) best = window;
        }
        for (float degrees = best.degrees - 1.75f; degrees <= best.degrees + 1.75f; degrees += 0.25f) {
            const Window window = WindowAt(gun, view, degrees);
            if (window.Area() > best.Area()) best = window;
        }
        print("best at", best);
        if (Gravity(gun) > 0) {
            print(" at", WindowAt(gun, view, 135));
            const float down = ComesDown(gun, Vec2::FromAngle(135));
            std::cout << " full power there comes down at x = " << std::fixed << std::setprecision(1) << down << ", "
                      << std::abs(down) - view.reach.x << " past the edge of the view" << std::defaultfloat
                      << std::setprecision(6);
        }
        std::cout << "\n";
        Destroy(gun, 0);
        Step();
    }

    [[nodiscard]] static float Gravity(const Ref<Object>& gun) { return std::abs(StatOf(gun, "ShotGravity")); }

    Ref<Object> enemy;
    Ref<Object> own;
};

TEST_P(PullTable, DISABLED_Print) {
    std::cout << GetParam().map << " " << GetParam().card << ", the enemy ship at " << PlaceOf(enemy).x << ":\n";
    Measure("front", PlaceOf(own) - Vec2(40, 0));
    Measure("back", PlaceOf(own) + Vec2(40, 0));
}

INSTANTIATE_TEST_SUITE_P(Guns, PullTable,
                         testing::ValuesIn(ZoneBacks({kMachineGun, kLaser, kTurret, kGrenade, kFrost})), NameOf);

/// How a gun's shot at this share of full power flies as its preview shows it: the highest point, and where it ends.
struct Flight {
    float apex = -kInfinity;
    Vec2 end;
};

Flight Fly(const Ref<Object>& gun, Vec2 direction, float share) {
    const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
    const Ref<ArcDrawer> arc = gun->GetComponent<ArcDrawer>();
    aimer->UpdateAim(direction, share * aimer->Velocity(), false, false, true, Channel::Reliable);
    Flight flight;
    const auto watch = SampleCallback::Unowned(
        [&](int, Vec2 position, bool, std::span<const CastHit>) { flight.apex = std::max(flight.apex, position.y); });
    const auto shown =
        arc->SimulateShot(arc->ArcLength()->IntValue(), Time::kFixedStep, watch, direction, aimer->Power());
    flight.end = shown ? shown->EndPosition : Vec2{};
    return flight;
}

/// The hand's spots, from the front of the zone around the ship to its back.
std::vector<Vec2> ZoneSpots(const EntityHandManager& hand, const char* card, Vec2 ship) {
    std::vector<Vec2> spots;
    const float back = ship.x > 0 ? 1.0f : -1.0f;
    for (float along = -40; along <= 40; along += 10) {
        const std::optional<Vec2> spot = hand.NearestAcceptedSpot(card, ship + Vec2(back * along, 0));
        if (spot && std::ranges::find(spots, *spot) == spots.end()) spots.push_back(*spot);
    }
    return spots;
}

/// The top of the view at the map's normal zoom, in a 16:9 window or a wider one, which keeps the height that 16:9
/// shows; a narrower window shows more sky.
float TopOfView() {
    const Ref<MapData> map = Singletons::MainInstance().Get<MapData>();
    return map->CameraYOffset() + map->NormalZoomLevel() / CameraZoom::kWidestAspect;
}

// A newcomer lobs at 45 degrees and pulls harder for the far ship. From every spot of the zone around the ship, on
// each map of the first two leagues, the preview of a full pull of that lob ends, with the mark of where it comes down,
// inside the view. A grenade that split at the top of its arc ended 8 to 16 units above the view, and its mark with it.
class LobInViewTest : public ShootingTest, public testing::WithParamInterface<const char*> {};

TEST_P(LobInViewTest, AFullPullAt45DegreesFromEverySpotOfTheZoneEndsInView) {
    Start(GetParam());
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
    Wait(2);
    const Ref<Object> own = PlayerOf(kRight)->GetComponent<PlayerShip>()->Ship();
    ASSERT_TRUE(own);
    const auto hand = PlayerOf(kRight)->GetComponent<EntityHandManager>();
    for (const char* card : {kTurret, kMachineGun, kGrenade, kHeal, "gate-building"}) {
        const std::vector<Vec2> spots = ZoneSpots(*hand, card, PlaceOf(own));
        EXPECT_GE(spots.size(), 3u) << card;
        for (const Vec2 spot : spots) {
            const Ref<Object> gun = Build(kRight, card, spot);
            Wait(1);
            const Flight lob = Fly(gun, Vec2::FromAngle(135), 1);
            EXPECT_LT(lob.end.y, TopOfView()) << card << " from (" << spot.x << ", " << spot.y << ")";
            Destroy(gun, 0);
            Step();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, LobInViewTest, testing::Values("Verdance", "Vale", "Cinder"));

// Not a test but the tool behind the figures of the view in docs/towers.md: for each map a player meets in the first
// two leagues and the campaign, each gun whose shot falls, and spots across the zone around the player's ship, where a
// shot peaks and where its preview ends, for the aim at full power that comes down on the enemy ship (the widest run
// of such aims, and the one that ends lowest), for the 45-degree lob onto it and for a full-power lob at 45 degrees;
// and the pull, in pixels at 1280x720, that gives full power along that lob, against the room to the window's edge.
struct FramedMap {
    const char* map;
    TeamID side;

    friend void PrintTo(const FramedMap& framed, std::ostream* out) { *out << framed.map; }
};

class FrameTable : public ShootingTest, public testing::WithParamInterface<FramedMap> {
protected:
    static void Print(const char* label, const Flight& flight) {
        std::cout << " " << label << " peaks at " << RoundToInt(flight.apex) << ", ends (" << RoundToInt(flight.end.x)
                  << ", " << RoundToInt(flight.end.y) << ");";
    }
};

TEST_P(FrameTable, DISABLED_Print) {
    Start(GetParam().map);
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
    Wait(2);
    const TeamID mine = GetParam().side;
    const TeamID theirs = mine == kLeft ? kRight : kLeft;
    const Ref<Object> enemy = PlayerOf(theirs)->GetComponent<PlayerShip>()->Ship();
    const Ref<Object> own = PlayerOf(mine)->GetComponent<PlayerShip>()->Ship();
    ASSERT_TRUE(enemy && own);
    std::cout << GetParam().map << ": enemy ship at " << PlaceOf(enemy).x << ", own at " << PlaceOf(own).x
              << "; the view's top at " << TopOfView() << "\n";
    const float back = PlaceOf(own).x > 0 ? 1.0f : -1.0f;
    const auto hand = PlayerOf(mine)->GetComponent<EntityHandManager>();
    for (const char* card : {kTurret, kMachineGun, kGrenade, kHeal, "gate-building", kFrost}) {
        const bool splits = card == std::string(kGrenade);
        std::cout << " " << card << ":\n";
        std::vector<Vec2> spots = ZoneSpots(*hand, card, PlaceOf(own));
        // A training's hand holds only its own cards: the ground of the player's half.
        for (float x = 6; spots.empty() && x <= 54; x += 8) {
            std::array<CastHit, 1> ground;
            if (Physics::CircleCast({back * x, 40}, 0.01f, Vec2::Down(), 80, LayerMask::Of({"Terrain"}), ground) == 1)
                spots.push_back(ground[0].point + Vec2(0, 2.5f));
        }
        for (const Vec2 spot : spots) {
            const Ref<Object> gun = Build(mine, card, spot);
            Wait(1);
            const PullGeometry view;
            const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
            const Vec2 grip = PlaceOf(gun);
            const Vec2 lob = Vec2::FromAngle(back > 0 ? 135 : 45);
            std::cout << "  (" << RoundToInt(grip.x) << ", " << RoundToInt(grip.y) << "), full pull "
                      << RoundToInt(view.FullPowerPull(grip, lob) / view.unitsPerPixel) << " px of "
                      << RoundToInt(std::min(view.ToEdge(grip, -lob), 1000.0f) / view.unitsPerPixel) << " to the edge:";
            // The widest run of elevations that hit is looked for on the right side only.
            if (const std::optional<Vec2> aim = back > 0 ? AimOnto(enemy, gun, 1, splits) : std::nullopt) {
                const Vec2 direction = aim->Normalized();
                std::cout << " widest hit at " << RoundToInt(180 - direction.Angle()) << " deg";
                Print("", Fly(gun, direction, 1));
            }
            // Of the full-power aims that come down on the ship, the one whose preview ends lowest.
            std::optional<float> lowest;
            Flight lowestFlight;
            for (float degrees = 91; degrees <= 179; degrees += 1) {
                const Vec2 direction = Vec2::FromAngle(back > 0 ? degrees : 180 - degrees);
                if (!Meets(enemy, gun, direction, aimer->Velocity(), splits)) continue;
                const Flight flight = Fly(gun, direction, 1);
                if (!lowest || flight.end.y < lowestFlight.end.y)
                    std::tie(lowest, lowestFlight) = std::tie(degrees, flight);
            }
            if (lowest) {
                std::cout << " lowest hit at " << RoundToInt(180 - *lowest) << " deg";
                Print("", lowestFlight);
            } else {
                std::cout << " full power short;";
            }
            float low = 0, high = 1;
            if (Meets(enemy, gun, lob, aimer->Velocity(), splits)) {
                while (high - low > 0.005f) {
                    const float mid = (low + high) / 2;
                    (Meets(enemy, gun, lob, mid * aimer->Velocity(), splits) ? high : low) = mid;
                }
                std::cout << " 45 onto it at " << RoundToInt(high * 100) << " %";
                Print("", Fly(gun, lob, high));
            }
            Print("45 full", Fly(gun, lob, 1));
            std::cout << "\n";
            Destroy(gun, 0);
            Step();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, FrameTable,
                         testing::Values(FramedMap{"Verdance", TeamID::TeamTwo}, FramedMap{"Vale", TeamID::TeamTwo},
                                         FramedMap{"Cinder", TeamID::TeamTwo},
                                         FramedMap{"TutorialPlacement", TeamID::TeamOne},
                                         FramedMap{"TutorialShield", TeamID::TeamOne},
                                         FramedMap{"TutorialAi", TeamID::TeamOne},
                                         FramedMap{"CampaignFrost", TeamID::TeamTwo}),
                         [](const testing::TestParamInfo<FramedMap>& info) { return std::string(info.param.map); });

// The enemy's nearest towers stand at the front of their zone, some 21 units from the front of the own. A lob at 45
// degrees is how a newcomer aims, and a gun whose shortest pull already throws it past them can't hit them so: with
// the machine gun's least power at half of full, it flew past them on five of the seven maps.
class NearReachTest : public PullTable {};

TEST_P(NearReachTest, TheShortestPullOfALobComesDownShortOfTheNearestEnemyTower) {
    const auto theirs = PlayerOf(kLeft)->GetComponent<EntityHandManager>();
    const std::optional<Vec2> front = theirs->NearestAcceptedSpot(kTurret, PlaceOf(enemy) + Vec2(40, 0));
    const std::optional<Vec2> spot = PlayerOf(kRight)->GetComponent<EntityHandManager>()->NearestAcceptedSpot(
        GetParam().card, PlaceOf(own) - Vec2(40, 0));
    ASSERT_TRUE(front && spot);
    enemy = Build(kLeft, kTurret, *front);
    const Ref<Object> gun = Build(kRight, GetParam().card, *spot);
    Wait(1);
    const PullGeometry view;
    const Vec2 lob = Vec2::FromAngle(135);
    const float shortest = view.cancelRadius / view.FullPowerPull(PlaceOf(gun), lob);
    EXPECT_GT(ComesDown(gun, lob, shortest), PlaceOf(enemy).x)
        << "from " << PlaceOf(gun).x << " past the tower at " << PlaceOf(enemy).x;
}

INSTANTIATE_TEST_SUITE_P(Guns, NearReachTest, testing::ValuesIn(ZoneBacks({kMachineGun, kTurret})), NameOf);

// The tower menu's button fires a tower along the aim that it holds, which for a Mender that the player never aimed is
// the one it was built with. A heal flung at the enemy is wasted: from every spot of the zone around either ship, on
// each match map, that seed comes back down to the Mender's height on its own half, close in front of it, where a
// friend built beside it stands.
class MenderStartTest : public ShootingTest, public testing::WithParamInterface<const char*> {};

TEST_P(MenderStartTest, AnUnaimedMendersSeedComesDownCloseInFrontOfItOnItsOwnHalf) {
    Start(GetParam());
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
    Wait(2);
    for (const TeamID team : {kLeft, kRight}) {
        const Ref<Object> own = PlayerOf(team)->GetComponent<PlayerShip>()->Ship();
        ASSERT_TRUE(own);
        const float back = PlaceOf(own).x > 0 ? 1.0f : -1.0f;
        const auto hand = PlayerOf(team)->GetComponent<EntityHandManager>();
        const std::vector<Vec2> spots = ZoneSpots(*hand, kHeal, PlaceOf(own));
        EXPECT_GE(spots.size(), 3u);
        for (const Vec2 spot : spots) {
            const Ref<Object> mender = Build(team, kHeal, spot);
            Wait(1);
            const Ref<Aimer> aimer = mender->GetComponent<Aimer>();
            std::optional<float> down;
            float previous = -kInfinity;
            const auto watch = SampleCallback::Unowned([&](int, Vec2 position, bool, std::span<const CastHit>) {
                if (!down && position.y < spot.y && previous >= spot.y) down = position.x;
                previous = position.y;
            });
            const auto flight = mender->GetComponent<ArcDrawer>()->SimulateShot(3000, Time::kFixedStep, watch,
                                                                                aimer->Direction(), aimer->Power());
            ASSERT_TRUE(flight);
            const float at = down.value_or(flight->EndPosition.x);
            const float ahead = (spot.x - at) * back;
            EXPECT_GT(at * back, 0) << "from " << spot.x << " down at " << at;
            EXPECT_GE(ahead, 0) << "from " << spot.x << " down at " << at;
            EXPECT_LT(ahead, 5) << "from " << spot.x << " down at " << at;
            Destroy(mender, 0);
            Step();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, MenderStartTest,
                         testing::Values("Verdance", "Vale", "Cinder", "Glacia", "Dunara", "Umbra", "Metropolis"));

// Fired from its menu before it was ever aimed, on either side, a Mender heals the hurt friend that stands beside it,
// towards the enemy.
TEST_F(ShootingTest, AnUnaimedMenderHealsTheFriendBuiltInFrontOfIt) {
    Start();
    for (const float side : {-1.0f, 1.0f}) {
        const TeamID team = side < 0 ? kLeft : kRight;
        const Ref<Object> mender = Build(team, kHeal, side * 30);
        const Ref<Object> friendly = Build(team, kTurret, side * 25.5f);
        Hurt(friendly, 100);
        const float hurt = HealthOf(friendly);
        ASSERT_TRUE(WaitFor([&] { return mender->GetComponent<AbilityManager>()->Ready(); }));
        mender->GetComponent<AbilityManager>()->TryActivate();
        Wait(StatOf(mender, "HealDuration") + 4);
        EXPECT_NEAR(HealthOf(friendly), hurt + StatOf(mender, "HealAmount"), 2) << "on the side " << side;
    }
}

// On Cinder the pillar's head hangs over its stump: a straight shot from a ledge, level or a little raised, passes
// between them to the other side, where a wall from the ledges' foot up to the head stopped every one (at x = 5.3 to
// 5.7). A machine gun's round drops onto the floor beyond, which begins at x = -8; a beam flies on.
TEST_F(ShootingTest, OnCinderAStraightShotFromALedgeCrossesUnderThePillar) {
    Start("Cinder");
    for (const char* card : {kLaser, kMachineGun}) {
        const Ref<Object> gun = Build(kRight, card, 27);
        const Ref<ArcDrawer> arc = gun->GetComponent<ArcDrawer>();
        const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
        for (const float degrees : {180.0f, 178.0f, 176.0f}) {
            const Vec2 direction = Vec2::FromAngle(degrees);
            aimer->UpdateAim(direction, aimer->Velocity(), false, false, true, Channel::Reliable);
            const auto flight = arc->SimulateShot(2000, Time::kFixedStep, {}, direction, aimer->Power());
            ASSERT_TRUE(flight);
            EXPECT_LT(flight->EndPosition.x, -8) << card << " at " << degrees << " degrees ends at ("
                                                 << flight->EndPosition.x << ", " << flight->EndPosition.y << ")";
        }
        Destroy(gun, 0);
        Step();
    }
}

// In the last training the player, on the right, is shown the middle island for the Frost Boomerang, and builds on the
// islands between it and its ship, or behind the ship: from each, the cannon reaches the enemy ship at full power by
// some elevation, so a shot that falls short was aimed short. The training's cannon flies faster than a match's for
// that, since the back of the ship's island lies farther from the enemy than a match's cannon carries; the machine gun
// reaches from the ship's front on.
TEST_F(ShootingTest, InTheLastTrainingTheCannonReachesTheEnemyShipFromAllThePlayersGround) {
    Start("CampaignFrost");
    // Where the enemy ship lands, and half the length of its hull low down (6.8 at the middle).
    constexpr float kShip = -43;
    constexpr float kHalfShip = 6;
    struct Range {
        const char* card;
        std::vector<float> from;
    };
    // The middle island, the low one before the ship, the little one above it, and the ship's own to its back edge.
    const std::vector<float> everywhere{4, 6, 14, 18, 20, 22, 26, 30, 36, 40, 44, 48, 52, 54};
    for (const Range& reach :
         {Range{kTurret, everywhere}, Range{kMachineGun, {4, 6, 14, 18, 20, 22, 26, 30, 36, 40}}}) {
        for (const float x : reach.from) {
            const Ref<Object> gun = Build(kRight, reach.card, x);
            const Ref<ArcDrawer> arc = gun->GetComponent<ArcDrawer>();
            const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
            float nearest = 1000;
            for (float degrees = 95; degrees <= 175; degrees += 0.5f) {
                const Vec2 direction = Vec2::FromAngle(degrees);
                aimer->UpdateAim(direction, aimer->Velocity(), false, false, true, Channel::Reliable);
                const auto flight = arc->SimulateShot(2000, Time::kFixedStep, {}, direction, aimer->Power());
                ASSERT_TRUE(flight);
                nearest = std::min(nearest, std::abs(flight->EndPosition.x - kShip));
            }
            EXPECT_LT(nearest, kHalfShip) << reach.card << " at (" << x << ", " << PlaceOf(gun).y << ")";
            Destroy(gun, 0);
            Step();
        }
    }
}

// In the last training the guide has the player build on the middle island, where it rings the Frost Boomerang's
// spot, and on the low island before the ship, which the lantern's ring opens. From both a cannon's and a machine gun's
// lob, between 15 and 60 degrees up, comes down on the enemy ship over a wide spread of aims and pulls from half power
// up, so that a newcomer's ordinary lob finds it: a floating island over the opponent's front stopped most of them, and
// from the low island left only a few degrees of one pull or two.
TEST_F(ShootingTest, InTheLastTrainingALobFromWhereTheGuideHasThePlayerBuildComesDownOnTheEnemyShip) {
    Start("CampaignFrost");
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
    Wait(2);
    const Ref<Object> enemy = PlayerOf(kLeft)->GetComponent<PlayerShip>()->Ship();
    ASSERT_TRUE(enemy);
    // Aims a degree apart and pulls a twentieth of full power apart: about what a newcomer's hand spreads over.
    constexpr int kRoom = 20;
    for (const char* card : {kTurret, kMachineGun}) {
        for (const float x : {2.0f, 5.0f, 15.0f, 20.0f}) {
            const Ref<Object> gun = Build(kRight, card, x);
            const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
            int hits = 0;
            for (float share = 0.5f; share <= 1.001f; share += 0.05f) {
                for (float degrees = 120; degrees <= 165; ++degrees)
                    hits += Meets(enemy, gun, Vec2::FromAngle(degrees), share * aimer->Velocity(), false);
            }
            EXPECT_GE(hits, kRoom) << card << " at (" << PlaceOf(gun).x << ", " << PlaceOf(gun).y << ")";
            Destroy(gun, 0);
            Step();
        }
    }
}

/// A shot of `card` that meets what `bender`, standing at `benderX`, has set up with one activation.
struct Course {
    const char* name;
    const char* card;
    Vec2 launch;
    const char* bender = nullptr;
    TeamID benderTeam = TeamID::TeamTwo;
    float benderX = 0;
    Vec2 benderAim;
    int jumps = 0;
    /// Instead of `launch`.
    bool atBender = false;
    /// Instead of `benderAim`: the point on the ground where the bender lobs its shot.
    std::optional<float> benderLobsTo;

    friend void PrintTo(const Course& course, std::ostream* out) { *out << course.name; }
};

class PreviewTest : public ShootingTest, public testing::WithParamInterface<Course> {};

TEST_P(PreviewTest, ThePreviewIsTheServersFlightStepForStepAndChangesNothing) {
    const Course& course = GetParam();
    Duel(course.card);
    Vec2 launch = course.launch;
    if (course.bender) {
        const Ref<Object> bender = Build(course.benderTeam, course.bender, course.benderX);
        if (course.benderAim != Vec2()) Fire(bender, course.benderAim);
        if (course.benderLobsTo) Fire(bender, Lob(bender, OnGround(*course.benderLobsTo, 0)));
        Wait(4);
        if (course.atBender) launch = Towards(tower, PlaceOf(bender));
    }
    const std::uint32_t towerId = IdOf(tower), targetId = IdOf(target);
    const std::size_t beforeTheShot = FrameNumber();

    std::vector<Vec2> flown;
    const Ref<Object> shot = Fire(tower, launch);
    const Vec2 direction = tower->GetComponent<Aimer>()->Direction();
    const float power = tower->GetComponent<Aimer>()->Power();
    const Ref<Movement> movement = shot->GetComponent<Movement>();
    const float launchSpeedX = movement->MoveDirection.x;
    shot->GetComponent<LocalPhysicsStep>()->OnPhysicsStep.Add(shot, [&] { flown.push_back(PlaceOf(shot)); });
    ASSERT_TRUE(WaitFor([&] { return !shot->ActiveSelf(); }));
    if (course.bender && course.jumps == 0) EXPECT_NE(movement->MoveDirection.x, launchSpeedX);
    if (const Ref<Object> beam = tower->FindChild("Beam")) {
        const auto lines = beam->GetComponents<LineRenderer>(Reach::Children);
        EXPECT_EQ(std::ranges::count_if(lines, [](auto& line) { return !line->points.empty(); }), course.jumps + 1);
    }

    BecomeClient(kLeft, beforeTheShot);
    Find(towerId)->GetComponent<Aimer>()->HardShowArc();
    for (int run = 0; run < 2; ++run) {
        std::vector<Vec2> previewed;
        int jumps = 0;
        const auto record = SampleCallback::Unowned([&](int, Vec2 position, bool jump, std::span<const CastHit>) {
            previewed.push_back(position);
            jumps += jump;
        });
        Find(towerId)->GetComponent<ArcDrawer>()->SimulateShot(1000, Time::kFixedStep, record, direction, power);
        EXPECT_EQ(previewed, flown);
        EXPECT_EQ(jumps, course.jumps);
    }
    EXPECT_EQ(HealthOf(Find(targetId)), kHealth);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, PreviewTest,
    testing::Values(Course{"Plain", kTurret, {22, 22}}, Course{"Boomerang", kFrost, {30, 20}},
                    Course{"Pull", kTurret, {24, 10}, "magnet-drill-building", TeamID::TeamTwo, 0},
                    Course{"Wind", kTurret, {22, 22}, "wind-tower-building", TeamID::TeamTwo, 0, {-1000, 1000}},
                    Course{"Gate", kLaser, {}, "gate-building", TeamID::TeamOne, -12, {}, 1, true, 12},
                    Course{"Bounce", kLaser, {}, "shield-building", TeamID::TeamTwo, 5, {-1000, 100}, 1, true}),
    testing::PrintToStringParamName());

// Not a test but the tool behind the reach table in docs/towers.md: for each match map and gun, the spots on the right
// side's ground from which a full-power shot at some elevation comes down on the left ship at its default point.
class ReachTable : public ShootingTest, public testing::WithParamInterface<std::string> {};

TEST_P(ReachTable, DISABLED_Print) {
    const std::string& map = GetParam();
    Start(map);
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
    Wait(2);
    const Ref<Object> enemy = PlayerOf(kLeft)->GetComponent<PlayerShip>()->Ship();
    const Ref<Object> own = PlayerOf(kRight)->GetComponent<PlayerShip>()->Ship();
    std::cout << map << ": enemy ship at " << enemy->Position().x << ", own ship at " << own->Position().x
              << " with zone " << StatOf(own, "AoiRadius") << "\n";
    for (const char* card : {kTurret, kMachineGun, kFrost, kGrenade, kLaser}) {
        std::string reaches;
        for (float x = 2; x <= 58; x += 2) {
            // From below the roof of Umbra's cave, which stands higher than any map's ground.
            std::array<CastHit, 1> ground;
            if (Physics::CircleCast({x, 15}, 0.01f, Vec2::Down(), 60, LayerMask::Of({"Terrain"}), ground) == 0)
                continue;
            const Ref<Object> gun = Build(kRight, card, ground[0].point + Vec2(0, 2.5f));
            reaches += " " + std::to_string(static_cast<int>(x)) +
                       (AimOnto(enemy, gun, 1, std::string(card) == kGrenade) ? "+" : "-");
            Destroy(gun, 0);
            Step();
        }
        std::cout << "  " << card << ":" << reaches << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, ReachTable,
                         testing::Values("Verdance", "Vale", "Cinder", "Glacia", "Dunara", "Umbra", "Metropolis"));

}  // namespace
}  // namespace tarnex
