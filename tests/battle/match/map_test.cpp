/*
 * Runs the battle's ground on an offline server and checks what is built on it: placement nodes,
 * carving, the choice of map, hints and AI paths. The fixture writes a small scene and a few
 * templates, and StartServer loads that scene afresh and may set a map. Most tests then make a
 * Card whose prefab decides which nodes GameGrid generates, and ask for nodes near a place.
 * Carving takes several frames, so tests call Settle before they read masks, nodes or paths. The
 * services are singletons of the loaded scene, so a reference taken before StartServer must not be
 * used after it.
 */
#include <set>

#include "base/files.h"
#include "base/random.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_manager.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/ai_paths.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/map/league_map_selector.h"
#include "battle/match/map/map_data.h"
#include "battle/match/map/map_hints.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/carve_destructible.h"
#include "battle/match/terrain/carve_manager.h"
#include "engine/net/net_manager.h"
#include "engine/scene/content.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/title_content.h"
#include "support/allocations.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class MapTest : public SceneTest {
protected:
    // The height of a Walker's node above flat ground, equal to the 3.5 in the Walker template
    // below. The two have to change together.
    static constexpr float kFoot = 3.5f;

    // The files are written before any test body runs, so that StartServer can load the scene and
    // Card can load the templates by name.
    MapTest() {
        WriteContent("scenes/Field.json", R"({"children": {
            "Services": {"components": {"StatRegistry": {}, "EntityDB": {}, "AssetManager": {}, "PoolManager": {},
                                        "EntityManager": {}, "GameModeSync": {}}},
            "Terrain": {"extends": "Battle/Terrain"}}})");
        WriteContent("templates/Walker.json", R"({"components": {"GridSettings": {},
            "BuildingOffset": {"defaultNonGroundCheckerColliderRadius": [0, 3.5]}}})");
        WriteContent("templates/Flyer.json", R"({"components": {"GridSettings": {}, "TagPlaceableInAir": {}}})");
        // A step of 0 between nodes would never get across the map, so the grid has to refuse it.
        WriteContent("templates/Stuck.json", R"({"extends": "Flyer",
            "components": {"GridSettings": {"OverrideSpaceBetweenNodes": true, "SpaceBetweenNodes": 0}}})");
        WriteContent("templates/Standing.json", R"({"layer": "Building", "components":
            {"NetObject": {}, "Team": {}, "StatLoader": {}, "EntityComponents": {}, "CircleCollider": {}}})");
    }

    template <class T>
    static Ref<T> Get() {
        return Singletons::MainInstance().Get<T>();
    }

    // Throws away the previous engine state and loads the Field scene. The frames after the scene
    // change let its services come up, since MapSelector is one of them. Without a name no map is
    // set, which leaves the choice to the test.
    static void StartServer(const std::string& map = {}) {
        Engine::Reset();
        NetServer::StartOffline();
        NetServer::ChangeScene("Field");
        RunFrames(2);
        if (!map.empty()) Get<MapSelector>()->ServerSetMap(map);
        RunFrames();
    }

    static void Settle() {
        // Gives up after a limit of 600, so carving that never ends fails the test instead of
        // hanging it.
        ASSERT_TRUE(RunUntil([] { return !Get<CarveManager>()->IsBusy(); }, 600));
    }

    static std::vector<AlphaMask> Masks() {
        std::vector<AlphaMask> masks;
        // The masks are listed in the order of AllDestructibles, so two results are equal only if
        // the surfaces also come in the same order.
        for (const auto& surface : CarveDestructible::AllDestructibles()) masks.push_back(surface->Mask());
        return masks;
    }

    /// The record of a card, with one of the templates above.
    static EntityPtr Card(const std::string& prefab, const std::string& kind) {
        // Works on a copy of the title data, because Shipped() is shared by all the tests and the
        // next line changes an entity's prefab.
        const auto title = std::make_shared<TarnexMetagame::TitleData>(Shipped().title);
        title->Entities.At(kind).Asset.Link = prefab;
        // The player is loaded from the changed title, so the link must be replaced before this
        // call for the card to get the test's prefab.
        Get<EntityDB>()->LoadPlayer(*TarnexMetagame::Player::New(Shipped().newAccount, title), *title);
        const EntityPtr card = Get<EntityDB>()->All().At(kind);
        card->LoadPrefabIntoMemory();
        return card;
    }

    static const TarnexMetagame::TitleContent& Shipped() {
        // Loaded once, on the first call, and shared from then on. Callers copy what they want to
        // change.
        static const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
        return content;
    }

    static bool HasNodeNear(const EntityPtr& card, Vec2 place, float reach) {
        // Generate replaces the grid's nodes with those for this card, so a later look at Nodes()
        // sees the last card asked about.
        Get<GameGrid>()->Generate(card);
        return Get<GameGrid>()->GetClosestPlaceableNode(card->Prefab(), place, place, nullptr, reach);
    }

    /// An entity whose influence reaches 10.
    static Ref<Object> Stand(Vec2 position, TeamID team) {
        const Ref<Object> tower = Instantiate(Templates::Load("Standing"), position);
        tower->GetComponent<Team>()->SetTeamIdentifier(team);
        StatNumbers numbers;
        numbers[Assets::Load<Stat>("AoiRadius")] = 10;
        // The stats are loaded before DoRegister, so that the entity already has its influence
        // radius when it is registered.
        tower->GetComponent<StatLoader>()->Load(std::make_shared<StatCollection>(numbers, nullptr));
        tower->GetComponent<EntityComponents>()->DoRegister();
        return tower;
    }

    /// The map of a match between a human of this league and the computer.
    static std::string ChosenMap(int planet, const std::string& request = {}) {
        StartServer();
        const Ref<GameMode> mode = Assets::Create<GameMode>();
        mode->AllowMapSelection = true;
        Get<GameModeSync>()->SetGameMode(mode);
        const auto title = std::make_shared<TarnexMetagame::TitleData>(Shipped().title);
        PlayerEntry human("1", TarnexMetagame::Player::New(Shipped().newAccount, title));
        // The Planet statistic stands for the player's league, and decides which maps may be
        // drawn.
        TarnexMetagame::Player::SetStatistic(*human.Player(), "Planet", planet);
        human.JoinMessage.emplace().SelectedMap = request;
        // The map is chosen only when both players are registered. The check below makes sure that
        // the human alone does not start it.
        Get<LeagueMapSelector>()->RegisterPlayer(human, *mode);
        RunFrames(2);
        EXPECT_FALSE(Get<MapSelector>()->OnMapSpawned.Fired());
        Get<LeagueMapSelector>()->RegisterPlayer(PlayerEntry(PlayerEntry::AiPlayFabId, nullptr), *mode);
        RunFrames(2);
        // The saved value of the event is the map that was spawned, so this reports the result and
        // not merely the choice.
        return std::string(Get<MapSelector>()->OnMapSpawned.SavedValue()->TemplatePath());
    }
};

