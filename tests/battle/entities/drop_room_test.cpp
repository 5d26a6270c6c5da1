#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/entities/entity_db.h"
#include "battle/entities/health.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/terrain/carve_manager.h"
#include "battle/towers/building/build_timer.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "support/battle_test.h"

namespace tarnex {
namespace {

constexpr const char* kTurret = "basic-turret-building";
constexpr const char* kMachineGun = "machine-gun-building";
constexpr const char* kLantern = "lantern-building";
constexpr float kShipX = -43;

/// The left participant's ship has landed, and its hand holds a turret and a machine gun with the energy for both.
class DropRoomTest : public BattleTest {
protected:
    void SetUp() override {
        Start();
        ship = Build(kLeft, "ship-building", OnGround(kShipX, 3.5f));
        hand = PlayerOf(kLeft)->GetComponent<EntityHandManager>();
        EntityHandManager::Cards deck;
        for (const char* id : {kLantern, kTurret, kMachineGun, "laser-building", "heal-building"}) {
            deck.push_back(PlayerOf(kLeft)->GetComponent<EntitySpawner>()->GetEntityForId(id));
        }
        hand->SetDeck(deck, false);
        PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    }

    /// The hand's check of a drop, with the server's reach unless told, and the point that it chose.
    std::pair<DropperResult, Vec2> Ask(const char* card, Vec2 point, float reach = 2) const {
        const Ref<EntityId> kind = EntityDB::IDs().Get(card);
        const DropperResult result = hand->CanSpawnEntity(hand->GetHandIndex(kind), point, reach, kind);
        return {result, point};
    }

    Ref<Object> Drop(const char* card, Vec2 node) const {
        const Ref<EntityId> kind = EntityDB::IDs().Get(card);
        return hand->TrySpawnEntity(hand->GetHandIndex(kind), node, 2, kind);
    }

