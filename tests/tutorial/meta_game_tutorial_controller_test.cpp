/*
 * Checks the guided tour of the main menu: which stage it resumes at, how it passes through its
 * ten stages and when a listener makes the hand point. Enter stands for a visit to the menu: it
 * destroys the last tutorial and spawns another, which picks up from stored progress. A recording
 * transport stands in for PlayFab's and keeps the payload of each call, so a test can read what
 * would have been sent.
 */
#include "tutorial/menu/meta_game_tutorial_controller.h"

#include "startup/login/player_login.h"
#include "support/player_test.h"
#include "tutorial/menu/meta_game_hand.h"
#include "tutorial/menu/meta_game_tutorial_components.h"

namespace tarnex {
namespace {

class RecordingTransport : public PlayFabTransport {
public:
    // Only notes the payload and never answers, so no result of a call comes back to the code
    // under test.
    void MakeApiCall(std::shared_ptr<CallRequestContainer> call) override { payloads.push_back(call->Payload); }
    std::vector<std::string> payloads;
};

class MenuTutorialTest : public PlayerTest {
protected:
    MenuTutorialTest() {
        // Set before the login or the tutorial exists, so that neither can make a call through
        // another transport.
        PlayFabHttp::SetTransport(transport);
        Spawn(R"({"components": {"PlayerLogin": {"enabled": false}}})");
    }

    /// A visit to the menu. Any option that is on will do as the switch.
    void Enter() {
        if (tutorial) DestroyNow(&tutorial->GetObject());
        tutorial = Spawn(R"({"extends": "Menu/Tutorial",
                             "components": {"MetaGameTutorialController": {"forceTutorials": "AnalyticsEnabled"}}})")
                       ->GetComponent<MetaGameTutorialController>();
    }
    // Writes the progress without telling a running controller, so it takes effect at the next
    // Enter.
    static void Store(int stage) { Preferences::SetInt("metagame-tutorial-progress-ADA", stage); }

    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    Ref<MetaGameTutorialController> tutorial;
};

TEST_F(MenuTutorialTest, ResumesAtAStageThatStartsFromTheBareMenu) {
    // The stages resumed at are 0, 3, 5 and 9. One in between goes back, as 7 does to 5, or on, as
    // 2 does to 3. Values outside 0 to 9 log an error and resume at 9.
    for (const auto [stored, resumed] : {std::pair(1, 0), {2, 3}, {4, 5}, {7, 5}, {8, 9}, {10, 9}, {-1, 9}}) {
        Store(stored);
        Enter();
        EXPECT_EQ(tutorial->GetTutorialIndex(tutorial->CurrentTutorialId), resumed) << stored;
        EXPECT_EQ(TakeErrors().size(), stored < 0 || stored > 9) << stored;
    }
}

TEST_F(MenuTutorialTest, FinishesOnceAfterTenStages) {
    Enter();
    for (int stage = 0; stage < 10; ++stage) {
        EXPECT_FALSE(tutorial->CompletedTutorials);
        // Both flags stay on once reached, the first from stage 2 and the second from stage 6.
        EXPECT_EQ(tutorial->StartedCrateThisSession, stage >= 2);
        EXPECT_EQ(tutorial->PassedMinimumForCardUpgradeFunctionality, stage >= 6);
        tutorial->AdvanceTutorial();
    }
    EXPECT_TRUE(tutorial->CompletedTutorials);
    // A single matcher also demands a single payload, so none of the earlier stages may have sent
    // one.
    EXPECT_THAT(transport->payloads, testing::ElementsAre(testing::HasSubstr(R"("MetaGameCompleted":"done")")));

    // Completion outlasts the visit: the new controller comes up finished, with no stage to
    // resume.
    Enter();
    EXPECT_TRUE(tutorial->CompletedTutorials);
    EXPECT_FALSE(tutorial->CurrentTutorialId);
}

TEST_F(MenuTutorialTest, AListenerPointsOnlyDuringItsStageAndALateOneNotAfterItsStageHasGone) {
    Spawn(R"({"components": {"Camera": {}}})");
    Enter();
    const auto hand = Singletons::MainInstance().Get<MetaGameHand>();
    const auto listen = [](const char* stage, float delay) {
        const std::string json = std::string(R"({"components": {"UiRect": {}, "MetaGameTutorialStateListener": {
            "tutorialId": ")") + stage +
                                 R"(", "induceDelayBeforeShowing": )" + (delay > 0 ? "true" : "false") +
                                 R"(, "delayBeforeShowing": )" + std::to_string(delay) + "}}}";
        return Spawn(json)->GetComponent<MetaGameTutorialStateListener>();
    };
    // The tour begins at stage 0, while these listeners belong to stages 1 and 2, so neither may
    // point yet.
    const auto opening = listen("ClickToStartOpeningChest", 0);
    const auto waiting = listen("WaitingForCrate", 1);
    RunFor(0.5);
    EXPECT_FALSE(hand->WasVisible());