// Of the maps that players are matched on; a campaign battle's map may favour one side on purpose.
TEST_F(MapTest, EveryMapIsFairAndHasRoomToLand) {
    std::vector<std::string> maps;
    for (const Ref<MapID>& id : Assets::Load<MapCollection>("Data/Maps/AllMaps")->AllMaps) maps.push_back(id->Name());
    ASSERT_GE(maps.size(), 6U);
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        StartServer(name);
        const Ref<MapData> map = Get<MapData>();
        const EntityPtr ship = Card("Walker", "ship-building");
        const Vec2 home = map->DefaultCastlePlacement->Position().XY();
        EXPECT_TRUE(HasNodeNear(ship, home, 1));
        // The second landing place is the first one mirrored in x: the map has to give both sides
        // room at the same height.
        EXPECT_TRUE(HasNodeNear(ship, home.WithX(-home.x), 1));
        for (const auto& place : map->GetObject().GetComponents<AiShipPlacementLocation>(Reach::Children)) {
            EXPECT_TRUE(HasNodeNear(ship, place->GetObject().Position().XY(), 1));
        }
        for (const Ref<Object>& spot : Get<MapHintManager>()->LanternSpots()) {
            // A lantern spot needs a clearance of 1.5 from rock on all sides, not just a free
            // centre.
            EXPECT_FALSE(Physics::AnyInCircle(spot->Position().XY(), 1.5f, LayerMask::Of({"Terrain"}))) << spot->Name();
        }

        // Nodes to the right count +1 and those to the left -1, while the middle strip from -0.5
        // to 0.5 counts nothing. With 40 nodes on the right and 38 on the left the sum is 2, the
        // most allowed.
        int imbalance = 0;
        for (const auto& node : Get<GameGrid>()->Nodes())
            imbalance += (node.Position.x > 0.5f) - (node.Position.x < -0.5f);
        EXPECT_LE(std::abs(imbalance), 2);
        // There is room for one collider only, so the home point is judged by the first territory
        // found there.
        std::array<Ref<Collider>, 1> territory;
        Physics::OverlapPoint(home, LayerMask::Of({"Territory"}), territory);
        EXPECT_EQ(Ref<Object>(territory[0]->GetObject()), map->GetPlacementLocations(TeamID::TeamOne)->Mine());
    }
}

