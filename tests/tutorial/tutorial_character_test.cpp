/*
 * Checks the guide that talks the player through a tutorial: a drone with a speech bubble, both
 * driven by one manager. Calls on the manager start animations or wait their turn behind the line
 * being read, so the tests let time pass and then read scales, anchors and text from the spawned
 * objects. They cover mirrored views, the reading time of a line, and giving way to the match end,
 * overtime and a banner. Running times matter throughout, since many checks sit just before or
 * after a change is due.
 */
#include "tutorial/scene/tutorial_character.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/camera_flip.h"
#include "battle/presentation/message_pop_up.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "localization/localization_ids.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class TutorialCharacterTest : public SceneTest {
protected:
    // The localization object is spawned before the guide, and a frame run follows, so each test
    // begins with a guide that has already been updated.
    TutorialCharacterTest() {
        Spawn(R"({"extends": "Ui/Localization"})");
        guide = Spawn(R"({"extends": "Battle/Guide"})", "Guide");
        manager = guide->GetComponent<TutorialCharacterManager>();
        RunFrames();
    }
    // The flip setting is static and outlives the fixture, so it is reset here or a mirrored view
    // would carry over into the next test.
    ~TutorialCharacterTest() override { CameraFlipSetting::Flip = false; }

    // The result of the lookup is dereferenced at once, so the path must exist under the guide.
    [[nodiscard]] Ref<UiRect> Rect(const std::string& path) const { return UiRect::Of(*guide->FindChild(path)); }
    // A scale of 1 is a bubble fully open, 0 one fully hidden, and values between are seen during
    // the animation.
    [[nodiscard]] float BubbleScale() const { return guide->FindChild("Bubble")->LocalScale().x; }
    [[nodiscard]] float DroneScale() const { return guide->FindChild("Character/Image")->LocalScale().x; }

    Ref<Object> guide;
    Ref<TutorialCharacterManager> manager;
};

TEST_F(TutorialCharacterTest, AMirroredViewSwapsLeftAndRightForTheGuideAndItsBubble) {
    // Both rows make the same calls, for top left, facing right and a bubble to the right.
    // Mirrored, the corner's x goes from 0 to 1, the facing from 1 to -1, the bubble's pivot from
    // 0 to 1 and the tail from 90 to 270 degrees; the heights stay as they were.
    const struct {
        bool mirrored;
        Vec2 corner;
        float facing;
        Vec2 bubbleAnchor;
        float tail;
    } views[] = {{false, {0, 1}, 1, {0, 0.5f}, 90}, {true, {1, 1}, -1, {1, 0.5f}, 270}};
    for (const auto& view : views) {
        CameraFlipSetting::Flip = view.mirrored;
        manager->SetToConfiguredLocation(TutorialCharacterPosition::TL);
        manager->SetFacing(ScreenSide::Right);
        manager->SetTextOrientation(TooltipAlignment::RIGHT);
        RunFor(0.5);
        EXPECT_EQ(Rect("Character")->AnchorMin(), view.corner) << view.mirrored;
        EXPECT_EQ(Rect("Character")->Pivot(), view.corner) << view.mirrored;
        EXPECT_EQ(guide->FindChild("Character/Image/Art")->LocalScale().x, view.facing) << view.mirrored;
        EXPECT_EQ(Rect("Bubble/Body")->Pivot(), view.bubbleAnchor) << view.mirrored;
        EXPECT_NEAR(guide->FindChild("Bubble/Tail")->LocalEulerAngles().z, view.tail, 0.01f) << view.mirrored;
        EXPECT_FLOAT_EQ(BubbleScale(), 1) << view.mirrored;
    }
}

TEST_F(TutorialCharacterTest, AShownBubbleMovesAtOnceAndHidesOnceAndTheMatchEndHidesEverything) {
    manager->ShowDrone();
    // No content id is passed here, and the hides below take effect at once, without the wait that
    // a line of text gets.
    manager->ShowText({100, 100, 0}, nullptr, TooltipAlignment::TOP);
    RunFor(0.5);
    ASSERT_TRUE(manager->BubbleShown());
    ASSERT_TRUE(manager->DroneShown());

    manager->ShowText({300, 100, 0}, nullptr, TooltipAlignment::TOP);
    RunFrames();
    EXPECT_EQ(guide->FindChild("Bubble")->Position().XY(), Vec2(300, 100)) << "no hide before a move";
    EXPECT_GT(BubbleScale(), 0.9f);

    // The shrink is sampled 0.1 s after the first hide and again 0.1 s after the second. Had the
    // second hide begun again from full size, the two scales would be about equal, so the later
    // one must be strictly smaller.
    manager->HideText();
    RunFor(0.1);
    const float halfway = BubbleScale();
    manager->HideText();
    RunFor(0.1);
    EXPECT_LT(BubbleScale(), halfway) << "a second hide doesn't start over";
    RunFor(0.2);
    EXPECT_FLOAT_EQ(BubbleScale(), 0);

    // The match appears after the guide, so the manager must also react to one that wasn't there
    // when it was spawned. HideText left the drone alone, so its scale of 0 at the end comes from
    // the match end.
    const auto match = Spawn(R"({"components": {"GameLifeCycle": {}}})")->GetComponent<GameLifeCycle>();
    manager->ShowText({100, 100, 0}, nullptr, TooltipAlignment::TOP);
    RunFrames(3);
    match->OnMatchEnd.Fire(TeamID::TeamOne);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(BubbleScale(), 0);
    EXPECT_FLOAT_EQ(DroneScale(), 0);
}

