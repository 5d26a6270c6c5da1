/*
 * Checks where a tower's area of influence can be felt, by asking the physics layers about single
 * points on the x axis. BuildTower spawns a networked tower at the origin with a known radius, so
 * each expected edge is a plain distance. The tests then change the tower's state by falling,
 * death or height, and look again.
 */
#include "battle/match/map/area_of_influence.h"

#include "../entities/entity_fixture.h"
#include "battle/entities/entity_manager.h"
#include "engine/physics/physics.h"

namespace tarnex {
namespace {

class AreaOfInfluenceTest : public EntityTest {
protected:
    Ref<Object> BuildTower() {
        // Death does not destroy the object here, so what changes after a kill is due to the
        // tower's being dead and not to its removal.
        const Ref<Object> tower = Spawn(R"({"extends": ["Entities/Damageable", "Parts/Influence"], "components": {
            "EntityStatLoader": null, "EntityReference": {"entityId": "basic-turret-building"}, "Health": {"networkDestroyOnDeath": false},
            "RaiseEntitySpawned": null}})");
        const StatNumbers numbers{
            {StatOf("AoiRadius"), 6}, {StatOf("MaxHealth"), 10}, {StatOf("Cost"), 1}, {StatOf("BuildTime"), 1}};
        tower->GetComponent<Team>()->SetTeamIdentifier(TeamID::TeamOne);
        NetServer::Spawn(tower);
        // The numbers are loaded by hand after the network spawn, and the frames that follow let
        // the components take them up.
        tower->GetComponent<StatLoader>()->Load(std::make_shared<StatCollection>(numbers, nullptr));
        RunFrames(3);
        return tower;
    }

    static bool Covered(float x, std::string_view layer = "Influence") {
        // A circle of radius 0 tests one point, so the edge is not blurred by the probe's own
        // size.
        return Physics::AnyInCircle({x, 0}, 0, LayerMask::Of({layer}));
    }
};

TEST_F(AreaOfInfluenceTest, TheDiscCountsWhileItsTowerStandsAndLives) {
    const Ref<Object> tower = BuildTower();
    const auto influence = tower->GetComponent<AreaOfInfluence>();
    // With an AoiRadius of 6, a point at 5.9 lies inside and one at 6.1 outside. The lantern
    // blocker below has its edge at 4 instead.
    EXPECT_TRUE(Covered(5.9f));
    EXPECT_FALSE(Covered(6.1f));
    influence->PlaceLanternBlocker();
    EXPECT_TRUE(Covered(3.9f, "LanternBlocker"));
    EXPECT_FALSE(Covered(4.1f, "LanternBlocker"));

    influence->OnFallStarted();
    EXPECT_FALSE(Covered(1));
    influence->OnFallEnded();
    EXPECT_TRUE(Covered(1));
    tower->GetComponent<Health>()->Kill();
    EXPECT_FALSE(Covered(1));
}

TEST_F(AreaOfInfluenceTest, ATowerDiesBelowTheKillLineButNotOnIt) {
    Spawn(R"({"components": {"TerrainManager": {}, "GameGrid": {}}})");
    Instantiate(Templates::Load("Maps/Glacia"));
    const Ref<Object> tower = BuildTower();
    tower->GetComponent<EntityComponents>()->DoRegister();
    // The row that survives must come first, because both rows move the same tower and the second
    // kills it.
    for (const auto [y, alive] : {std::pair(-32.0f, true), {-32.1f, false}}) {
        tower->SetPosition({0, y, 0});
        RunFrames();
        EXPECT_EQ(tower->GetComponent<Health>()->Alive(), alive);
    }
}

}  // namespace
}  // namespace tarnex