    Ref<EntityHandManager> hand;
    Ref<Object> ship;
};

TEST_F(DropRoomTest, ATowerOnItsWayKeepsItsRoomAndEachRefusalNamesItsReason) {
    const Vec2 spot = OnGround(-28);
    const auto [free, node] = Ask(kTurret, spot, 6);
    ASSERT_EQ(free, DropperResult::CanPlace);
    const Ref<Object> first = Drop(kTurret, node);
    ASSERT_TRUE(first);
    Step();
    ASSERT_FALSE(first->GetComponent<BuildTimer>()->FinishedPlacing()) << "the drone is still on its way";

    // Its room is taken while the drone carries it, not only once it stands.
    EXPECT_EQ(Ask(kMachineGun, node).first, DropperResult::TooNearTower);
    EXPECT_FALSE(Drop(kMachineGun, node)) << "the server refuses it at once, and throws nothing away later";
    EXPECT_EQ(Ask(kMachineGun, OnGround(kShipX + 2)).first, DropperResult::TooNearShip);
    EXPECT_EQ(Ask(kMachineGun, OnGround(20)).first, DropperResult::PlaceOnWrench) << "off the own half's marks";

    ASSERT_TRUE(WaitFor([&] { return first->GetComponent<BuildTimer>()->FinishedBuilding(); }));
    EXPECT_NEAR(Distance(first->Position().XY(), node), 0, 0.05f) << "it stands where its drop was taken";
    const auto [beside, besideNode] = Ask(kMachineGun, spot, 6);
    EXPECT_EQ(beside, DropperResult::CanPlace) << "a spot a tower's width away is still free";
    EXPECT_GE(std::abs(besideNode.x - node.x), 3.8f);
}

// A destroyed tower leaves its spot free at once. A spot is lost only on the drone's way, as when a shell digs its
// ground out deeper than a drone sets a tower down from where it was dropped: the card's energy comes back.
TEST_F(DropRoomTest, ADestroyedTowerFreesItsSpotAtOnceAndOnlyGroundDugOutOnTheWayLosesIt) {
    const auto [free, node] = Ask(kTurret, OnGround(-28), 6);
    ASSERT_EQ(free, DropperResult::CanPlace);
    const Ref<Object> first = Drop(kTurret, node);
    ASSERT_TRUE(first);
    ASSERT_TRUE(WaitFor([&] { return first->GetComponent<BuildTimer>()->FinishedBuilding(); }));
    ASSERT_EQ(Ask(kMachineGun, node).first, DropperResult::TooNearTower);
    first->GetComponent<Health>()->Kill();
    Step();
    const auto [again, spot] = Ask(kMachineGun, node);
    EXPECT_EQ(again, DropperResult::CanPlace) << "the frame after its death";
    EXPECT_LT(Distance(spot, node), 0.1f);

    const Ref<PlayerCurrency> energy = PlayerOf(kLeft)->GetComponent<PlayerCurrency>();
    energy->SetCurrency(6);
    const Ref<Object> second = Drop(kMachineGun, spot);
    ASSERT_TRUE(second);
    Step(5);
    ASSERT_FALSE(second->GetComponent<BuildTimer>()->FinishedPlacing()) << "the drone is still on its way";
    // A cannon's shell on the spot itself.
    Singletons::MainInstance().Get<CarveManager>()->Stamp(OnGround(spot.x, 0), 5.5f, "Test");
    ASSERT_TRUE(WaitFor([&] { return !second || second->GetComponent<BuildTimer>()->FinishedPlacing(); }));
    EXPECT_FALSE(second) << "set down " << (second ? ToString(second->Position().XY()) : std::string());
    EXPECT_GE(energy->Currency(), 6 - 0.01f) << "its energy back";
}

// The hull is widest well above the ground, where a tower's base never reaches: the room checked is the tower's whole
// body, so the nearest spot that is taken on either side of the ship leaves the two apart.
TEST_F(DropRoomTest, TheNearestTowerOnEitherSideOfTheShipStandsClearOfItsWidestPart) {
    const Bounds hull = ship->GetComponent<Collider>()->WorldBounds();
    for (const auto [card, side] : {std::pair{kTurret, 1.0f}, {kMachineGun, -1.0f}}) {
        SCOPED_TRACE(side > 0 ? "in front of the ship" : "behind it");
        const auto [result, node] = Ask(card, OnGround(kShipX + side * 6), 8);
        ASSERT_EQ(result, DropperResult::CanPlace);
        const Ref<Object> tower = Drop(card, node);
        ASSERT_TRUE(tower);
        ASSERT_TRUE(WaitFor([&] { return tower->GetComponent<BuildTimer>()->FinishedBuilding(); }));
        const Bounds body = tower->GetComponent<Collider>()->WorldBounds();
        const float overlap = side > 0 ? hull.Max().x - body.Min().x : body.Max().x - hull.Min().x;
        EXPECT_LE(overlap, 0.05f) << "the tower stands at " << ToString(tower->Position().XY());
    }
}

// A press picks the tower under the pointer, and each tower's bars and buttons are as wide as its room: for every kind
// beside every other, the nearest spot that the grid offers leaves their drawn bases apart, wherever the drawn base is
// wider than the body that shots hit.
TEST_F(DropRoomTest, TheNearestSpotBesideEachKindOfTowerLeavesTheTwoDrawnBasesApart) {
    const std::vector<std::pair<std::string, std::string>> kinds{{kTurret, "turret"},
                                                                 {kMachineGun, "machine-gun"},
                                                                 {"laser-building", "laser"},
                                                                 {"heal-building", "heal"},
                                                                 {"frost-boomerang-building", "frost"},
                                                                 {"grenade-launcher-building", "grenade"},
                                                                 {"flame-tower-building", "flame"},
                                                                 {"gate-building", "gate"},
                                                                 {"shield-building", "shield"},
                                                                 {"interceptor-building", "interceptor"},
                                                                 {"wind-tower-building", "wind"},
                                                                 {"magnet-drill-building", "drill"}};
    const auto halfBase = [](const std::string& art) {
        const Ref<Sprite> base = Assets::Load<Sprite>("towers/" + art + "/base_blue");
        return base ? std::max(-base->LocalRect().Min().x, base->LocalRect().Max().x) : kInfinity;
    };
    const Ref<GameGrid> grid = Singletons::MainInstance().Get<GameGrid>();
    const Ref<EntitySpawner> spawner = PlayerOf(kLeft)->GetComponent<EntitySpawner>();
    const auto nodesFor = [&](const std::string& card) {
        const EntityPtr entity = spawner->GetEntityForId(card);
        entity->LoadPrefabIntoMemory();
        grid->Generate(entity);
        std::vector<Vec2> ground;
        for (const GameGrid::GridNode& node : grid->Nodes()) {
            if (!node.Air) ground.push_back(node.Position);
        }
        return ground;
    };
    for (const auto& [standing, standingArt] : kinds) {
        std::vector<Vec2> free = nodesFor(standing);
        const auto at = std::ranges::min_element(free, {}, [](Vec2 node) { return std::abs(node.x + 28); });
        ASSERT_NE(at, free.end());
        const Vec2 spot = *at;
        const Ref<Object> tower = Place(kLeft, standing, spot);
        ASSERT_TRUE(tower) << standing;
        Step();
        for (const auto& [next, nextArt] : kinds) {
            SCOPED_TRACE(next + " beside " + standing);
            const float apart = halfBase(standingArt) + halfBase(nextArt);
            ASSERT_LT(apart, kInfinity) << "each base is drawn";
            float nearest = kInfinity;
            for (const Vec2 node : nodesFor(next)) {
                // Bases are drawn about 2.5 high: a neighbour as far above or below clears them anyway.
                if (std::abs(node.y - spot.y) < 2.5f) nearest = std::min(nearest, std::abs(node.x - spot.x));
            }
            EXPECT_GE(nearest, apart - 0.01f);
        }
        NetServer::Destroy(tower);
        Step();
    }
}

// Verdance's plateau ends in a slope down to the valley, and its last spot stands partly over that slope. A Frost
// Boomerang dropped there and a laser dropped beside it before the first one's drone has come, each as the client
// checks the drop and sends the spot that it chose, stand where their drops were taken. A crater that then takes the
// edge from under the first brings it straight down below its spot, not sideways onto its neighbour.
TEST_F(DropRoomTest, TowersDroppedAtThePlateausEdgeStandWhereTakenAndFallOnlyStraightDown) {
    constexpr const char* kFrost = "frost-boomerang-building";
    constexpr const char* kLaser = "laser-building";
    EntityHandManager::Cards deck;
    for (const char* id : {kLantern, kFrost, kLaser, kTurret, kMachineGun}) {
        deck.push_back(PlayerOf(kLeft)->GetComponent<EntitySpawner>()->GetEntityForId(id));
    }
    hand->SetDeck(deck, false);
    const auto [edgeResult, edge] = Ask(kFrost, OnGround(-21, 1), GameGrid::DraggingNodeDistance);
    ASSERT_EQ(edgeResult, DropperResult::CanPlace);
    ASSERT_LT(OnGround(edge.x, 0).y, OnGround(-23, 0).y - 0.2f) << ToString(edge) << " is on the plateau, not its edge";
    const Ref<Object> frost = Drop(kFrost, edge);
    ASSERT_TRUE(frost);
    Step(3);
    const auto [besideResult, beside] = Ask(kLaser, OnGround(edge.x - 3, 1), GameGrid::DraggingNodeDistance);
    ASSERT_EQ(besideResult, DropperResult::CanPlace);
    const Ref<Object> laser = Drop(kLaser, beside);
    ASSERT_TRUE(laser);
    ASSERT_FALSE(frost->GetComponent<BuildTimer>()->FinishedPlacing()) << "the first drone is still on its way";
    const auto built = [](const Ref<Object>& tower) { return tower->GetComponent<BuildTimer>()->FinishedBuilding(); };
    ASSERT_TRUE(WaitFor([&] { return built(frost) && built(laser); }));
    Wait(1);
    EXPECT_LT(Distance(frost->Position().XY(), edge), 0.05f) << ToString(frost->Position().XY());
    EXPECT_LT(Distance(laser->Position().XY(), beside), 0.05f) << ToString(laser->Position().XY());
    // How far the two bodies reach into each other across.
    const auto overlap = [&] {
        const Bounds a = frost->GetComponent<Collider>()->WorldBounds();
        const Bounds b = laser->GetComponent<Collider>()->WorldBounds();
        return std::min(a.Max().x, b.Max().x) - std::max(a.Min().x, b.Min().x);
    };
    EXPECT_LE(overlap(), 0.05f);

    Singletons::MainInstance().Get<CarveManager>()->Stamp(OnGround(edge.x, 0), 5.5f, "Test");
    ASSERT_TRUE(WaitFor([&] { return !frost || frost->Position().y < edge.y - 1; })) << "the edge is dug out";
    Wait(2);
    ASSERT_TRUE(frost) << "a fall of a few units only damages it";
    EXPECT_NEAR(frost->Position().x, edge.x, 0.01f) << "it came down straight below its spot";
    EXPECT_LT(Distance(laser->Position().XY(), beside), 0.05f) << "its neighbour kept its ground";
    EXPECT_LE(overlap(), 0.05f) << "after the fall";
}

// A lantern hangs only on the edge of a zone, clear of the ship and of other lanterns. Let go anywhere inside the own
// zone, it says so, rather than that it stands too close to a ship or a tower that the player may not even see near.
TEST_F(DropRoomTest, ALanternLetGoInsideTheOwnZoneSaysThatLanternsGoOnItsEdge) {
    const Vec2 hull = ship->Position().XY();
    const auto [free, rim] = Ask(kLantern, hull + Vec2(21, 4), 6);
    ASSERT_EQ(free, DropperResult::CanPlace) << "a spot on the edge of the ship's zone";
    const Ref<Object> first = Drop(kLantern, rim);
    ASSERT_TRUE(first);
    ASSERT_TRUE(WaitFor([&] { return first->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired(); }));

    const struct {
        const char* where;
        Vec2 point;
        DropperResult expected;
    } drops[] = {
        {"beside the standing lantern", rim + Vec2(1.5f, -1), DropperResult::LanternOffEdge},
        {"between it and the ship", Lerp(hull, rim, 0.6f), DropperResult::LanternOffEdge},
        {"in the air over the ship", hull + Vec2(0, 9), DropperResult::LanternOffEdge},
        {"beside the ship", OnGround(kShipX + 5), DropperResult::LanternOffEdge},
        {"on the far half, outside every own zone", OnGround(15, 6), DropperResult::PlaceOnWrench},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.where);
        EXPECT_EQ(Ask(kLantern, drop.point, 6).first, drop.expected) << "the client's answer";
        EXPECT_EQ(Ask(kLantern, drop.point, 2).first, drop.expected) << "the server's answer names the same reason";
    }