// A player who does at once what the guide asks still reads it: a new line, or the bubble's hide, waits until the line
// has been up for a slow reader's time, and then comes in turn, the drone moving with the next line.
TEST_F(TutorialCharacterTest, ALineStaysUpForItsReadingTimeBeforeTheNextLineOrAHideTakesItsPlace) {
    // Looks the text up afresh on each call, so the same lambda reads the line before and after a
    // change.
    const auto text = [&] { return guide->FindChild("Bubble/Body/Text")->GetComponent<UiText>()->Text(); };
    const Ref<ContentId> blocked = Assets::Load<ContentId>("Tut_Frost_Blocked");  // "Nice block!"
    const Ref<ContentId> finish = Assets::Load<ContentId>("Tut_Frost_Finish");    // five words
    manager->ShowDrone();
    manager->UpdateTextContentId(blocked);
    manager->SetTextOrientation(TooltipAlignment::TOP);
    RunFor(0.5);
    ASSERT_EQ(text(), "Nice block!");
    // All of these calls come 0.5 s into the first line and queue behind it. The second line, the
    // move and the new side are due at 4 s, and the two hides at 8 s, once the second line has had
    // its own 4 s.
    manager->UpdateTextContentId(finish);
    // InTurn puts the move into the same queue as the text. Called directly, it would send the
    // drone to the corner while the first line is still up.
    manager->InTurn([&] { manager->SetToConfiguredLocation(TutorialCharacterPosition::TR); });
    manager->SetTextOrientation(TooltipAlignment::LEFT);
    manager->HideText();
    manager->HideDrone();
    RunFor(3);
    EXPECT_EQ(text(), "Nice block!") << "up for 3.5 s of the 4 that any line gets";
    EXPECT_TRUE(manager->BubbleShown());
    EXPECT_NE(Rect("Character")->AnchorMin(), Vec2(1, 1)) << "the drone stays with its line";
    RunFor(1);
    EXPECT_EQ(text(), "You're ready. Sink their flagship!");
    EXPECT_EQ(Rect("Character")->AnchorMin(), Vec2(1, 1));
    RunFor(3);
    EXPECT_TRUE(manager->BubbleShown()) << "the next line gets its 4 s too before the hide";
    EXPECT_TRUE(manager->DroneShown());
    // This reaches 9 s in all, a second past the point where the hides are due.
    RunFor(1.5);
    EXPECT_FALSE(manager->BubbleShown());
    EXPECT_FALSE(manager->DroneShown());
}

// The guide speaks from beside the clock, so it steps aside for the overtime banner.
TEST_F(TutorialCharacterTest, OvertimeHidesTheGuideAndALaterLineBringsItsBubbleBack) {
    const auto match = Spawn(R"({"components": {"GameLifeCycle": {}}})")->GetComponent<GameLifeCycle>();
    manager->ShowDrone();
    manager->ShowText({100, 100, 0}, nullptr, TooltipAlignment::TOP);
    RunFor(0.5);
    ASSERT_TRUE(manager->BubbleShown());
    match->OnMatchOvertime.Fire();
    RunFor(0.5);
    EXPECT_FALSE(manager->BubbleShown());
    EXPECT_FALSE(manager->DroneShown());
    // Overtime hides the guide but doesn't silence it: the next ShowText opens the bubble again.
    manager->ShowText({100, 100, 0}, nullptr, TooltipAlignment::TOP);
    RunFor(0.5);
    EXPECT_TRUE(manager->BubbleShown());
}

// The banner across the field stands beside the clock, where the guide speaks from: the half minute's warning lay
// half under the bubble.
TEST_F(TutorialCharacterTest, TheGuideFadesOutOfTheBannersWayAndBackWithItsLineAsItWas) {
    const Ref<MessagePopUp> banner = Spawn(R"({"extends": "Hud/Messages"})")->GetComponent<MessagePopUp>();
    // The fade works on the alpha of the whole guide and not on the scales, so bubble and drone
    // still count as shown while they can't be seen.
    const Ref<CanvasGroup> group = guide->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    manager->ShowDrone();
    manager->ShowText({100, 100, 0}, Assets::Load<ContentId>("Tut_Frost_Finish"), TooltipAlignment::TOP);
    RunFor(0.5);
    ASSERT_FLOAT_EQ(group->Alpha(), 1);
    // The banner comes at 0.5 s and keeps the guide out of view for about 3 s. At 4.5 s the first
    // line has been seen for 0.5 s before and 1 s after, which makes 1.5 s. Three seconds later it
    // has had 4.5 s, past the 4 it needs, so the queued line has taken its place.
    banner->ShowMessage(Assets::Load<ContentId>("Match_ThirtySeconds"), 3, {}, 200, false);
    manager->UpdateTextContentId(Assets::Load<ContentId>("Tut_Frost_Blocked"));
    RunFor(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 0) << "out of the banner's way";
    EXPECT_TRUE(manager->BubbleShown() && manager->DroneShown()) << "its line kept";
    RunFor(3.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 1) << "back once the banner hides";
    const auto text = [&] { return guide->FindChild("Bubble/Body/Text")->GetComponent<UiText>()->Text(); };
    EXPECT_EQ(text(), "You're ready. Sink their flagship!") << "4.5 s after it came, but only 1.5 s of them in view";
    RunFor(3);
    EXPECT_EQ(text(), "Nice block!") << "the next line once the first has been up its 4 s in view";
}

}  // namespace
}  // namespace tarnex
