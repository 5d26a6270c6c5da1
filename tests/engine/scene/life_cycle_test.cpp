/*
 * Checks when the engine calls a component's hooks, when destruction takes hold, and when
 * sequences resume. Tracer writes the hooks it gets into a shared trace, sequences write there
 * too, and a test runs frames by hand, takes the trace and compares the order. Take empties the
 * trace, so a call whose result is dropped marks the start of the stretch under test. The idle
 * tests read how long the engine would sleep instead, and the last two tests cover the saving of
 * preferences and the firing of signals without the trace.
 */
#include "base/files.h"
#include "base/json.h"
#include "base/preferences.h"
#include "engine/scene/idle_sleep.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Shared by the tracers and the sequences of a test, which puts their entries in one order; the
// fixture clears it for the next test.
std::vector<std::string> trace;

/// Writes down each hook, and can be given something to do in one.
class Tracer : public Component {
public:
    static void Describe(Type<Tracer>& type) { type.Field<&Tracer::frames>("frames"); }

    std::map<std::string, std::function<void()>> during;

private:
    // The entry is written before the action runs, so it is there even if the action throws or
    // destroys the tracer.
    void Note(const std::string& hook) {
        trace.push_back(ObjectName() + "." + hook);
        if (during.contains(hook)) during[hook]();
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnSceneLoaded() override { Note("loaded"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }
    void OnFixedStep() override { frames ? Note("step") : void(); }
    void OnFrame() override { frames ? Note("frame") : void(); }
    void OnAfterAnimation() override { frames ? Note("animated") : void(); }
    void OnLateFrame() override { frames ? Note("late") : void(); }
    void OnEndOfFrame() override { frames ? Note("end") : void(); }

    bool frames = false;
};
TARNEX_REGISTER(Tracer);

class LifeCycle : public SceneTest {
protected:
    LifeCycle() { trace.clear(); }
    static std::vector<std::string> Take() { return std::exchange(trace, {}); }
    // The object has been created and enabled by the time this returns, so those entries are in
    // the trace until taken; start follows in the next frame.
    static Ref<Tracer> Traced(std::string name, bool frames = false) {
        const char* json =
            frames ? R"({"components": {"Tracer": {"frames": true}}})" : R"({"components": {"Tracer": {}}})";
        return Spawn(json, std::move(name))->GetComponent<Tracer>();
    }
};

TEST_F(LifeCycle, CreationIsImmediateAndStartWaitsForTheFirstEnabling) {
    const Ref<Object> root = Spawn(R"({"components": {"Tracer": {}}, "children": {
        "Off": {"components": {"Tracer": {"enabled": false}}},
        "Hidden": {"active": false, "components": {"Tracer": {}}}}})",
                                   "Root");
    // Off is created though disabled; Hidden, on an inactive object, is not even created until the
    // object is activated.
    EXPECT_THAT(Take(), ElementsAre("Root.create", "Root.enable", "Off.create"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Root.start"));

    root->FindChild("Hidden")->SetActive(true);
    root->FindChild("Off")->GetComponent<Tracer>()->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Hidden.create", "Hidden.enable", "Off.enable", "Hidden.start", "Off.start"));

    root->SetActive(false);
    Engine::SetPaused(true);
    EXPECT_THAT(Take(), ElementsAre("Root.disable", "Off.disable", "Hidden.disable"));
    EXPECT_TRUE(root->FindChild("Off")->ActiveSelf());
}

TEST_F(LifeCycle, QuittingIsTheLastPauseUnlessTheGameIsAlreadyInTheBackground) {
    for (const bool minimisedFirst : {false, true}) {
        Traced("Game");
        if (minimisedFirst) Engine::SetPaused(true);
        // Drops the creation entries and, in the second round, the early pause, leaving what Quit
        // and Run bring about.
        Take();
        Engine::Quit();
        Engine::Run();
        std::vector<std::string> hooks = Take();
        std::erase_if(hooks,
                      [](const std::string& hook) { return hook.ends_with("disable") || hook.ends_with("destroy"); });
        const std::vector<std::string> expected = minimisedFirst ? std::vector<std::string>{"Game.quit"}
                                                                 : std::vector<std::string>{"Game.pause", "Game.quit"};
        EXPECT_EQ(hooks, expected);
    }
}

TEST_F(LifeCycle, AFrameRunsItsHooksInOrderAndStepsFollowScaledTime) {
    Traced("A", true);
    Take();
    RunFrames(1, 0.05);
    EXPECT_THAT(Take(), ElementsAre("A.start", "A.step", "A.step", "A.frame", "A.animated", "A.late", "A.end"));
    Time::SetScale(0);
    RunFrames(1, 10);
    // Scale 0 stops the steps and Now, but frames run on. The 10 seconds are cut to kMaxFrameTime
    // in the real delta.
    EXPECT_THAT(Take(), ElementsAre("A.frame", "A.animated", "A.late", "A.end"));
    EXPECT_FLOAT_EQ(Time::RealDelta(), Time::kMaxFrameTime);
    EXPECT_FLOAT_EQ(Time::Now(), 0.05F);
}

TEST_F(LifeCycle, DestructionWaitsForTheEndOfTheFrameAndLeavesHandlesEmpty) {
    const Ref<Tracer> tracer = Traced("A");
    const Ref<Tracer> later = Traced("B");
    const Pin<Tracer> pin(tracer);
    // The key's hash and equality must not depend on the object being alive: the lookup at the end
    // still finds 7 with an empty handle.
    const std::unordered_map<Ref<Tracer>, int> keyed{{tracer, 7}};
    int calls = 0;
    const Callback<> callback(tracer, [&] { ++calls; });

    Destroy(tracer->GetObject());
    Destroy(later, 1);
    // Before the frame ends the callback still runs; afterwards the same call does nothing, hence
    // one call in total.
    callback();
    EXPECT_TRUE(tracer);
    RunFrames(2);
    callback();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tracer, nullptr);
    EXPECT_THROW((void)tracer->Enabled(), Failure);
    EXPECT_EQ(keyed.at(tracer), 7);
    EXPECT_EQ(pin->ObjectName(), "A");
    EXPECT_TRUE(later);
    RunFor(1);
    EXPECT_FALSE(later);
}