// A press picks the tower nearest the pointer, so towers that overlap each other or the ship are hard to tell apart.
TEST_F(MapTest, ATowerFindsRoomOnlyClearOfTheTowersAndTheShipBesideIt) {
    // The outline is 3.8 wide, from -1.9 to 1.9. Half of it and half of a tower's room of 5.1 make
    // the 4.45 in the first row: 1.9 + 2.55.
    WriteContent("templates/Blocks/Tower.json", R"({"layer": "Building", "components": {"TagPlacementBlocker": {},
        "PolygonCollider": {"paths": [[[-1.9, -3], [1.9, -3], [1.9, 0.9], [0, 2.4], [-1.9, 0.9]]]}}})");
    WriteContent("templates/Blocks/Ship.json", R"({"layer": "Building", "components": {"TagPlacementBlocker": {},
        "PolygonCollider": {"paths": [[[-4, -3.9], [4, -3.9], [6.8, -0.6], [3, 2.3], [-3, 2.3], [-4, 3.6], [-6.8, 1.5],
                                       [-6.8, -1.5]]]}}})");
    struct Row {
        const char* block;
        /// Above the ground, where the block's origin stands.
        float height;
        /// The least distance between the block's origin and a tower's, on the same ground.
        float room;
    };
    // A tower's room (5.1 wide) against the other's collider (3.8) clears the widest drawn bases, 4.45 together; the
    // ship is widest (6.8 either side) well above the ground, where a tower's body still reaches.
    for (const Row& row : {Row{"Blocks/Tower", 2.5f, 4.45f}, Row{"Blocks/Ship", 3.5f, 8.6f}}) {
        SCOPED_TRACE(row.block);
        StartServer("Verdance");
        const EntityPtr turret = Card("Towers/basic-turret-building", "basic-turret-building");
        const Ref<GameGrid> grid = Get<GameGrid>();
        grid->Generate(turret);
        // Picks the ground node whose x is nearest to -40. Air nodes count as infinitely far, so
        // one wins only if there is no ground node.
        const auto nearest = std::ranges::min_element(grid->Nodes(), {}, [](const GameGrid::GridNode& node) {
            return node.Air ? kInfinity : std::abs(node.Position.x + 40);
        });
        ASSERT_NE(nearest, grid->Nodes().end());
        const Vec2 spot = nearest->Position;
        // Bounds the loss further down. For a room of 4.45 the cast gives 5, so fewer than 4 * 5 =
        // 20 nodes may vanish: 5 units to either side at two columns a unit.
        const std::size_t before = grid->Nodes().size();
        // The node lies 2.5 above the ground, so taking that off and adding the block's own height
        // puts both on the same ground. The tower's origin lands on the node and the ship's 1
        // above it.
        Instantiate(Templates::Load(row.block), spot + Vec2(0, row.height - 2.5f));
        RunFrames();
        grid->Generate(turret);
        for (const auto& node : grid->Nodes()) {
            // Nodes more than 2 higher or lower stand on other ground, where the block does not
            // limit them.
            if (node.Air || std::abs(node.Position.y - spot.y) > 2) continue;
            EXPECT_GE(std::abs(node.Position.x - spot.x), row.room)
                << ToString(node.Position) << " beside " << ToString(spot);
        }
        // Towers stand on columns half a unit apart.
        EXPECT_GT(grid->Nodes().size(), before - 4 * static_cast<std::size_t>(row.room + 1)) << "room lost elsewhere";
    }
}

