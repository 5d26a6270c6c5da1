/*
 * Plays animations on a two-bone skeleton in a running scene and checks the resulting poses,
 * events and queue, then feeds broken descriptions to SkeletonData. The fixture writes two
 * skeleton files, spawns an object that uses the second and logs raised events by name. Poses are
 * read from outside, through the child Tip that follows the bone hand. Time moves either by whole
 * frames with Pass or by a direct call to Advance.
 */
#include "engine/animation/world_skeleton.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class SkeletonTest : public SceneTest {
protected:
    // The files must exist before Spawn names them. arm.json replaces just the arm's y, so the
    // hand rests at (2, 0), while skins and animations still come from base.json.
    SkeletonTest() {
        WriteContent("skeletons/test/base.json", R"({
            "bones": {"hand": {"parent": "arm", "x": 2}, "arm": {"y": 1}},
            "skins": {"friendly": {}, "enemy": {}},
            "animations": {
                "reach": {"ease": "linear", "hand.x": [[0, 0], [1, 4]], "events": [[0, "start"], [0.5, "half"]]},
                "lift": {"like": "reach", "events": [], "arm.rotate": 90},
                "rest": {"mix": 0.5, "length": 1}
            }})");
        WriteContent("skeletons/test/arm.json", R"({"extends": "skeletons/test/base", "bones": {"arm": {"y": 0}}})");
        object = Spawn(R"({"components": {"WorldSkeleton": {"skeletonData": "test/arm", "initialSkin": "enemy"}},
                           "children": {"Tip": {"components": {"BoneFollower": {"bone": "hand"}}}}})");
        skeleton = object->GetComponent<Skeleton>();
        skeleton->OnEvent.Add(object, [this](TrackEntry&, std::string_view name) { events.emplace_back(name); });
    }

    static void Pass(double seconds) { RunFrames(RoundToInt(seconds * 8), 0.125); }
    Vec2 Hand() const { return object->FindChild("Tip")->Position().XY(); }

    Ref<Object> object;
    Ref<Skeleton> skeleton;
    std::vector<std::string> events;
};

TEST_F(SkeletonTest, PosesFollowParentsFlipsAndMixes) {
    // Keys add to the rest pose, and lift takes its hand.x keys from reach. At 0.5 the hand is 2 +
    // 2 = 4 along an arm turned by 90 degrees, hence (0, 4).
    skeleton->SetAnimation("lift", false);
    Pass(0.5);
    EXPECT_TRUE(Approximately(Hand(), Vec2(0, 4))) << ToString(Hand());
    skeleton->SetAnimation("reach", false);
    skeleton->flipX = true;
    // Played once, reach holds its last key: 2 + 4 = 6, mirrored to -6. Next, rest mixes in over
    // 0.5, so after 0.25 the hand is halfway from 6 to 2.
    Pass(2);
    EXPECT_EQ(Hand(), Vec2(-6, 0));
    skeleton->SetAnimation("rest", false);
    Pass(0.25);
    EXPECT_EQ(Hand(), Vec2(-4, 0));
}

TEST_F(SkeletonTest, ALoopIsCompleteAfterOneCycleAndRaisesItsEventsInEach) {
    const auto entry = skeleton->SetAnimation("reach", true);
    entry->OnComplete.Add(object, [this] { events.emplace_back("complete"); });
    Pass(0.875);
    EXPECT_FALSE(entry->IsComplete());
    // This ends at 1.5, in the second cycle. Completion is raised at 1, before the new cycle's
    // "start".
    Pass(0.625);
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_THAT(events, ElementsAre("start", "half", "complete", "start", "half"));
}

TEST_F(SkeletonTest, QueuedAnimationsTakeOverAtTheEndOfACycleOrAfterTheirDelay) {
    skeleton->SetAnimation("reach", true);
    skeleton->Advance(1.25f);
    // Without a delay, lift waits for the running cycle to end at 2, so advancing from 1.25 to
    // 2.25 leaves it at 0.25. The delay of 0.5 counts from the start of lift.
    skeleton->AddAnimation("lift", false);
    skeleton->AddAnimation("rest", false, 0.5f);
    skeleton->Advance(1);
    EXPECT_EQ(skeleton->Current()->animationName, "lift");
    EXPECT_EQ(skeleton->Current()->trackTime, 0.25);
    EXPECT_THAT(events, ElementsAre("start", "half", "start", "half"));
    skeleton->Advance(0.25f);
    EXPECT_EQ(skeleton->Current()->animationName, "rest");
}

TEST_F(SkeletonTest, TheStartAnimationWaitsForTheNextInitialisation) {
    EXPECT_EQ(skeleton->SkinName(), "enemy");
    skeleton->ZorbelAnimationName = "reach";
    // Without force, a skeleton that is already set up ignores the new name.
    skeleton->Initialize(false);
    EXPECT_FALSE(skeleton->Current());
    skeleton->Initialize(true);
    Time::SetScale(0);
    Pass(0.25);
    skeleton->ignoreTimeScale = true;
    Pass(0.5);
    EXPECT_EQ(skeleton->Current()->trackTime, 0.5);
}

TEST_F(SkeletonTest, ASubscriberMayTakeTheDataAway) {
    skeleton->OnEvent.Add(object, [this] {
        skeleton->skeletonData = nullptr;
        skeleton->Initialize(true);
    });
    skeleton->SetAnimation("reach", true);
    // Three cycles would raise more events, but the update must stop once "start" has removed the
    // data.
    skeleton->Advance(3);
    EXPECT_THAT(events, ElementsAre("start"));
    EXPECT_FALSE(skeleton->IsValid());
    EXPECT_THROW(skeleton->SetAnimation("reach", true), Failure);
}

TEST(SkeletonData, RefusesMalformedContentByName) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bone": {}})", "\"bone\""},
        {R"({"slots": {"a": {"parent": "b"}}})", "a: \"b\""},
        {R"({"bones": {"a": {"parent": "b"}, "b": {"parent": "a"}}})", "circle"},
        {R"({"animations": {"idle": {"leg.x": 1}}})", "animations.idle: leg.x"},
        {R"({"animations": {"idle": {"root.x": [[1, 0], [0, 1]]}}})", "order of time"},
        {R"({"animations": {"idle": {"root.x": [[0, 0, "outBak"]]}}})", "outBak"},
        {R"({"animations": {"idle": {"root.color": 1}}})", "wrong kind"},
    };
    for (const auto& [text, fault] : cases) {
        // The message must name the faulty part, so that an author can find it in a large file.
        EXPECT_THAT([&] { SkeletonData{Json::Parse(text)}; }, ThrowsMessage<Failure>(HasSubstr(fault))) << text;
    }
}

}  // namespace
}  // namespace tarnex
