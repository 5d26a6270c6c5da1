#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/healable.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/stat.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/shield_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/missiles/missile_collision.h"
#include "support/battle_test.h"
#include "tutorial/battle/tutorial_base.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

std::string Text(Vec2 point) { return LogFormatter::Format("(%, %)", point.x, point.y); }

struct Placement {
    TeamID team;
    std::string card;
    std::string spot;
};

struct Drag {
    std::string map;
    /// Built in order, where the hand would put them; the last is the target.
    std::vector<Placement> field;
    Placement shooter;
    Vec2 drag;
    /// The lesson waits for the target's end, not only for a hit.
    bool kills = false;
};

void PrintTo(const Drag& drag, std::ostream* out) { *out << drag.shooter.card << " at " << drag.shooter.spot; }

// A campaign battle's map, with the spots that its script points at.
class CampaignMapTest : public BattleTest {
protected:
    /// As the map's own modifiers do in a campaign battle, where the right side is the computer's.
    void StartCampaignMap(const std::string& map) {
        Start(map);
        const EntityPtr computerShip =
            Singletons::MainInstance().Get<EntityDB>()->PlayerEntities().At("RIGHT").Get("ship-building");
        computerShip->BattleStats()->Get(Assets::Load<Stat>("AoiRadius"))->AddModification(-0.5f);
    }

    static Vec2 Spot(const std::string& name) {
        return Scenes::FindAll<TutorialBase>().at(0)->GetObject().FindChild("Tutorial/" + name)->Position().XY();
    }

    /// Where a drop at the spot lands, as the hand finds it.
    Vec2 Node(const Placement& placement) const {
        const EntityDB& db = *Singletons::MainInstance().Get<EntityDB>();
        const std::string id = placement.team == kLeft ? "LEFT" : "RIGHT";
        const EntityPtr card = db.PlayerEntities().At(id).Get(placement.card);
        const Ref<Object> prefab = card->LoadPrefabIntoMemory();
        const Ref<GameGrid> grid = Singletons::MainInstance().Get<GameGrid>();
        grid->Generate(card);
        const auto restrictor = PlayerOf(placement.team)->GetComponent<PlacementLocationRestrictor>(Reach::Children);
        const Vec2 spot = Spot(placement.spot);
        Vec2 node = spot;
        if (grid->GetClosestPlaceableNode(prefab, spot, node, restrictor, 2)) {
            return node;
        }
        const bool anywhere = grid->GetClosestPlaceableNode(prefab, spot, node, restrictor, 100);
        ADD_FAILURE() << placement.card << " can't be placed near " << placement.spot << " " << Text(spot)
                      << (anywhere ? "; the nearest place is " + Text(node) : "");
        return spot;
    }

    /// Aims as a drag by `drag` from the tower does, fires, and waits until the shots have landed. Gives where the last
    /// one was seen.
    Vec2 FireAsDragged(const Ref<Object>& tower, Vec2 drag) {
        const float fullPowerDrag = Scenes::FindAll<UserAimInput>().at(0)->FullPowerPull(tower->Position().XY(), drag);
        const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
        const float fraction = std::min(drag.Length() / fullPowerDrag, 1.0f);
        aimer->UpdateAim((-drag).Normalized(), fraction * aimer->Velocity(), true, false, false, Channel::Reliable);
        Step();
        EXPECT_TRUE(tower->GetComponent<AbilityManager>()->TryActivate());
        Vec2 last = tower->Position().XY();
        Step();
        WaitFor(
            [&] {
                const auto shots = FlyingShots();
                if (!shots.empty()) last = shots.back()->GetObject().Position().XY();
                return shots.empty();
            },
            10);
        Wait(1);
        return last;
    }
};

// The scripted battles point out drags with the hand; a player who follows one must hit what the script asks for.
class CampaignDragTest : public CampaignMapTest, public testing::WithParamInterface<Drag> {};