TEST_F(MapTest, ServerClientAndRejoinerEndWithTheSameGround) {
    StartServer();
    // This client joins before the map is set, so its mail holds the whole story from the start.
    const ConnectionPtr stayer = NetServer::ConnectOffline();
    RunFrames();
    Get<MapSelector>()->ServerSetMap("Glacia");
    const std::vector<AlphaMask> fresh = Masks();
    const Ref<CarveManager> carve = Get<CarveManager>();
    // A fixed seed repeats the same craters in every run, so a mismatch can be reproduced.
    RandomSource random(7);
    const auto bombard = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const Vec2 position(random.Range(-50.0f, 50.0f), random.Range(-18.0f, 2.0f));
            // Hits i = 9, 59, 109 and 159 among the first 200 stamps and i = 9 in each round of
            // 20, which makes the six land blocks counted below.
            if (i % 50 == 9) carve->SpawnLandBlock(position, random.Range(0.8f, 1.5f), "Test");
            carve->Stamp(position, random.Range(2.0f, 7.0f), "Test", i % 3 != 0);
        }
        Settle();
    };
    bombard(200);
    const ConnectionPtr rejoiner = NetServer::ConnectOffline();
    // These stamps fall between the rejoiner's connection and its state, so its mail may hold
    // changes to ground that it has not been given yet.
    bombard(20);
    carve->SendStateTo(rejoiner);
    // Sent twice on purpose: a repeated state must leave the same ground as a single one.
    carve->SendStateTo(rejoiner);
    bombard(20);
    const std::vector<AlphaMask> onServer = Masks();
    // Guards the comparison below, which would prove nothing if the bombardment had left the
    // ground as it was.
    ASSERT_TRUE(onServer.front() != fresh.front());
    ASSERT_GT(onServer.size(), 7U) << "six land blocks, and some pieces";

    // The list is built in full before the first pass, so both mails are taken while the server
    // still exists. The Reset inside the loop would otherwise destroy the second.
    for (const auto& mail : {stayer->Mail().TakeOutgoing(), rejoiner->Mail().TakeOutgoing()}) {
        Engine::Reset();
        Mailbox& mailbox = NetClient::StartOffline();
        for (const Mailbox::Packet& packet : mail) mailbox.Accept(packet.bytes);
        RunFrames(5);
        // A client must not carve by itself, so this stamp has to leave no trace in the masks
        // compared below.
        Get<CarveManager>()->Stamp({43, -8}, 9, "A client's own idea");
        Settle();
        EXPECT_TRUE(Masks() == onServer);
    }
}

TEST_F(MapTest, FlatGroundGivesANodeAColumnAndACraterLowersThem) {
    StartServer();
    const Ref<Object> slab = Instantiate(Templates::Load("Terrain/LandBlock"), Vec2(0, -15));
    slab->GetComponent<CarveDestructible>()->ReplaceAlphaWith(AlphaMask::Filled(384, 384, 255));
    // Stretches a block 4.5 high to 30. Centred at y = -15 it reaches from -30 to 0, so its top
    // lies at y = 0 and the nodes at kFoot.
    slab->SetLocalScale({3, 30 / 4.5f, 1});
    RunFrames(15);
    const Ref<GameGrid> grid = Get<GameGrid>();
    grid->HalfMapWidth = 10;
    grid->HalfMapHeight = 40;
    const EntityPtr card = Card("Walker", "ship-building");
    grid->Generate(card);
    // Generating for no card must leave the nodes of the last card as they are, since the count
    // below still expects them.
    grid->Generate(nullptr);
    // A half width of 10 with columns 1 apart gives x = -10 to 10, which is 21 nodes.
    ASSERT_EQ(grid->Nodes().size(), 21U);
    for (const auto& node : grid->Nodes()) EXPECT_NEAR(node.Position.y, kFoot, 0.05f);
    // The grid has already been generated once for this card, so its storage is large enough and a
    // repeat must not allocate.
    EXPECT_EQ(CountAllocations([&] { grid->Generate(card); }), 0);

    Get<CarveManager>()->Stamp({}, 6, "Test");
    Settle();
    // The node sinks by 2.85, from 3.5 to 0.65, and the next line makes sure that none is left
    // floating at the old height.
    EXPECT_TRUE(HasNodeNear(card, {0, kFoot - 2.85f}, 0.2f));
    EXPECT_FALSE(HasNodeNear(card, {0, kFoot}, 1));
}

