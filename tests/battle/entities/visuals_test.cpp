/*
 * Checks the child objects that visual components create for an entity, the skins and animations
 * these show, and the ghost shown while a card is being placed. The creators find their parents
 * and targets through bootstrap ids, so the entities here list them in awkward orders on purpose.
 * Which skin is right depends on the entity's team and on that of the local player, and either may
 * become known after the child exists. Offline client and server starts select which side's
 * behaviour is tested.
 */
#include "battle/entities/child_handles.h"
#include "battle/entities/entity.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/visuals/visual.h"
#include "battle/entities/visuals/visual_spine_ui.h"
#include "battle/view_test.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {
namespace {

Ref<BootstrapId> Id(std::string_view name) { return Assets::Load<BootstrapId>(name); }

class VisualsTest : public SceneTest {
protected:
    /// The skeleton that a test storm of one side draws, with its creators listed in the given order.
    static Ref<WorldSkeleton> StormOf(TeamID team, bool alternateFirst) {
        // Both fragments name Bootstrap/Head: the spine registers its child under that id, and the
        // alternate visual looks for its target there.
        const std::string alternate =
            R"("AlternateVisual": {"visualID": "Bootstrap/Head", "alternativeSkin": "enemy"})";
        const std::string spine = R"("VisualSpine": {
        "spinePrefab": "@Parts/Skeleton", "parentID": "Bootstrap/Visual", "selfID": "Bootstrap/Head",
        "defaultAnimationState": "loop",
        "blueSkeletonDataAsset": "skeletons/spells/hailstorm", "redSkeletonDataAsset": "skeletons/spells/hailstorm"})";
        // Visual stays last in both orders, so the spine's parent, Bootstrap/Visual, is listed
        // after the spine that needs it.
        const Ref<Object> storm = Spawn(
            R"({"components": {"NetObject": {}, "Team": {}, "TeamProxy": {"origin": "."},
            "Bootstrapper": {"rootId": "Bootstrap/Root"}, )" +
            (alternateFirst ? alternate + ", " + spine : spine + ", " + alternate) +
            R"(, "Visual": {"visualPrefab": "@Parts/Empty", "visualId": "Bootstrap/Visual"}}})");
        // The team is set only after the spawn, so the creators have already run without knowing
        // the side.
        storm->GetComponent<Team>()->SetTeamIdentifier(team);
        return storm->GetComponent<Bootstrapper>()->Get(Id("Bootstrap/Head"))->GetComponent<WorldSkeleton>();
    }

    /// An object whose sprite is listed before the creator of its parent, so that it has to wait for it.
    static Ref<Object> ObjectWithSprite() {
        return Spawn(R"({"components": {"NetObject": {}, "Bootstrapper": {"rootId": "Bootstrap/Root"},
            "VisualSprite": {"spritePrefab": "@Parts/Sprite", "parentID": "Bootstrap/Visual",
                             "selfID": "Bootstrap/Sprite", "sprite": "ui/shadow"},
            "Visual": {"visualPrefab": "@Parts/Empty", "visualId": "Bootstrap/Visual"}}})");
    }
};

TEST_F(VisualsTest, OnlyTheOpponentsObjectWearsTheAlternativeSkinWhicheverCreatorComesFirst) {
    NetClient::StartOffline();
    // Declared outside the loop so that the viewer of the first pass is still there in the second,
    // where the side can be told at once.
    Ref<Object> viewer;
    // The first pair learns its side after its creation, the second at once.
    for (const bool alternateFirst : {true, false}) {
        SCOPED_TRACE(alternateFirst ? "alternate first" : "alternate last");
        // The viewer will be on TeamTwo, which makes the TeamOne storm the opponent's.
        const auto theirs = StormOf(TeamID::TeamOne, alternateFirst), mine = StormOf(TeamID::TeamTwo, alternateFirst);
        if (!viewer) {
            // With no local player yet there is nobody to be an opponent of, so even this storm
            // counts as friendly. The check after the frames below expects the answer to have
            // turned.
            EXPECT_TRUE(theirs->GetComponent<AlternateVisual>(Reach::Parents)->Friendly());
            viewer = Spawn(R"({"components": {"NetObject": {}, "Team": {}, "LocalPlayer": {}}})");
            viewer->GetComponent<Team>()->SetTeamIdentifier(TeamID::TeamTwo);
        }
        RunFrames();

        // Both storms carry the same "enemy" setting, so the difference in skins can come only
        // from their teams.
        EXPECT_EQ(theirs->SkinName(), "enemy");
        EXPECT_EQ(mine->SkinName(), "default");
        EXPECT_FALSE(theirs->GetComponent<AlternateVisual>(Reach::Parents)->Friendly());
        EXPECT_TRUE(mine->GetComponent<AlternateVisual>(Reach::Parents)->Friendly());
        EXPECT_EQ(theirs->Current()->animationName, "loop");
        // A later rebuild of the skeleton, such as a change of data, keeps the side's look.
        theirs->Initialize(true);
        EXPECT_EQ(theirs->SkinName(), "enemy");
    }
}

