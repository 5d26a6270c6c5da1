/*
 * Flies single missiles through rows of colliders and checks which reactions run, in what order,
 * and how the flight ends. `Make` builds the missile from pasted JSON, `Box` and `Tagged` put
 * obstacles in its way, and `Fly` simulates whole steps. `HitRecorder` is named in the missile's
 * reaction lists and keeps what it was given, for the tests to read once `Fly` returns. `Make`
 * replaces the fixture's `missile` and `recorder`, so a test that needs the earlier ones must hold
 * its own reference.
 */
#include "battle/entities/movement.h"
#include "battle/entities/team.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/missiles/missile_drawer.h"
#include "engine/net/net_manager.h"
#include "support/allocations.h"
#include "support/scene_test.h"

namespace tarnex {

/// Notes the names of what it is shown.
class HitRecorder : public CollisionReaction {
public:
    // Counts calls, not hits: a step whose hits were all turned down can still add one.
    void EndHits() override { ++endings; }

    std::vector<std::string> names;
    int endings = 0;

private:
    void React(const CastHit& hit, bool, bool) override {
        names.push_back(hit.collider ? hit.collider->ObjectName() : "nothing");
    }
};

TARNEX_REGISTER(HitRecorder);

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Bare missiles of team one, flown by hand from the origin among bare colliders.
class MissileTest : public SceneTest {
protected:
    // A bare member of the components object, without outer braces, to be pasted into `Make`.
    static constexpr const char* kRecordAll = R"("HitRecorder": {"skipValidityChecks": true})";

    MissileTest() {
        NetServer::StartOffline();
        Spawn(R"({"components": {"FramerateManager": {}, "TimerUtility": {}}})");
    }

    // The arguments are pasted in as JSON members. `collision` and `components` each follow a
    // comma and so can't be empty; `handler` stands alone in its braces and can.
    void Make(const std::string& collision, const std::string& components, const std::string& handler = "") {
        missile = Spawn(R"({"extends": "Entities/Networked", "components": {
            "LocalPhysicsStep": {"enabled": false}, "Movement": {}, "MissileDrawer": {}, "DestructionHandler": {)" +
                        handler + R"(}, "MissileCollision": {
            "radius": 0.5, "layerMask": "Shots/Masks/Flight", "worldLayerMask": ["Terrain"], )" +
                        collision + "}, " + components + "}}");
        missile->GetComponent<Team>()->SetTeamIdentifier(TeamID::TeamOne);
        // With several recorders this is the first one listed.
        recorder = missile->GetComponent<HitRecorder>();
    }

    /// Steps of a second each.
    int Fly(Vec2 velocity, int steps = 1) {
        // The position isn't reset, so a second call flies on from where the last one ended. The
        // result is the number of steps flown, which is below `steps` when the flight ends early.
        missile->GetComponent<Movement>()->MoveDirection = velocity;
        return missile->GetComponent<MissileDrawer>()->Simulate(steps, 1, {});
    }

    static Ref<Object> Box(const std::string& name, Vec2 centre, const std::string& components,
                           const std::string& layer = "Building") {
        const Ref<Object> box =
            Spawn(R"({"layer": ")" + layer + R"(", "components": {"BoxCollider": {}, )" + components + "}}", name);
        box->SetPosition(centre);
        return box;
    }

    // `tags` is the inside of a JSON list, quotes included; empty means no tags. Without a team
    // the box gets no team components at all.
    static Ref<Object> Tagged(const std::string& name, float x, const std::string& tags, TeamID team = TeamID::None) {
        const std::string side =
            team == TeamID::None ? "" : R"(, "NetObject": {}, "Team": {}, "TeamProxy": {"origin": "."})";
        const Ref<Object> box = Box(name, {x, 0}, R"("EntityTags": {"Tags": [)" + tags + "]}" + side);
        if (team != TeamID::None) box->GetComponent<Team>()->SetTeamIdentifier(team);
        return box;
    }

    Ref<Object> missile;
    Ref<HitRecorder> recorder;
};

// The sideless ship at 14 is spawned first but expected last, so the order comes from distance.
// The parent at 2 has the same standing as that ship, no side and a wanted tag, so only
// `SetParentTower` keeps it out.
TEST_F(MissileTest, ReactionsPickBySideAndTagsNearestFirstAndNeverTheFiringTower) {
    Make(R"("reactors": [":HitRecorder"])", R"("HitRecorder": {
        "teamFilter": "Enemy", "inclusionTags": ["Tower", "Ship"], "exclusionTags": ["Lantern"]})");
    Tagged("sideless", 14, R"("Ship")");
    Tagged("enemy", 4, R"("Tower")", TeamID::TeamTwo);
    Tagged("friend", 6, R"("Tower")", TeamID::TeamOne);
    Tagged("excluded", 8, R"("Tower", "Lantern")");
    Tagged("other", 10, R"("Wind")");
    Box("untagged", {12, 0}, R"("TagPlacementBlocker": {})");
    missile->GetComponent<MissileCollision>()->SetParentTower(Tagged("parent", 2, R"("Tower")"));
    Fly({20, 0});
    EXPECT_THAT(recorder->names, ElementsAre("enemy", "sideless"));
}