TEST_P(CampaignDragTest, HitsItsTarget) {
    const Drag& row = GetParam();
    StartCampaignMap(row.map);
    Ref<Object> target;
    for (const Placement& placement : row.field) target = Build(placement.team, placement.card, Node(placement));
    // A lantern's light runs down by itself, which is no hit; the script holds its target's too.
    if (const Ref<HealthDecay> decay = target->GetComponent<HealthDecay>()) decay->SetHeld(true);
    const Ref<Object> shooter = Build(row.shooter.team, row.shooter.card, Node(row.shooter));
    const Vec2 stands = target->Position().XY();
    const float before = HealthOf(target);
    const Vec2 landed = FireAsDragged(shooter, row.drag);
    const std::string where = "the shot was last seen at " + Text(landed) + "; the target stands at " + Text(stands) +
                              ", the shooter at " + Text(shooter->Position().XY());
    if (row.kills) {
        EXPECT_FALSE(target && HealthOf(target) > 0) << where;
    } else {
        EXPECT_LT(HealthOf(target), before) << where;
    }
}

constexpr TeamID kPlayer = TeamID::TeamOne;
constexpr TeamID kComputer = TeamID::TeamTwo;
// The opponent's laser is aimed along (-5, -1), at full power.
const float kLaserPull = 12 / std::sqrt(26.0f);

INSTANTIATE_TEST_SUITE_P(Scripts, CampaignDragTest,
                         testing::Values(Drag{"TutorialPlacement",
                                              {{kPlayer, "ship-building", "PlayerShip"},
                                               {kComputer, "ship-building", "AiShip"},
                                               {kComputer, "lantern-building", "AiLantern1"},
                                               {kComputer, "lantern-building", "AiLantern2"}},
                                              {kPlayer, "basic-turret-building", "PlayerTurret"},
                                              {-12.75f, -7.75f},
                                              true},
                                         Drag{"TutorialPlacement",
                                              {{kPlayer, "ship-building", "PlayerShip"},
                                               {kPlayer, "lantern-building", "PlayerLantern"},
                                               {kComputer, "ship-building", "AiShip"}},
                                              {kPlayer, "machine-gun-building", "PlayerTurret2"},
                                              {-9.4f, 1.9f}},
                                         Drag{"TutorialShield",
                                              {{kPlayer, "ship-building", "PlayerShip"},
                                               {kPlayer, "lantern-building", "PlayerLantern"},
                                               {kComputer, "ship-building", "AiShip"}},
                                              {kPlayer, "basic-turret-building", "PlayerTurret"},
                                              {-5, 0}},
                                         Drag{"TutorialShield",
                                              {{kPlayer, "ship-building", "PlayerShip"},
                                               {kComputer, "ship-building", "AiShip"},
                                               {kComputer, "lantern-building", "AiLantern"},
                                               {kComputer, "laser-building", "AiLaser"}},
                                              {kPlayer, "laser-building", "PlayerLaser"},
                                              {-5, -3}},
                                         Drag{"TutorialShield",
                                              {{kComputer, "ship-building", "AiShip"},
                                               {kComputer, "lantern-building", "AiLantern"},
                                               {kPlayer, "ship-building", "PlayerShip"}},
                                              {kComputer, "laser-building", "AiLaser"},
                                              {5 * kLaserPull, kLaserPull}}),
                         [](const testing::TestParamInfo<Drag>& info) {
                             return info.param.map.substr(8) + info.param.shooter.spot + "At" +
                                    info.param.field.back().spot;
                         });

// The shield lesson, wherever the player lets the ship's card go on their half. A drop lands the ship on the nearest
// node that the rules take within reach of the pointer, or is refused as off the landing ground. Wherever it lands, the
// shield built where the hand shows and turned as the hand pulls stands in the opponent's laser, which glances off it
// instead of reaching the ship, and the laser then built where the hand shows fires at the opponent's with its own ship
// behind. Landed too far forward, the ship left the shield only the pit under the beam and the laser a spot behind it.
class ShieldLessonTest : public CampaignMapTest, public testing::WithParamInterface<float> {
protected:
    /// Where the hand shows a card: the spot that the rules take nearest the authored one, as the script finds it.
    Vec2 Shown(const std::string& card, const std::string& spot) const {
        const auto hand = PlayerOf(kPlayer)->GetComponent<EntityHandManager>();
        const std::optional<Vec2> shown = hand->NearestAcceptedSpot(card, Spot(spot));
        EXPECT_TRUE(shown.has_value()) << card << " has no spot";
        return shown.value_or(Spot(spot));
    }
};