TEST_F(VisualsTest, AVisualSkeletonWithoutTheAlternativeSkinShowsItsDefault) {
    NetClient::StartOffline();
    // The viewer is on TeamTwo and the shell on TeamOne, so the alternative skin is really asked
    // for and the default is not shown merely because the shell is friendly.
    Spawn(R"({"components": {"NetObject": {}, "Team": {}, "LocalPlayer": {}}})")
        ->GetComponent<Team>()
        ->SetTeamIdentifier(TeamID::TeamTwo);
    const Ref<Object> shell = Spawn(R"({"components": {"NetObject": {}, "Team": {}, "TeamProxy": {"origin": "."},
        "Bootstrapper": {"rootId": "Bootstrap/Root"},
        "Visual": {"visualPrefab": "@Parts/Empty", "visualId": "Bootstrap/Visual"},
        "VisualSpine": {"spinePrefab": "@Parts/Skeleton", "parentID": "Bootstrap/Visual", "selfID": "Bootstrap/Head",
                        "blueSkeletonDataAsset": "skeletons/shots/shell", "redSkeletonDataAsset": "skeletons/shots/shell"},
        "AlternateVisual": {"visualID": "Bootstrap/Head", "alternativeSkin": "enemy"}}})");
    shell->GetComponent<Team>()->SetTeamIdentifier(TeamID::TeamOne);
    RunFrames();
    const auto skeleton = shell->GetComponent<Bootstrapper>()->Get(Id("Bootstrap/Head"))->GetComponent<WorldSkeleton>();
    EXPECT_EQ(skeleton->SkinName(), "default");
    // A skeleton that lacks the named skin is an accepted case, so it must not log an error
    // either.
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(VisualsTest, ASpriteChildIsMadeUnderItsParentAndFoundByItsId) {
    NetClient::StartOffline();
    const Ref<Object> tower = ObjectWithSprite();
    const auto boot = tower->GetComponent<Bootstrapper>();
    // TryGet lets the assertion below report a missing sprite before anything is read from it.
    const Ref<Object> sprite = boot->TryGet(Id("Bootstrap/Sprite"));
    ASSERT_TRUE(sprite);
    // The sprite hangs under the object made by Visual, although VisualSprite is listed first and
    // had to wait for that parent.
    EXPECT_EQ(sprite->Parent(), boot->Get(Id("Bootstrap/Visual")));
    const auto renderer = sprite->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->GetSprite(), Assets::Load<Sprite>("ui/shadow"));
    EXPECT_EQ(tower->GetComponent<VisualSprite>()->SpriteObject, sprite->GetComponent<SpriteObject>());
}

TEST_F(VisualsTest, TheServerMakesNoSpriteChild) {
    NetServer::StartOffline();
    const Ref<Object> tower = ObjectWithSprite();
    // The Visual parent does exist on the server, so a count of 0 means that only the sprite was
    // left out, not the whole branch.
    EXPECT_EQ(tower->GetComponent<Bootstrapper>()->Get(Id("Bootstrap/Visual"))->ChildCount(), 0);
    EXPECT_FALSE(tower->GetComponent<VisualSprite>()->SpriteObject);
}

TEST_F(VisualsTest, CopiesOfOneMenuSkeletonStartTheirIdleAtRandomTimesWithinIt) {
    std::vector<Ref<UiSkeleton>> crates;
    // Eight copies make it very unlikely that random start times all coincide.
    for (int i = 0; i < 8; ++i) {
        crates.push_back(Spawn(R"({"components": {"UiRect": {}, "UiSkeleton": {"skeletonData": "skeletons/menu/crate"},
            "RandomizeSpineTrackTime": {"skeletonGraphic": "."}}})")
                             ->GetComponent<UiSkeleton>());
    }
    std::set<double> times;
    for (const auto& crate : crates) {
        // The track is read without running a frame after the spawns, so its time is the start
        // that was picked and not playback.
        const auto& track = crate->Current();
        ASSERT_TRUE(track);
        EXPECT_EQ(track->animationName, "IdleLoop");
        EXPECT_TRUE(track->loop);
        EXPECT_GE(track->trackTime, 0);
        EXPECT_LE(track->trackTime, track->length);
        // The idle lasts 2.6 seconds, so the two bounds above allow start times from 0 to 2.6.
        EXPECT_FLOAT_EQ(track->length, 2.6f);
        times.insert(track->trackTime);
    }
    // The set merges equal times, so a size of 1 would mean that all the copies move in step.
    EXPECT_GT(times.size(), 1U);
}

class GhostTest : public ViewTest {
protected:
    using Parts = std::pair<std::string, std::string>;

    /// The animations that the head and the base of the ghost play for a card of the left player.
    Parts GhostOf(const std::string& card) {
        const auto ghost = Service<EntityGhost>();
        const EntityPtr entity = Service<LocalPlayer>()->GetComponent<EntitySpawner>()->GetEntityForId(card);
        // As the hand does for each card it deals.
        entity->LoadPrefabIntoMemory();
        // Firing the event hands the ghost its new entity. The prefab has to be in memory by then,
        // which is why it is loaded first.
        ghost->OnNewEntity.Fire(entity);
        const auto part = [&](const char* path) {
            const auto& track = ghost->GetObject().FindChild(path)->GetComponent<WorldSkeleton>()->Current();
            // A part without a current track gives an empty name, so a still part fails the
            // comparison instead of crashing the test.
            return track ? track->animationName : std::string();
        };
        return {part("Tower/Head"), part("Tower/Base")};
    }
};

TEST_F(GhostTest, TheShipIsPlacedFlyingWhileATowerShowsItsOwnIdle) {
    Start();
    // The left player has to be watched before GhostOf, which takes the card from the
    // LocalPlayer's spawner.
    Watch(kLeft);
    EXPECT_EQ(GhostOf("ship-building"), Parts("fly", "fly"));
    EXPECT_EQ(GhostOf("basic-turret-building"), Parts("idle", "idle"));
}

}  // namespace
}  // namespace tarnex