    // Once the lantern has burnt out, its spot is free again.
    first->GetComponent<Health>()->Kill();
    Step(2);
    const auto [again, spot] = Ask(kLantern, rim + Vec2(1.5f, -1), 6);
    EXPECT_EQ(again, DropperResult::CanPlace);
    EXPECT_LT(Distance(spot, rim), 2.5f);
}

using ShipLandingTest = SceneTest;

// A ship left to land by itself, when its player's time runs out, comes down where a newcomer's would stand well:
// wholly on its own side, and far enough forward that the ground it lets its side build on reaches near the middle,
// from where towers reach the enemy. From the back edge that ground ended some 19 units short of the middle.
TEST_F(ShipLandingTest, AShipLandedByItselfStandsForwardOnItsOwnSide) {
    // Of the ship's outline, either side of its origin.
    constexpr float kHalfWidth = 6.8f;
    constexpr float kFrontNearTheMiddle = 10;
    std::vector<std::string> maps;
    for (const Ref<MapID>& id : Assets::Load<MapCollection>("Data/Maps/AllMaps")->AllMaps) maps.push_back(id->Name());
    ASSERT_GE(maps.size(), 6U);
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        BattleWorld world;
        world.Start(map);
        for (const TeamID team : {BattleWorld::kLeft, BattleWorld::kRight}) {
            SCOPED_TRACE(team == BattleWorld::kLeft ? "left" : "right");
            world.PlayerOf(team)->GetComponent<AutoPlaceShip>()->PlaceShip();
            world.Step();
            const Ref<Object> ship = world.PlayerOf(team)->GetComponent<PlayerShip>()->Ship();
            ASSERT_TRUE(ship) << "the drop was refused";
            const float x = ship->Position().x;
            const float depth = team == BattleWorld::kLeft ? -x : x;
            EXPECT_GE(depth - kHalfWidth, 1) << x << ": wholly on its own side";
            EXPECT_LE(depth - BattleWorld::StatOf(ship, "AoiRadius"), kFrontNearTheMiddle)
                << x << ": the ground it opens ends far behind the middle";
        }
    }
}

