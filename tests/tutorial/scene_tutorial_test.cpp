/*
 * Checks how tutorials run through their states in a scene, using real components spawned from
 * JSON. A request names a tutorial, and the manager answers on a later frame by starting it,
 * moving it one state on, or ending it. The tests therefore ask first, run frames, and only then
 * look at the result. The fixture writes the manager's events into one list of strings, so a
 * single comparison covers both which events came and their order. Other tests cover requests that
 * are dropped or fail, and the analytics sent along the way.
 */
#include "engine/net/net_server.h"
#include "platform/analytics.h"
#include "support/scene_test.h"
#include "tutorial/scene/tutorial_analytics.h"
#include "tutorial/scene/tutorial_manager.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

class SceneTutorialTest : public SceneTest {
protected:
    SceneTutorialTest() {
        WriteContent("assets/TestTutorials.json", R"({"type": "TutorialId", "assets": {"Alpha": {}, "Beta": {}}})");
        manager = Spawn(R"({"components": {"TutorialManager": {}}})")->GetComponent<TutorialManager>();
        manager->OnStarted.Add(&ear, [this](const Ref<TutorialId>& id) { heard.push_back("start " + id->Name()); });
        // The id is null when the manager reports that no tutorial is left, hence the "none". The
        // other two handlers use their id unchecked, as a start or an end belongs to a tutorial.
        manager->OnStateChanged.Add(&ear, [this](const Ref<TutorialId>& id, int state) {
            heard.push_back((id ? id->Name() : "none") + " " + std::to_string(state));
        });
        manager->OnFinished.Add(&ear, [this](const Ref<TutorialId>& id) { heard.push_back("end " + id->Name()); });
    }

    /// Three states with an advancer each, and between them a child that is no state.
    static Ref<TutorialComponent> MakeTutorial(const std::string& id) {
        // The advancer starts disabled, so one found enabled later was switched on by the run and
        // not by this setup.
        constexpr std::string_view kState =
            R"({"components": {"TutorialStateComponent": {}, "TutorialAdvancer": {"enabled": false}}})";
        // The id is spliced between two raw string pieces, so it must need no JSON escaping. The
        // finish event disables the child "Flag", which gives each tutorial a visible mark of its
        // own ending.
        const std::string json = R"({"components": {"TutorialComponent": {"tutorial": ")" + id +
                                 R"(", "onTutorialFinished": "Flag->Disable"}},
            "children": {"First": )" +
                                 std::string(kState) + R"(, "Flag": {"components": {"ToggleActive": {}}}, "Second": )" +
                                 std::string(kState) + R"(, "Third": )" + std::string(kState) + "}}";
        return Spawn(json, id)->GetComponent<TutorialComponent>();
    }
    // One entry for each state in index order: {false, true, false} means that only the second
    // state's advancer is enabled.
    static std::vector<bool> Live(const Ref<TutorialComponent>& tutorial) {
        std::vector<bool> live;
        for (const auto& state : tutorial->States()) {
            live.push_back(state->GetComponent<TutorialAdvancer>()->Enabled());
        }
        return live;
    }
    static Ref<TutorialAdvancer> AdvancerOf(const Ref<TutorialComponent>& tutorial, int state) {
        return tutorial->States().at(state)->GetComponent<TutorialAdvancer>();
    }

    Ref<TutorialManager> manager;
    Referable ear;
    std::vector<std::string> heard;
};

TEST_F(SceneTutorialTest, RunsThroughItsStatesAFrameAfterEachRequestWithOnlyTheCurrentOneLive) {
    const Ref<TutorialComponent> alpha = MakeTutorial("Alpha");
    const Ref<TutorialComponent> beta = MakeTutorial("Beta");
    RunFrames();
    ASSERT_EQ(alpha->States().size(), 3U);
    EXPECT_EQ(alpha->States()[2]->State(), 2) << "the child without a state takes no index";

    using Lives = std::vector<bool>;
    // An advancer of -1 stands for the start, when no state is current yet and the request goes
    // straight to a state component. After that, the advancer of the current state asks: advancer
    // 0 moves the run from state 0 to 1, and advancer 1 from 1 to 2.
    const struct {
        int advancer;
        Lives alpha;
        int state;
    } steps[] = {{-1, {true, false, false}, 0}, {0, {false, true, false}, 1}, {1, {false, false, true}, 2}};
    for (const auto& step : steps) {
        if (step.advancer < 0) {
            alpha->States()[0]->Advance();
        } else {
            AdvancerOf(alpha, step.advancer)->AdvanceTutorial();
        }
        // The request is still pending here, so the old state is expected: 0 before the start,
        // then the asking advancer's own index. At the start the state is 0 both before and after,
        // so there it is the tutorial check below that shows the change.
        EXPECT_EQ(manager->CurrentState(), step.advancer < 0 ? 0 : step.advancer) << "not before the next frame";
        RunFrames();
        EXPECT_EQ(Live(alpha), step.alpha);
        EXPECT_EQ(Live(beta), (Lives{false, false, false}));
        EXPECT_EQ(manager->CurrentState(), step.state);
        EXPECT_EQ(manager->CurrentTutorial(), alpha);
    }

    // State 2 is current, so neither the advancer of state 0 nor a request from beta may move the
    // run. The full event list below would also show a stray start or step.
    AdvancerOf(alpha, 0)->AdvanceTutorial();  // not current: nothing
    beta->States()[0]->Advance();             // another tutorial: dropped
    RunFrames();
    EXPECT_EQ(manager->CurrentState(), 2);

    // The flag has to be active before the end, or finding it inactive afterwards would prove
    // nothing.
    ASSERT_TRUE(alpha->GetObject().FindChild("Flag")->ActiveSelf());
    AdvancerOf(alpha, 2)->AdvanceTutorial();
    RunFrames();
    // Ending sends two events: the end with alpha's id, then a state change with a null id and
    // state 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"start Alpha", "Alpha 0", "Alpha 1", "Alpha 2", "end Alpha", "none 0"}));
    EXPECT_EQ(Live(alpha), (Lives{false, false, false}));
    EXPECT_FALSE(manager->CurrentTutorial());
    EXPECT_FALSE(alpha->GetObject().FindChild("Flag")->ActiveSelf()) << "its own finish event ran";
    EXPECT_TRUE(beta->GetObject().FindChild("Flag")->ActiveSelf());
}

