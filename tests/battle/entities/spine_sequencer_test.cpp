/*
 * Checks which animation two skeletons play under a SpineSequencer, and which skin a SkinManager
 * hands out. The skeletons are registered with the entity's Bootstrapper under the ids that the
 * sequencer lists, so one SetState call drives both. A state plays its immediate sequence first
 * and its queued one afterwards, and the test reads the progress from each skeleton's current
 * track.
 */
#include "battle/entities/visuals/spine_sequencer.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/entity_id.h"
#include "engine/animation/world_skeleton.h"
#include "metagame/skins/skin_manager.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class SpineSequencerTest : public SceneTest {
protected:
    ~SpineSequencerTest() override { Singletons::MainInstance().Clear(); }

    static Ref<WorldSkeleton> AddSkeleton(const Ref<Object>& entity, std::string_view id) {
        const Ref<Object> part = Spawn(R"({"extends": "Parts/Skeleton", "components": {"WorldSkeleton":
            {"skeletonData": "TowerSkins/ship-building/SkinDefault/Blue/Head_SkeletonData"}}})");
        entity->GetComponent<Bootstrapper>()->Register(Assets::Load<BootstrapId>(id), part);
        return part->GetComponent<WorldSkeleton>();
    }
};

TEST_F(SpineSequencerTest, TheQueueMovesOnWhenEverySkeletonHasFinished) {
    WriteContent("assets/TestLanding.json", R"({"type": "SpineAnimationState",
        "immediateSequence": {"animationName": "spawn", "audioClips": ["Play_trx_ship_land"]},
        "qeuedSequences": [{"animationName": "idle", "loopable": true}]})");
    const Ref<Object> entity = Spawn(R"({"components": {"Bootstrapper": {"rootId": "Bootstrap/Root"},
        "SpineSequencer": {"bootstrapIdsToAnimate": ["Bootstrap/Head", "Bootstrap/Base"]}}})");
    const Ref<WorldSkeleton> quick = AddSkeleton(entity, "Bootstrap/Head");
    const Ref<WorldSkeleton> slow = AddSkeleton(entity, "Bootstrap/Base");
    // At half speed this skeleton needs twice as long for "spawn", which opens a stretch where the
    // quick one is complete and this one is not.
    slow->timeScale = 0.5f;
    const auto sequencer = entity->GetComponent<SpineSequencer>();
    const auto landing = Assets::Load<SpineAnimationState>("TestLanding");

    sequencer->SetState(landing);
    ASSERT_TRUE(RunUntil([&] { return quick->Current() && quick->Current()->IsComplete(); }));
    // The quick skeleton must still hold its finished "spawn" here, since the queue waits for the
    // slow one.
    RunFrames(3);
    EXPECT_EQ(quick->Current()->animationName, "spawn");
    EXPECT_TRUE(RunUntil([&] { return quick->Current()->animationName == "idle"; }));

    // Setting the state that is already running must not start "spawn" over again.
    sequencer->SetState(landing);
    EXPECT_EQ(slow->Current()->animationName, "idle");
}

TEST_F(SpineSequencerTest, EverySkinHasAHeadInBothColoursAndAnUnknownOneIsTheDefault) {
    const auto skins =
        Spawn(R"({"components": {"SkinManager": {"allSkins": "AllSkins"}}})")->GetComponent<SkinManager>();
    const auto ship = Assets::Load<EntityId>("ship-building");
    for (const Ref<SkinDefinition>& skin : skins->AllSkins()->Skins) {
        for (const SkinColor color : {SkinColor::Blue, SkinColor::Red}) {
            EXPECT_TRUE(skins->GetLoadedSkin(ship, skin->Id(), color)->Head) << skin->Id();
        }
    }
    // The fallback replaces only the skin: the colour asked for, Red, is kept.
    EXPECT_EQ(skins->GetLoadedSkin(ship, "Unheard", SkinColor::Red)->Path, "TowerSkins/ship-building/SkinDefault/Red");
}

}  // namespace
}  // namespace tarnex