TEST_F(LifeCycle, AFailureEndsOnlyItsOwnCallback) {
    const Ref<Tracer> victim = Traced("Victim");
    const Ref<Tracer> follower = Traced("Follower", true);
    const Ref<Tracer> bystander = Traced("Bystander", true);
    DestroyNow(victim);
    // Using the destroyed victim throws inside the follower's frame hook. The error names the
    // follower, whose later hooks still run.
    follower->during["frame"] = [&] { victim->SetEnabled(false); };
    // Bystander removes itself while the late hooks are being run, so it must get no end.
    bystander->during["late"] = [&] { DestroyNow(bystander->GetObject()); };
    Take();
    RunFrames();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("destroyed. [in Tracer on Follower]")));
    EXPECT_THAT(trace, testing::IsSupersetOf({"Bystander.frame", "Bystander.destroy", "Follower.end"}));
    EXPECT_THAT(trace, testing::Not(testing::Contains("Bystander.end")));
}

TEST_F(LifeCycle, ASceneIsWhollyCreatedBeforeItStartsAndSparesWhatIsKept) {
    WriteContent("scenes/Next.json",
                 R"({"children": {"A": {"components": {"Tracer": {}}}, "B": {"components": {"Tracer": {}}}}})");
    const Ref<Tracer> kept = Traced("Kept");
    kept->GetObject().KeepAcrossScenes();
    // The request is made in a start hook and takes effect in the next frame, which is the one
    // traced below.
    Traced("Old")->during["start"] = [] { Scenes::Load("Next"); };
    RunFrames();
    Take();
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Old.disable", "Old.destroy", "A.create", "A.enable", "B.create", "B.enable",
                                    "Kept.loaded", "A.loaded", "B.loaded", "A.start", "B.start"));
    EXPECT_EQ(Scenes::FindAll<Tracer>().size(), 3U);
    EXPECT_THROW(Scenes::Load("../project"), Failure);
}