// The landing text sends players forward, and the flat nearer the middle is where they let go: on every layout the
// ship comes down on it, on either half, and not on the nearest spot of the ground behind.
TEST_F(ShipLandingTest, AShipDroppedOnTheFlatNearerTheMiddleLandsOnIt) {
    struct Flat {
        const char* map;
        /// The middle of its top, from the middle of the map.
        float x;
        /// Below any roof over it.
        float from = 40;
    };
    const Flat flats[] = {{"Verdance", 25},  {"Vale", 21},       {"Cinder", 27},
                          {"Glacia", 18},    {"Dunara", 21},     {"Umbra", 25, 15},
                          {"Umbra", 13, 15}, {"Metropolis", 25}, {"CampaignFrost", 18}};
    const auto floor = [](float x, float from) {
        std::array<CastHit, 1> ground;
        const int count = Physics::CircleCast({x, from}, 0.01f, Vec2::Down(), 80, LayerMask::Of({"Terrain"}), ground);
        return count == 1 ? ground[0].point : Vec2(x, kInfinity);
    };
    for (const Flat& flat : flats) {
        SCOPED_TRACE(std::string(flat.map) + " at " + std::to_string(flat.x));
        BattleWorld world;
        world.Start(flat.map);
        for (const TeamID team : {BattleWorld::kLeft, BattleWorld::kRight}) {
            SCOPED_TRACE(team == BattleWorld::kLeft ? "left" : "right");
            const Vec2 ground = floor(team == BattleWorld::kLeft ? -flat.x : flat.x, flat.from);
            ASSERT_LT(ground.y, flat.from) << "no ground there";
            const Ref<EntityHandManager> hand = world.PlayerOf(team)->GetComponent<EntityHandManager>();
            // As the client checks the drop and sends the spot that it chose.
            Vec2 spot = ground;
            ASSERT_EQ(hand->CanSpawnEntity(0, spot, GameGrid::DraggingNodeDistance, EntityDB::ShipId()),
                      DropperResult::CanPlace);
            ASSERT_TRUE(hand->TrySpawnEntity(0, spot, GameGrid::PlacingNodeDistance, EntityDB::ShipId()));
            world.Step();
            const Vec2 ship = world.PlayerOf(team)->GetComponent<PlayerShip>()->Ship()->Position().XY();
            EXPECT_NEAR(ship.x, ground.x, 1);
            EXPECT_NEAR(floor(ship.x, flat.from).y, ground.y, 0.1f) << ship.x << ": off the flat";
        }
    }
}