    opening->AdvanceTutorial();
    waiting->AdvanceTutorial();
    EXPECT_EQ(tutorial->GetTutorialIndex(tutorial->CurrentTutorialId), 0) << "a press outside its stage does nothing";

    tutorial->AdvanceTutorial();
    RunFor(0.5);
    EXPECT_TRUE(hand->IsPointing());
    opening->AdvanceTutorial();
    EXPECT_EQ(tutorial->GetTutorialIndex(tutorial->CurrentTutorialId), 2);
    tutorial->AdvanceTutorial();  // before the waiting one's delay is up
    // 1.5 s outlasts the listener's delay of 1 s, so the delayed show has come due by the check
    // and must have come to nothing.
    RunFor(1.5);
    EXPECT_FALSE(hand->WasVisible()) << "a delayed show whose stage has gone";

    tutorial->RewindTutorial();
    RunFor(1.5);
    EXPECT_TRUE(hand->IsPointing()) << "back at its stage, the late one points";
}

// A tab slides in as the menu's do, covering a share of its remaining way each frame and snapping into place at the
// end, so its last steps are small ones short of where it stops.
TEST_F(MenuTutorialTest, AListenerOnASlidingTabPointsWhereTheTabComesToRest) {
    Spawn(R"({"components": {"Camera": {}}})");
    Store(9);
    Enter();
    const auto tab = Spawn(R"({"components": {"UiRect": {}}, "children": {"Hint": {"components": {
        "UiRect": {"size": 0, "position": [2, 0]}, "MetaGameTutorialStateListener": {
            "tutorialId": "ClickBattleButton", "induceDelayBeforeShowing": true, "delayBeforeShowing": 0.4}}}}})");
    const Ref<Object> pointer = tutorial->GetObject().FindChild("Hand/Pointer");
    const Ref<Object> hint = tab->FindChild("Hint");
    const auto hand = Singletons::MainInstance().Get<MetaGameHand>();
    constexpr float kShareEachFrame = 0.2f;
    constexpr float kSnap = 0.01f;
    float x = 20;
    for (int frame = 0; frame < 120 && !hand->IsPointing(); ++frame) {
        // From 20 the offset shrinks by a fifth a frame, to about 0.008 after 35 frames, and the
        // next frame snaps it to 0. The loop ends as soon as the hand points, and the pointer is
        // compared with the hint at that moment.
        x = std::abs(x) > kSnap ? x * (1 - kShareEachFrame) : 0;
        tab->SetPosition({x, 0, 0});
        RunFrames();
    }
    ASSERT_TRUE(hand->IsPointing());
    EXPECT_NEAR(pointer->Position().x, hint->Position().x, 1e-4f);
    EXPECT_NEAR(pointer->Position().y, hint->Position().y, 1e-4f);
}

}  // namespace
}  // namespace tarnex