TEST_F(SceneTutorialTest, TwoRequestsInOneFrameMoveTwoStatesAndAStateAdvancesWhetherOrNotItIsCurrent) {
    const Ref<TutorialComponent> alpha = MakeTutorial("Alpha");
    // The request carries the tutorial and not the index of the state that made it. Asked twice
    // through the third state, alpha starts at state 0 and then moves to 1 instead of jumping to
    // 2.
    alpha->States()[2]->Advance();
    alpha->States()[2]->Advance();
    RunFrames();
    EXPECT_EQ(manager->CurrentState(), 1);
    EXPECT_EQ(Live(alpha), (std::vector<bool>{false, true, false}));
}

TEST_F(SceneTutorialTest, ARequestWithoutATutorialFailsAndTheServerIgnoresEveryRequest) {
    // The component has no "tutorial" value, so its request reaches the manager with a null id.
    // That gives one logged error and starts nothing.
    const Ref<TutorialComponent> nameless =
        Spawn(R"({"components": {"TutorialComponent": {}}, "children": {"Only": {"components": {
                    "TutorialStateComponent": {}}}}})")
            ->GetComponent<TutorialComponent>();
    nameless->States()[0]->Advance();
    RunFrames();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Passed null tutorial to AdvanceTutorial().")));
    EXPECT_FALSE(manager->CurrentTutorial());

    const Ref<TutorialComponent> alpha = MakeTutorial("Alpha");
    // From here on the process acts as a server, so a valid request from alpha must do nothing.
    // The empty event list at the end covers both halves of the test.
    NetServer::StartOffline();
    alpha->States()[0]->Advance();
    RunFrames(2);
    EXPECT_FALSE(manager->CurrentTutorial());
    EXPECT_TRUE(heard.empty());
}

TEST_F(SceneTutorialTest, AnalyticsHearItsStartEachStateAndItsEndButNotTheNotificationAfter) {
    // The listener is added before the first request so that it hears the start.
    const auto funnel = manager->GetObject().AddComponent<TutorialFunnelAnalytics>();
    const Ref<TutorialComponent> alpha = MakeTutorial("Alpha");
    const auto custom = [] {
        std::vector<std::string> sent;
        for (const AnalyticsEvent& event : Analytics::Events()) {
            if (event.kind == AnalyticsEvent::Kind::Custom && event.name == "Tutorial Progress") {
                sent.push_back(event.details.Dump());
            }
        }
        return sent;
    };
    Analytics::Clear();
    // Four requests give five events: the first brings both "Start" and state 0, the next two
    // bring states 1 and 2, and the last brings "End". The null state change that follows the end
    // adds nothing.
    for (int request = 0; request < 4; ++request) {
        manager->AdvanceTutorial(alpha);
        RunFrames();
    }
    EXPECT_EQ(custom(), (std::vector<std::string>{R"({"Alpha":"Start"})", R"({"Alpha":0})", R"({"Alpha":1})",
                                                  R"({"Alpha":2})", R"({"Alpha":"End"})"}));

    // The first listener is destroyed so that only one added with the development flag set
    // remains. Alpha has ended, so the next request starts it again, which gave "Start" and 0
    // before.
    DestroyNow(funnel);
    Engine::Flags().development = true;
    manager->GetObject().AddComponent<TutorialFunnelAnalytics>();
    Analytics::Clear();
    manager->AdvanceTutorial(alpha);
    RunFrames();
    EXPECT_TRUE(custom().empty()) << "a development build sends none";
}

}  // namespace
}  // namespace tarnex