TEST_F(LifeCycle, PosesSurviveMirroringReparentingAndZeroScale) {
    const Ref<Object> mirror = Spawn(R"({"position": [10, 0], "rotation": [0, 180, 0], "scale": [2, 2, 0]})");
    const Ref<Object> child = Object::Create("Child");
    child->SetPosition({4, 6, 0});
    child->SetParent(mirror);
    // The parent is at x = 10, turned 180 degrees about y and scaled by 2, so local x is (4 - 10)
    // / -2 = 3 and local y is 6 / 2 = 3.
    EXPECT_LT(Distance(child->LocalPosition(), Vec3(3, 3, 0)), 1e-4F);
    EXPECT_LT(Distance(child->Position(), Vec3(4, 6, 0)), 1e-4F);
    EXPECT_LT(Distance(child->Right(), Vec3::Right()), 1e-4F);

    mirror->SetLocalScale({});
    // With a scale of 0 there is no local position that gives (1, 1, 1); the child ends up at the
    // parent's origin. A zero direction must likewise not put NaN in the rotation.
    child->SetPosition({1, 1, 1});
    child->SetRight({});
    EXPECT_EQ(child->Position(), Vec3(10, 0, 0));
    EXPECT_TRUE(std::isfinite(child->LocalRotation().w));
    EXPECT_THROW(mirror->SetParent(child), Failure);
}

class Sequences : public LifeCycle {
protected:
    static Sequence NoteAfter(TimedWait wait, std::string text) {
        co_await wait;
        trace.push_back(text);
    }
    static Sequence AtOnce() { co_return; }
    // The entry "ran on" shows that the body goes on to its next wait even when the action ended
    // the sequence; "resumed" appears if the sequence lived past that wait.
    static Sequence Run(std::function<void()> action) {
        co_await NextFrame();
        action();
        trace.emplace_back("ran on");
        co_await NextFrame();
        trace.emplace_back("resumed");
    }
    static Sequence Eager(SequenceHandle finished) {
        // Awaiting sequences that end at once must neither cost a frame nor pile up stack, which
        // 100000 of them could overflow.
        for (int i = 0; i < 100000; ++i) co_await AtOnce();
        co_await Until([] { return true; });
        co_await finished;
        trace.emplace_back("no frame");
        co_await NoteAfter(Seconds(0), "later frame");
    }
};

