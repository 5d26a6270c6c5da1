/*
 * Checks what makes the game leave its scene: loading gates that have all opened, a long pause, or
 * a player who has gone idle. Each test spawns the components under test, moves time by frames or
 * by the manual clock, and asks Left whether a change of scene has begun.
 */
#include "base/clock.h"
#include "localization/localized_text_setter.h"
#include "startup/game_restart_manager.h"
#include "startup/loading/loading_blocker.h"
#include "support/ui_test.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

class TestGate : public LoadingBlocker {
public:
    void Open() { OnReady.Fire(); }
};
TARNEX_REGISTER(TestGate);

class LifeCycleTest : public UiTest {
protected:
    LifeCycleTest() : UiTest(false) {
        WriteContent("scenes/Next.json", R"({"children": {}})");
        StartOverlay();
    }

    static Ref<GameRestartManager> SpawnWatchers() {
        const Ref<Object> managers = Spawn(R"({"components": {
            "GameRestartManager": {"enableSessionWatching": true, "restartScene": "Next"},
            "ApplicationLifeCycle": {}, "IdleGameWatcher": {"promptTitle": "Dialog_IdleGameDetected_Title",
                "promptBody": "Dialog_IdleGameDetected_Message", "promptButtonMessage": "Ok"}}})");
        RunFrames();
        return managers->GetComponent<GameRestartManager>();
    }
    // A load that is still pending counts too, so tests needn't wait for the new scene to arrive.
    static bool Left() { return Scenes::CurrentName() == "Next" || Scenes::IsLoadPending(); }

    ManualClock clock;
};

TEST_F(LifeCycleTest, TheNextSceneWaitsForEveryGateWhicheverCameFirst) {
    const auto spawnGate = [] { return Object::Create("Gate")->AddComponent<TestGate>(); };
    // This gate opens before the loader exists, and must still count as open later.
    spawnGate()->Open();
    const Ref<TestGate> before = spawnGate();
    Spawn(R"({"components": {"Loading::LoadScene": {"nextScene": "Next"}}})");
    const Ref<TestGate> after = spawnGate();

    after->Open();
    // Eleven seconds pass with one gate closed, so waiting alone doesn't release the scene.
    RunFor(11);
    EXPECT_FALSE(Left());
    before->Open();
    RunFrames();
    EXPECT_TRUE(Left());
}

TEST_F(LifeCycleTest, OnlyALongPauseRestarts) {
    SpawnWatchers();
    for (const int seconds : {599, 601}) {
        Engine::SetPaused(true);
        // Four frames of a quarter second make one second, so 599 becomes 2396 frames.
        RunFrames(seconds * 4, 0.25);
        Engine::SetPaused(false);
        EXPECT_EQ(Left(), seconds > 600);
    }
}

TEST_F(LifeCycleTest, AnIdleGameAsksBeforeItRestarts) {
    const Ref<GameRestartManager> restarts = SpawnWatchers();
    const auto idleFor = [&](int seconds) {
        // The clock moves a second at a time with a frame after each, so the watcher sees the idle
        // time grow gradually.
        for (int second = 0; second < seconds; ++second) clock.Advance(1), RunFrames();
    };
    idleFor(299);
    // The tap starts the count afresh: 598 seconds pass in all, but never more than 299 without
    // input.
    Tap({5, 5});
    idleFor(299);
    EXPECT_FALSE(Service<PopupManager>()->IsPopupVisible());
    idleFor(60);
    ASSERT_TRUE(Service<PopupManager>()->IsPopupVisible());
    EXPECT_EQ(Scenes::FindFirst<InformationModalUI>()->TitleText()->Text()->Text(), "Still there?");
    EXPECT_FALSE(Left());

    TapOn(Object::Find("First"));
    RunFrames();
    EXPECT_TRUE(Left());
    EXPECT_EQ(restarts->LastRestartCause, RestartCause::IdleGame);
}

TEST_F(LifeCycleTest, AGameThatWasMinimisedAllThatTimeRestartsOnItsReturn) {
    SpawnWatchers();
    Engine::SetPaused(true);
    // Far less than the 599 seconds that a pause alone survives, so it is the idle time that
    // causes this restart.
    clock.Advance(301);
    RunFrames();
    EXPECT_FALSE(Left());
    Engine::SetPaused(false);
    RunFrames();
    EXPECT_TRUE(Left());
    // The restart comes at once on return, without asking first.
    EXPECT_FALSE(Service<PopupManager>()->IsPopupVisible());
}

}  // namespace
}  // namespace tarnex