// Before the ship stands there are no dashed circles to build in: a ship let go where it can't land says where it
// may, on the client's check and in the server's answer alike, and not to build inside a circle.
TEST_F(ShipLandingTest, AShipLetGoWhereItCantLandSaysWhereItMay) {
    BattleWorld world;
    world.Start("Vale");
    const Ref<EntityHandManager> hand = world.PlayerOf(BattleWorld::kLeft)->GetComponent<EntityHandManager>();
    ASSERT_EQ(hand->GetHandIndex(EntityDB::ShipId()), 0) << "the ship's card is dealt first";
    const auto ask = [&](Vec2 point, float reach) { return hand->CanSpawnEntity(0, point, reach, EntityDB::ShipId()); };
    ASSERT_EQ(ask(BattleWorld::OnGround(-30), 6), DropperResult::CanPlace) << "open ground on its own half";

    const std::vector<std::pair<const char*, Vec2>> refused{
        {"deep in the rock of its half", BattleWorld::OnGround(-30, -15)},
        {"high in the sky over its half", BattleWorld::OnGround(-30, 25)},
        {"on the enemy's half", BattleWorld::OnGround(30)}};
    for (const auto& [where, point] : refused) {
        SCOPED_TRACE(where);
        for (const float reach : {6.0f, 2.0f}) EXPECT_EQ(ask(point, reach), DropperResult::ShipOffLanding) << reach;
    }
}

}  // namespace
}  // namespace tarnex