TEST_F(Sequences, WhatAlreadyHoldsCostsNoFrame) {
    const Ref<Tracer> host = Traced("Host");
    RunFrames();
    Take();
    // The inner sequence has finished before Eager gets its handle, so awaiting that handle costs
    // nothing either. Seconds(0) does cost a frame.
    const SequenceHandle handle = host->StartSequence(Eager(host->StartSequence(AtOnce())));
    EXPECT_THAT(Take(), ElementsAre("no frame"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("later frame"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Sequences, EachWaitEndsAtItsOwnMoment) {
    StartUnhosted(NoteAfter(Seconds(1), "scaled"));
    StartUnhosted(NoteAfter(RealSeconds(1), "real"));
    StartUnhosted(NoteAfter(EndOfFrame(), "end"));
    StartUnhosted(NoteAfter(NextFrame(), "frame"));
    StartUnhosted(NoteAfter(NextFixedStep(), "step"));
    // At half speed a frame of 0.25 moves scaled time by 0.125: after 7 frames the clocks have
    // moved 1.75 and 0.875, after 8 they have moved 2 and 1.
    Time::SetScale(0.5F);
    RunFrames(1, 0.25);
    EXPECT_THAT(Take(), ElementsAre("step", "frame", "end"));
    RunFrames(6, 0.25);
    EXPECT_THAT(Take(), ElementsAre("real"));
    RunFrames(1, 0.25);
    EXPECT_THAT(Take(), ElementsAre("scaled"));
}

TEST_F(Sequences, OneThatEndsItselfRunsOnToItsNextWait) {
    WriteContent("scenes/Empty.json", "{}");
    // Disabling the component leaves its sequences running, while deactivating the object ends
    // them. A kind is named by its coroutine function, here Run.
    const struct {
        const char* name;
        void (*action)(Tracer& host);
        bool resumes;
    } cases[] = {
        {"disable", [](Tracer& host) { host.SetEnabled(false); }, true},
        {"stop another kind", [](Tracer& host) { host.StopSequences("Other"); }, true},
        {"stop by kind", [](Tracer& host) { host.StopSequences("Run"); }, false},
        {"stop all", [](Tracer& host) { host.StopAllSequences(); }, false},
        {"deactivate", [](Tracer& host) { host.GetObject().SetActive(false); }, false},
        {"destroy component", [](Tracer& host) { DestroyNow(host); }, false},
        {"destroy object", [](Tracer& host) { DestroyNow(host.GetObject()); }, false},
        {"load a scene", [](Tracer&) { Scenes::Load("Empty"); }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const Ref<Tracer> host = Traced("Host");
        // The action refers to row and host, so both must stay in scope until the frames below
        // have run.
        host->StartSequence(Run([&] { row.action(*host); }));
        RunFrames(3);
        EXPECT_EQ(std::ranges::count(trace, "ran on"), 1);
        EXPECT_EQ(std::ranges::count(Take(), "resumed"), row.resumes ? 1 : 0);
    }
}

TEST_F(Sequences, AFailureEndsOnlyItsOwnSequence) {
    StartUnhosted(Run([] { Fail("broken"); }));
    StartUnhosted(NoteAfter(Seconds(0.1F), "other"));
    RunFor(0.2);
    EXPECT_THAT(TakeErrors(), ElementsAre("broken [in Run]"));
    EXPECT_THAT(Take(), ElementsAre("other"));
}

TEST_F(Sequences, AnIdleRunSleepsAfterAQuietFrameUntilTheFirstTimedWait) {
    constexpr double kHeartbeat = IdleSleep::kHeartbeatSeconds;
    // Captures nothing, so its coroutine does not depend on the lambda object after the call.
    const auto forever = []() -> Sequence { co_await Until([] { return false; }); };
    // Sleep lasts until the nearest timed wait, at most kHeartbeat. A condition gives no time, so
    // it is left to the heartbeat; 0.2 scaled seconds at half speed are 0.4 real ones, and at
    // speed 0 they do not come due.
    const struct {
        const char* name;
        std::function<void()> before;
        double seconds;
    } cases[] = {
        {"nothing waits", [] {}, kHeartbeat},
        {"a condition and a long wait", [&] { StartUnhosted(forever()), StartUnhosted(NoteAfter(Seconds(5), "")); },
         kHeartbeat},
        {"the real clock", [] { StartUnhosted(NoteAfter(RealSeconds(0.4F), "")); }, 0.4},
        {"the scaled clock", [] { Time::SetScale(0.5F), StartUnhosted(NoteAfter(Seconds(0.2F), "")); }, 0.4},
        {"a paused clock", [] { Time::SetScale(0), StartUnhosted(NoteAfter(Seconds(0.2F), "")); }, kHeartbeat},
        {"a destruction", [] { Destroy(Spawn("{}"), 0.3F); }, 0.3},
        {"the next frame", [] { StartUnhosted(NoteAfter(NextFrame(), "")); }, 0},
        {"a fixed step", [] { StartUnhosted(NoteAfter(NextFixedStep(), "")); }, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        IdleSleep::Allow(true);
        row.before();
        // A frame of no length leaves the waits whole, so the seconds in the table need no
        // allowance for time passed.
        RunFrames(1, 0);
        EXPECT_NEAR(IdleSleep::Seconds(), row.seconds, 1e-6);
    }
}

TEST_F(Sequences, AnIdleRunKeepsTheFrameRateWhileAnythingHappens) {
    WriteContent("scenes/Empty.json", "{}");
    const struct {
        const char* name;
        std::function<void(Object& other)> during;
    } cases[] = {
        {"a module's work", [](Object&) { IdleSleep::KeepAwake(); }},
        {"a scene to load", [](Object&) { Scenes::Load("Empty"); }},
        {"a creation", [](Object&) { Spawn("{}"); }},
        {"a destruction", [](Object& other) { DestroyNow(other); }},
        {"a sequence", [](Object&) { StartUnhosted(AtOnce()); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        const Ref<Tracer> host = Traced("Host", true);
        const Ref<Object> other = Spawn("{}", "Other");
        // The first frame still has the host's start in it; the second is quiet, and a frame hook
        // that does nothing of note does not prevent sleep.
        RunFrames(2, 0);
        IdleSleep::Allow(true);
        EXPECT_EQ(IdleSleep::Seconds(), IdleSleep::kHeartbeatSeconds);
        host->during["frame"] = [&] { row.during(*other); };
        RunFrames(1, 0);
        EXPECT_EQ(IdleSleep::Seconds(), 0);
        host->during.clear();
        IdleSleep::Allow(false);
        RunFrames(1, 0);
        EXPECT_EQ(IdleSleep::Seconds(), 0);
    }
}

using PreferenceSaving = SceneTest;

TEST_F(PreferenceSaving, AChangeReachesTheDiskWithinASecondAndNothingElseIsWritten) {
    const TempDir folder;
    const std::filesystem::path file = folder.Path() / "preferences.json";
    // A missing file, broken JSON or another type reads as 0, which differs from the values saved
    // below.
    const auto seenOnDisk = [&] {
        const std::optional<Json> values = Json::TryParse(ReadFile(file).value_or(""));
        return values && values->Get("seen").IsInt() ? values->Get("seen").AsInt() : 0;
    };
    Preferences::Open(file);
    Preferences::SetInt("seen", 1);
    EXPECT_TRUE(RunUntil([&] { return seenOnDisk() == 1; }, 1.1));
    // A change soon after a write waits for the rest of the second.
    Preferences::SetInt("seen", 2);
    // At 0.6 the second since the last write is not over; the next frame brings it to 1.2.
    RunFrames(1, 0.6);
    EXPECT_EQ(seenOnDisk(), 1);
    RunFrames(1, 0.6);
    EXPECT_EQ(seenOnDisk(), 2);

    // Nothing has changed since the last write, so a saver that wrote on a timer would bring the
    // file back.
    std::filesystem::remove(file);
    RunFrames(3, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    Preferences::Close();
}

TEST(Signals, FireFromASnapshotAndSurviveTheirOwnDestruction) {
    struct Counter : Referable {
        void Add(int amount) { total += amount; }
        int total = 0;
    } first, second;
    auto signal = std::make_unique<Signal<int>>();
    signal->Add(&first, &Counter::Add);
    signal->Add(&second, &Counter::Add);
    signal->Remove(&first, &Counter::Add);
    signal->Add(&first, [&] {
        signal->Add(&first, &Counter::Add);
        signal.reset();
    });
    signal->Add(&second, &Counter::Add);
    // The snapshot holds second, the lambda, second. The Add made inside the lambda is too late
    // for it, and destroying the signal there must not stop the last call, so second gets 2 + 2
    // and first nothing.
    signal->Fire(2);
    EXPECT_EQ(first.total, 0);
    EXPECT_EQ(second.total, 4);
}

}  // namespace
}  // namespace tarnex