TEST_P(ShieldLessonTest, TheShieldTakesTheOpponentsLaserAndTheLaserFiresClearOfTheShip) {
    StartCampaignMap("TutorialShield");
    const EntityPtr card = Singletons::MainInstance().Get<EntityDB>()->PlayerEntities().At("LEFT").Get("ship-building");
    const Ref<Object> prefab = card->LoadPrefabIntoMemory();
    const Ref<GameGrid> grid = Singletons::MainInstance().Get<GameGrid>();
    grid->Generate(card);
    const auto restrictor = PlayerOf(kPlayer)->GetComponent<PlacementLocationRestrictor>(Reach::Children);
    const Vec2 drop = OnGround(GetParam());
    Vec2 landing = drop;
    if (!grid->GetClosestPlaceableNode(prefab, drop, landing, restrictor, GameGrid::DraggingNodeDistance)) {
        // The player is told where the ship may land instead; only a drop ahead of the hand's spot may be refused.
        EXPECT_GT(drop.x, Spot("PlayerShip").x) << "a drop at " << Text(drop) << " refused";
        return;
    }
    const Ref<Object> ship = Build(kPlayer, "ship-building", landing);
    Build(kComputer, "ship-building", Node({kComputer, "ship-building", "AiShip"}));
    Build(kComputer, "lantern-building", Node({kComputer, "lantern-building", "AiLantern"}));
    const Ref<Object> laser = Build(kComputer, "laser-building", Node({kComputer, "laser-building", "AiLaser"}));
    const Ref<Object> shield = Build(kPlayer, "shield-building", Shown("shield-building", "PlayerShield"));
    const Vec2 towardsLaser = (laser->Position().XY() - shield->Position().XY()).Normalized();
    FireAsDragged(shield, towardsLaser * -5);
    const float before = HealthOf(ship);
    FireAsDragged(laser, {5 * kLaserPull, kLaserPull});
    const std::string where = "dropped at " + Text(drop) + ", the shield at " + Text(shield->Position().XY()) +
                              ", the ship at " + Text(ship->Position().XY());
    EXPECT_GT(shield->GetComponent<ShieldAbility>()->ShieldDamageTaken(), 0) << where;
    EXPECT_EQ(HealthOf(ship), before) << where;

    const Ref<Object> own = Build(kPlayer, "laser-building", Shown("laser-building", "PlayerLaser"));
    // The hand pulls along (-5, -3): the beam goes right and up, so the ship must stand on the other side.
    EXPECT_LT(ship->Position().x + 4, own->Position().x)
        << "the laser at " << Text(own->Position().XY()) << ", " << where;
}

// Where the card is let go, from the back of the player's ground to the middle of the field.
INSTANTIATE_TEST_SUITE_P(Drops, ShieldLessonTest,
                         testing::Values(-46.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f, -16.0f, -8.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "At" + std::to_string(static_cast<int>(-info.param));
                         });

// A hand always holds a lantern and deals the rest from what else the deck has, so a deck of lanterns alone can't be
// dealt.
class CampaignDeckTest : public BattleTest {};

TEST_F(CampaignDeckTest, EachOpponentDeckHoldsACardBesidesTheLantern) {
    for (const Ref<TutorialId>& battle : Assets::Load<TutorialCollection>("Campaign")->Tutorials()) {
        if (!battle->AIDeck) continue;
        const std::vector<Ref<EntityId>>& ids = battle->AIDeck->Ids();
        EXPECT_TRUE(std::ranges::any_of(ids, [](const Ref<EntityId>& id) { return id != EntityDB::LanternId(); }))
            << battle->Name();
    }
}

}  // namespace
}  // namespace tarnex