TEST_F(MapTest, AnEntitysNoteOfItsRoomIsHeldToItsCollider) {
    // A true note: a radius of 1.4 gives a Volume of 2.8 each way, and the offsets agree.
    WriteContent("templates/Noted/Round.json", R"({"components": {"CircleCollider": {"radius": 1.4, "offset": [0, 0.5]},
        "EntityGridSettings": {"Volume": [2.8, 2.8], "Offset": [0, 0.5]}}})");
    // Also true, though the outline is lopsided: y runs from -3 to 2.4, which is 5.4 high with its
    // middle at -0.3.
    WriteContent("templates/Noted/Roof.json", R"({"components": {
        "PolygonCollider": {"paths": [[[-1.9, -3], [1.9, -3], [1.9, 0.9], [0, 2.4], [-1.9, 0.9]]]},
        "EntityGridSettings": {"Volume": [3.8, 5.4], "Offset": [0, -0.3]}}})");
    // Inherits the note of 2.8 but grows the circle to a radius of 2, so the check has to report
    // 4.
    WriteContent("templates/Noted/Grown.json",
                 R"({"extends": "Noted/Round", "components": {"CircleCollider": {"radius": 2}}})");
    WriteContent("templates/Noted/Bodiless.json", R"({"components": {"EntityGridSettings": {"Volume": [1, 1]}}})");
    // The check covers the shipped content too, so a wrong note on one of the game's own entities
    // would appear as an extra fault.
    std::vector<std::string> faults = ContentCheck::Run();
    // Takes away the errors logged meanwhile, as the returned list is what is judged.
    TakeErrors();
    std::erase_if(faults,
                  [](const std::string& fault) { return fault.find("EntityGridSettings") == std::string::npos; });
    EXPECT_THAT(
        faults,
        testing::UnorderedElementsAre(
            HasSubstr("Grown:EntityGridSettings: the collider takes a Volume of (4, 4) at an Offset of (0, 0.5)"),
            HasSubstr("Bodiless:EntityGridSettings: there is no collider")))
        << "the game's own entities note their room truly";
}

TEST_F(MapTest, AirAndLanternNodesAvoidRockAndBadStepsGiveNone) {
    StartServer("Verdance");
    const EntityPtr flyer = Card("Flyer", "hailstorm-spell");
    EXPECT_TRUE(HasNodeNear(flyer, {43, 0}, 0.1f));
    // The same x as above but inside the rock, so being placeable in the air does not allow a node
    // in the ground.
    EXPECT_FALSE(HasNodeNear(flyer, {43, -12}, 2));

    // A lantern needs influence to stand in, and this entity's radius of 10 provides it.
    Stand({43, -6}, TeamID::TeamTwo);
    const EntityPtr lantern = Card("Flyer", "lantern-building");
    EXPECT_TRUE(HasNodeNear(lantern, {43, 3}, 1.5f));
    EXPECT_FALSE(HasNodeNear(lantern, {43, -15}, 4));
    const std::size_t oneRing = Get<GameGrid>()->Nodes().size();
    // A second entity on the same spot covers the same area, so its nodes must not be added twice.
    Stand({43, -6}, TeamID::TeamTwo);
    Get<GameGrid>()->Generate(lantern);
    EXPECT_EQ(Get<GameGrid>()->Nodes().size(), oneRing);

    Get<GameGrid>()->Generate(Card("Stuck", "decoy-building"));
    EXPECT_THAT(Get<GameGrid>()->Nodes(), IsEmpty());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("must be positive")));
}

