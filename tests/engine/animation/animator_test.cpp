/*
 * Plays small clips on a spawned object and compares positions, colours and states at exact
 * moments. The fixture's JSON defines three states, and the tests move between them by trigger, by
 * bool or by a direct call, then let a set time pass.
 */
#include "engine/animation/animator.h"

#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/content.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::HasSubstr;

class AnimatorTest : public SceneTest {
protected:
    // Eight frames make a second. A frame of 0.125 is exact in binary, so sums of frames reach key
    // times such as 0.5 without error. Give multiples of 0.125: 0.3 seconds would round to 2
    // frames, or 0.25.
    static void Pass(double seconds) { RunFrames(RoundToInt(seconds * 8), 0.125); }

    // Declared ahead of the animator and the lamp, whose initializers read it.
    Ref<Object> object = Spawn(R"({
        "components": {"Animator": {"states": {
            "on": {"show": "Show", "alarm & !calm": "Alarm"},
            "Hidden": {"Lamp:active": false},
            "Show": {"ease": "linear", "Lamp:active": true, "Lamp:position.x": [[0, 0], [1, 8]],
                     "Lamp:SpriteRenderer.color": [[0, "#0000"], [1, "#fff"]], "?Late:scale": 3,
                     "events": [[0.5, {"call": "Flag->SetActive", "args": [true]}]], "then": "Hidden"},
            "Alarm": {"loop": true, "rotation": [[0, 0], [1, 80, "linear"]], "on": {"!alarm": "Hidden"}}
        }}},
        "children": {"Arm": {"children": {"Lamp": {"position": [0, 2], "components": {"SpriteRenderer": {}}}}},
                     "Flag": {"active": false}}
    })");
    Ref<Animator> animator = object->GetComponent<Animator>();
    Ref<Object> lamp = object->FindChild("Arm/Lamp");
};

TEST_F(AnimatorTest, ATriggerPlaysAClipThroughToTheNextState) {
    Pass(0.125);
    EXPECT_FALSE(lamp->ActiveSelf());
    animator->SetTrigger("show");
    Pass(0.5);
    EXPECT_TRUE(lamp->ActiveSelf());
    // Halfway from 0 to 8 on a linear ease gives 4. The clip animates x alone, so y keeps the 2 it
    // was spawned with.
    EXPECT_EQ(lamp->LocalPosition(), Vec3(4, 2, 0));
    EXPECT_EQ(lamp->GetComponent<SpriteRenderer>()->GetColor(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    Pass(1);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    // Show lasts one second and has passed on to Hidden, which doesn't touch the position, so x
    // stays at its last key.
    EXPECT_EQ(lamp->LocalPosition().x, 8);
    EXPECT_EQ(animator->ClipLength("Show"), 1);
    EXPECT_EQ(animator->ClipLength("Other"), std::nullopt);
}

TEST_F(AnimatorTest, ABoolHoldsItsStateWithoutRestartingIt) {
    animator->SetBool("alarm", true);
    Pass(1.25);
    // The loop is one second long, so 1.25 seconds is a quarter into the second round: 0.25 * 80 =
    // 20. Had the held bool restarted the clip on each frame, the angle would never have come this
    // far.
    EXPECT_NEAR(object->LocalEulerAngles().z, 20, 0.01);
    animator->SetBool("alarm", false);
    Pass(0.125);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
}

TEST_F(AnimatorTest, PlayContinuesRestartRewindsAndDeactivationResets) {
    animator->Play("Show");
    Pass(0.25);
    animator->Play("Show");
    Pass(0.25);
    // The second Play didn't rewind: 0.25 + 0.25 seconds gives 0.5 * 8 = 4. After Restart, one
    // frame gives 0.125 * 8 = 1.
    EXPECT_EQ(lamp->LocalPosition().x, 4);
    animator->Restart("Show");
    Pass(0.125);
    EXPECT_EQ(lamp->LocalPosition().x, 1);
    object->SetActive(false);
    object->SetActive(true);
    Pass(0.125);
    // Reactivation starts again from the first state, Hidden, which switches the lamp off.
    EXPECT_FALSE(lamp->ActiveSelf());
}

TEST_F(AnimatorTest, ACopyCallsItsOwnChildrenAndRebindFindsNewOnes) {
    const Ref<Object> copy = Instantiate(object);
    copy->GetComponent<Animator>()->Play("Show");
    Pass(0.25);
    const Ref<Object> late = Object::Create("Late", copy);
    // The clip's "?Late" target doesn't exist when the copy starts to play, so the animator has to
    // look up its targets again to find the new child.
    copy->GetComponent<Animator>()->Rebind();
    Pass(0.25);
    EXPECT_EQ(late->LocalScale(), Vec3(3, 3, 3));
    // The event at 0.5 seconds has just fired, on the copy's own flag and not on the original's.
    EXPECT_TRUE(copy->FindChild("Flag")->ActiveSelf());
    EXPECT_FALSE(object->FindChild("Flag")->ActiveSelf());
}

TEST_F(SceneTest, TheContentCheckNamesAnAnimatorsMisspeltTimeline) {
    // With the other content out of the way, the check runs on the template written below.
    UseOnlyWrittenContent();
    WriteContent("templates/Bad.json", R"({"components": {"Animator": {"states": {"Idle": {"scael": 1}}}}})");
    EXPECT_THAT(ContentCheck::Run(), testing::Contains(HasSubstr("states.Idle.scael")));
    TakeErrors();
}

}  // namespace
}  // namespace tarnex