TEST_F(MissileTest, GroundThatIsOnlyGrazedCountsJustWithoutTheLandCheck) {
    Box("ground", {5, -0.8f}, R"("TagPlacementBlocker": {})", "Terrain");
    for (const std::string checks : {"true", "false"}) {
        Make(R"("reactors": [":HitRecorder"], "endReactors": [":HitRecorder"], "doTinyLandChecks": )" + checks,
             kRecordAll);
        Fly({10, 0}, 3);
        EXPECT_EQ(recorder->names.size(), checks == "true" ? 0 : 1);
        EXPECT_EQ(recorder->endings, 1) << "only the first step has anything near";
    }
}

// Steps of 10 put both boxes, at 13 and 16, into the second step, hence 2 of the 50 steps.
// `recorder` is `#end`, listed first, and notes only the hit that ended the flight; `#hits` is the
// one at index 1.
TEST_F(MissileTest, AFlightEndsOnceEvenIfAnEndingAsksAgainAndTheStepsLaterHitsStillReact) {
    Make(R"("reactors": [":DestroySelfReaction", ":HitRecorder#hits"])",
         R"("HitRecorder#end": {"skipValidityChecks": true}, "HitRecorder#hits": {"skipValidityChecks": true},
            "DestroySelfReaction": {"skipValidityChecks": true})",
         R"("reactAlways": [":DestroySelfReaction", null], "reactIfNotInterrupted": [":HitRecorder#end"])");
    Tagged("first", 13, "");
    Tagged("second", 16, "");
    EXPECT_EQ(Fly({10, 0}, 50), 2);
    EXPECT_FALSE(missile->ActiveSelf());
    EXPECT_THAT(recorder->names, ElementsAre("first"));
    EXPECT_THAT(missile->GetComponents<HitRecorder>().at(1)->names, ElementsAre("first", "second"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("null object in it's `reactAlways`")));
}

TEST_F(MissileTest, AMissileThatIsShotDownEndsAsInterrupted) {
    Make(R"("reactors": [])", std::string(kRecordAll) + R"(, "CircleCollider": {})",
         R"("reactIfInterrupted": [":HitRecorder"])");
    missile->SetLayer(LayerMask::LayerIndex("Missile"));
    missile->SetPosition({5, 0, 0});
    // Kept before the next `Make` overwrites `recorder`.
    const Ref<HitRecorder> victim = recorder;
    Make(R"("reactors": [":DestroyOtherReaction"], "additionalLayers": ["Missile"])",
         R"("DestroyOtherReaction": {"skipValidityChecks": true})");
    Fly({10, 0});
    EXPECT_FALSE(victim->GetObject().ActiveSelf());
    EXPECT_EQ(victim->names.size(), 1);
}

TEST_F(MissileTest, TwoWallsInOneStepMakeOneBounceAndTheLastBounceEndsTheFlight) {
    const auto wall = [](Vec2 centre, const std::string& bounciness) {
        Box("wall", centre,
            R"("EntityTags": {"Tags": ["Shield"]}, "CollideBounce": {"bounciness": )" + bounciness + "}");
    };
    Make(R"("reactors": [":BounceReaction"], "endReactors": [":BounceReaction"])",
         R"("BounceReaction": {"inclusionTags": ["Shield"], "maxBounces": 2, "bounceCooldown": 1.5})");
    // Both walls are met in the same step and their bounciness is averaged: (0.25 + 0.75) / 2 =
    // 0.5 turns a speed of 4 into -2.
    wall({4, 0.8f}, "0.25");
    wall({4, -0.8f}, "0.75");
    wall({-4, 0}, "1");
    Fly({4, 0});
    EXPECT_LT(Distance(missile->GetComponent<Movement>()->MoveDirection, Vec2(-2, 0)), 1e-4f);

    // The same missile flies again; just its position and velocity are set anew.
    missile->SetPosition({});
    EXPECT_EQ(Fly({4, 0}, 50), 5);
    EXPECT_FALSE(missile->ActiveSelf());
}

TEST_F(MissileTest, FlyingPastThingsAllocatesNothing) {
    Make(R"("reactors": [":HitRecorder"])", R"("HitRecorder": {"inclusionTags": ["Ship"]})");
    for (float x = 2; x < 40; x += 2) Tagged("tower", x, R"("Tower")");
    const auto run = [&] {
        missile->SetPosition({});
        Fly({3, 0}, 20);
    };
    // Run once uncounted, so that what is allocated only on first use doesn't show in the count.
    // Each run covers 60 units, past the last tower at 38.
    run();
    EXPECT_EQ(CountAllocations(run), 0);
    EXPECT_THAT(recorder->names, IsEmpty());
}

}  // namespace
}  // namespace tarnex