TEST_F(MapTest, TheMapComesFromTheLeaguesOrFromADevelopersPlainName) {
    {
        // The seed makes the eight draws repeatable, so that seeing both maps among them does not
        // depend on luck.
        const ScopedRandom seeded(1);
        std::set<std::string> first;
        for (int match = 0; match < 8; ++match) first.insert(ChosenMap(0));
        EXPECT_THAT(first, testing::UnorderedElementsAre("Maps/Verdance", "Maps/Vale"))
            << "the first planet's two maps";
    }
    EXPECT_THAT(ChosenMap(1), AnyOf("Maps/Verdance", "Maps/Vale", "Maps/Cinder"));
    // A planet beyond the known leagues must still get some map.
    EXPECT_THAT(ChosenMap(99), HasSubstr("Maps/"));
    // Umbra is asked for without the development flag, so the request is refused with an error and
    // the league decides as usual.
    EXPECT_THAT(ChosenMap(0, "Umbra"), AnyOf("Maps/Verdance", "Maps/Vale"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Non-dev 1 requested a map.")));

    Engine::Flags().development = true;
    EXPECT_EQ(ChosenMap(0, "Umbra"), "Maps/Umbra");
    // Even a developer may give only a plain name. One that climbs out of the maps' folder is
    // refused, and the league's choice is used.
    EXPECT_THAT(ChosenMap(0, "../Battle/User"), AnyOf("Maps/Verdance", "Maps/Vale"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("by a path")));
    // The flag outlasts the Engine::Reset inside ChosenMap, so it has to be put back by hand for
    // the tests that follow.
    Engine::Flags().development = false;
}

TEST_F(MapTest, HintsWeighByTagAndByEnemies) {
    StartServer("Verdance");
    const auto weight = [](Vec2 position, const std::string& tags) {
        // Lets entities that were just stood up take effect before the hints are asked.
        RunFrames();
        const auto tagged =
            Spawn(R"({"components": {"EntityTags": {"Tags": )" + tags + "}}}")->GetComponent<EntityTags>();
        // The weight passed in is 1, so the result is the factor itself: 1.1 means that a hint
        // added a tenth.
        return Get<MapHintManager>()->GetModifiedWeightForPosition(TeamID::TeamTwo, 1, position, *tagged);
    };
    EXPECT_FLOAT_EQ(weight({-25, -4}, R"(["Tower"])"), 1.1f);
    EXPECT_FLOAT_EQ(weight({25, -4}, R"(["Tower", "Lantern"])"), 1);
    // A friend of TeamTwo does not raise the weight, which is 1.05. The TeamOne entity stood up at
    // the same place afterwards is an enemy and brings it to 1.1.
    Stand({10, 0}, TeamID::TeamTwo);
    EXPECT_FLOAT_EQ(weight({33, -4}, R"(["Defence"])"), 1.05f);
    Stand({10, 0}, TeamID::TeamOne);
    EXPECT_FLOAT_EQ(weight({33, -4}, R"(["Defence"])"), 1.1f);
}

TEST_F(MapTest, PathsBranchAndListTheirOccupantsFromTheShipOn) {
    StartServer("Verdance");
    const Ref<Object> computer = Spawn(R"({"components": {"NetObject": {}, "Team": {}, "AiPathsUser":
        {"occupantDetectionRadius": 3, "aoiRadius": "AoiRadius", "occupantAoiMask": ["Building"]}}})");
    computer->GetComponent<Team>()->SetTeamIdentifier(TeamID::TeamTwo);
    const auto user = computer->GetComponent<AiPathsUser>();
    RunFrames();
    user->SetStartingPoints(
        Get<MapData>()->GetObject().FindChild("RightSide/Ship")->GetComponent<AiShipPlacementLocation>()->StartPoints);
    ASSERT_EQ(user->Paths().size(), 2U);

    // The enemy is created first but must be listed second, so the order below can come only from
    // the distance along the path.
    const Ref<Object> enemy = Stand({-13, -8}, TeamID::TeamOne), own = Stand({25, -4}, TeamID::TeamTwo);
    Get<CarveManager>()->Stamp({0, -9}, 2, "Test");
    Settle();
    // The list is read only after the ground has settled, so it reflects the paths as they are
    // after the stamp.
    const std::vector<PathOccupant>& found = user->Paths()[0].Occupants;
    ASSERT_EQ(found.size(), 2U);
    EXPECT_TRUE(found[0].Occupant == own && found[0].Mine);
    EXPECT_TRUE(found[1].Occupant == enemy && !found[1].Mine);
    EXPECT_NEAR(found[0].DistanceFromShip, 18, 0.1f);
    // Both entities stand near the first branch only, so the second must not list them.
    EXPECT_THAT(user->Paths()[1].Occupants, IsEmpty());
}

}  // namespace
}  // namespace tarnex
