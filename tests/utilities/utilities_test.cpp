/*
 * Exercises shared helpers: activation wishes, scene element lookup, timers, coroutine waits, JSON
 * web requests, and functions for text, collections and maths. Tests that need objects or frames
 * use a fixture that clears the main singletons afterwards, while the plain functions are called
 * without one. Callbacks are passed together with an owning object, and several tests destroy
 * objects midway to check what the helpers still remember about them.
 */
#include "base/http_listener.h"
#include "support/scene_test.h"
#include "utilities/activator.h"
#include "utilities/collections.h"
#include "utilities/coroutine_utils.h"
#include "utilities/game_math.h"
#include "utilities/json_web_request.h"
#include "utilities/scene_components.h"
#include "utilities/scene_elements.h"
#include "utilities/text_utilities.h"
#include "utilities/timers.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class UtilitiesTest : public SceneTest {
protected:
    // Empties the shared singletons, so that what one test leaves in them doesn't reach the next.
    ~UtilitiesTest() override { Singletons::MainInstance().Clear(); }
};

TEST_F(UtilitiesTest, WishesCombineAndTheSubjectReturnsToItsFirstState) {
    const Ref<Object> a = Object::Create("A"), b = Object::Create("B"), subject = Object::Create("Subject");
    Activator::Request(a, subject, false);
    // The two wishes disagree, and by default the wish to disable wins whatever the order.
    Activator::Request(b, subject, true);
    EXPECT_FALSE(subject->ActiveSelf());
    Activator::EndRequest(a, subject);
    EXPECT_TRUE(subject->ActiveSelf());
    // A new wish from the same requestor replaces its earlier one, so a single EndRequest is
    // enough to restore the subject below.
    Activator::Request(b, subject, false);
    EXPECT_FALSE(subject->ActiveSelf());
    Activator::EndRequest(b, subject);
    EXPECT_TRUE(subject->ActiveSelf());

    // Reverses both rules: the wish to enable wins, and without wishes the object is off.
    const Ref<Object> eager =
        Spawn(R"({"components": {"ActivatableGameObject": {"control": "PreferEnabled", "defaultState": "Disabled"}}})");
    Activator::Request(a, eager, false);
    // One wish names the object and the other its component. Both must reach the same subject, as
    // the EndRequest calls through the object show.
    Activator::Request(b, eager->GetComponent<ActivatableGameObject>(), true);
    EXPECT_TRUE(eager->ActiveSelf());
    Activator::EndRequest(a, eager);
    Activator::EndRequest(b, eager);
    EXPECT_FALSE(eager->ActiveSelf());
}

// Reports an activation mode outside the known ones, so that Activator has something to refuse.
class UnknownMode final : public ZBBehaviour, public IActivatable {
public:
    void SetActive(bool active) override { on = active; }
    [[nodiscard]] ActivationControl Control() const override { return static_cast<ActivationControl>(3); }
    [[nodiscard]] bool IsActive() const override { return on; }
    [[nodiscard]] std::string ToString() const override { return ZBBehaviour::ToString(); }

    bool on = true;
};
TARNEX_REGISTER(UnknownMode);

TEST_F(UtilitiesTest, AWrapperNamesItsSubjectEvenWhenGoneAndAnUnknownModeIsRefused) {
    const Ref<Object> requestor = Object::Create("Requestor"), subject = Object::Create("Subject");
    const Ref<Object> helped =
        Spawn(R"({"components": {"ActivatorHelper": {}, "ActivatableGameObject": {}}})", "Helped");
    // The wrapper depends on the subject: a plain object gets the default one, a component gets
    // one named after its type, and an object with an ActivatableGameObject is handled through
    // that component.
    const Ref<IActivatable> objectWrapper = ActivationWrapper::Wrap(subject, requestor);
    EXPECT_EQ(objectWrapper->ToString(), "(Default Game Object Wrapper)-Subject");
    EXPECT_EQ(ActivationWrapper::Wrap(helped->GetComponent<ActivatorHelper>(), requestor)->ToString(),
              "(Behaviour Wrapper)-ActivatorHelper");
    EXPECT_EQ(ActivationWrapper::Wrap(helped, requestor)->ToString(), "(Activatable GameObject)-Helped");
    // The wrapper must still be able to name its subject after this, for messages, but acting on
    // it has to fail.
    DestroyNow(subject);
    EXPECT_EQ(objectWrapper->ToString(), "(Default Game Object Wrapper)-DESTROYED-Subject");
    EXPECT_THROW(objectWrapper->SetActive(false), Failure);

    // Wired with no subject, the helper's wishes are for its own object.
    helped->GetComponent<ActivatorHelper>()->RequestDeactivate(requestor);
    EXPECT_FALSE(helped->ActiveSelf());
    helped->GetComponent<ActivatorHelper>()->EndRequest(requestor);
    EXPECT_TRUE(helped->ActiveSelf());

    const auto unknown = Object::Create("Unknown")->AddComponent<UnknownMode>();
    EXPECT_THROW(Activator::Request(requestor, unknown, false), ActivationException);
}

TEST_F(UtilitiesTest, AWishOutlastsTheSweepOfDeadSubjects) {
    const Ref<Object> requestor = Object::Create("Requestor"), kept = Object::Create("Kept");
    // This wish also holds the subject's first state, active, which has to survive until the end
    // of the test.
    Activator::Request(requestor, kept, false);
    // Makes enough dead subjects for the records to be swept. A sweep that also dropped the live
    // record would leave EndRequest with nothing to restore.
    for (int i = 0; i < 300; ++i) {
        const Ref<Object> passing = Object::Create("Passing");
        Activator::Request(requestor, passing, false);
        DestroyNow(passing);
    }
    Activator::EndRequest(requestor, kept);
    EXPECT_TRUE(kept->ActiveSelf());
}

TEST_F(UtilitiesTest, ARefusedSceneElementLeavesTheFirstRegistered) {
    WriteContent("assets/TestBar.json", R"({"type": "SceneElementReference"})");
    const auto key = Assets::Load<SceneElementReference>("TestBar");
    const Ref<Object> waiter = Object::Create("Waiter");
    Ref<Object> announced;
    // Asked for before the element exists, so the callback has to wait for the registration.
    SceneElements::Depend(key, {waiter, [&](Ref<Object> element) { announced = element; }});

    constexpr const char* kElement = R"({"components": {"SceneElement": {"reference": "TestBar"}}})";
    const Ref<Object> first = Spawn(kElement);
    EXPECT_EQ(announced, first);
    // A second element with the same reference is refused. Destroying it must not remove the entry
    // that belongs to the first.
    DestroyNow(Spawn(kElement));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("has already been added!")));
    EXPECT_EQ(SceneElements::Get(key), first);
    DestroyNow(first);
    EXPECT_FALSE(SceneElements::Get(key));
}

TEST_F(UtilitiesTest, TimersFollowGameTimeAndTheShortestRunAtOnce) {
    const auto timers = Object::Create("Timers")->AddComponent<TimerUtility>();
    int calls = 0;
    timers->SetTimer(0.0001f, {timers, [&] { ++calls; }});
    // No frame has run, so so short a timer must have fired within SetTimer itself.
    EXPECT_EQ(calls, 1);
    timers->SetTimer(0.5f, {timers, [&] { ++calls; }});
    // With time scaled to 0, running for 1 brings the 0.5 timer no nearer. Once the scale is back
    // at 1, 0.6 is enough.
    Time::SetScale(0);
    RunFor(1);
    EXPECT_EQ(calls, 1);
    Time::SetScale(1);
    RunFor(0.6);
    EXPECT_EQ(calls, 2);
}

// Takes part in three waits and notes each one's end. The coroutine keeps just the pointers, so
// the event and the list must outlive it.
Sequence WaitTwice(OneTimeEvent<int>* event, std::vector<std::string>* steps) {
    co_await CoroutineUtils::WaitForFired(*event);
    steps->push_back("fired");
    // The condition stays false, so this wait can end just by running out after 1, which calls the
    // last argument.
    co_await CoroutineTimeout(1, [] { return false; }, [steps] { steps->push_back("gave up"); });
    // The event has fired by now, so this wait must pass at once and not expect a second firing.
    co_await WaitForOneTimeEvent(*event);
    steps->push_back("done");
}

TEST_F(UtilitiesTest, WaitsEndOnTheirEventOrTimeOut) {
    OneTimeEvent<int> event;
    std::vector<std::string> steps;
    // Stopped right away, this run must add no steps; otherwise the words below would appear
    // twice.
    StartUnhosted(WaitTwice(&event, &steps)).Stop();
    StartUnhosted(WaitTwice(&event, &steps));
    RunFrames(3);
    EXPECT_THAT(steps, ElementsAre());
    event.Fire(1);
    // 0.9 is short of the time-out of 1 and the further 0.3 passes it, so "gave up" and "done"
    // arrive together.
    RunFor(0.9);
    EXPECT_THAT(steps, ElementsAre("fired"));
    RunFor(0.3);
    EXPECT_THAT(steps, ElementsAre("fired", "gave up", "done"));
}

struct Ticket {
    std::string Secret;
    // Gives the visitor the field's JSON name together with a reference to it, which is how the
    // answer is read into the ticket.
    void Fields(auto&& field) { field("Secret", Secret); }
};

TEST_F(UtilitiesTest, AReadableAnswerReachesOnDoneWhateverItsStatusAndItsSecretIsNotLogged) {
    // The request itself says which status and body to send back, so each case below sets up its
    // own reply.
    const HttpListener server({}, [](const ServedRequest& request) {
        const Json wanted = Json::Parse(request.body);
        return ServedReply{wanted.GetInt("status"), wanted.GetString("body")};
    });
    std::string logged;
    // Collects the text of whatever the engine logs while the requests run, for the check on
    // secrets at the end.
    const EngineLogListener listener([&](LogKind, std::string_view text) { logged += text; });
    const auto host = Object::Create("Host")->AddComponent<PermaRoutine>();
    const auto outcomeOf = [&](int status, const char* body) {
        std::string outcome;
        JsonWebRequest::Send<Ticket>(
            host, UrlUtilities::MakeUrl("127.0.0.1", server.Port()), Json::Object({{"status", status}, {"body", body}}),
            {host, [&](const Ticket& ticket,
                       const HttpReply& reply) { outcome = ticket.Secret + " " + std::to_string(reply.status); }},
            {host, [&] { outcome = "error"; }});
        while (outcome.empty()) RunFrames();  // The request's own time-out bounds this.
        return outcome;
    };

    // What decides is whether the body can be read: a 503 with valid JSON still reaches the done
    // callback, while an empty or cut-off body reports an error even at 200.
    EXPECT_EQ(outcomeOf(200, R"({"Secret": "hunter2"})"), "hunter2 200");
    EXPECT_EQ(outcomeOf(503, R"({"Secret": "hunter3"})"), "hunter3 503");
    EXPECT_EQ(outcomeOf(503, ""), "error");
    EXPECT_EQ(outcomeOf(200, R"({"Secret": "hunter2)"), "error");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Unable to convert downloaded to Ticket"),
                                          HasSubstr("Unable to convert downloaded to Ticket")));
    // The cut-off body holds a secret too, so the conversion error must not quote what it failed
    // to read.
    EXPECT_THAT(logged, testing::Not(testing::AnyOf(HasSubstr("hunter2"), HasSubstr("hunter3"))));
}

TEST_F(UtilitiesTest, DestroyCallbacksShareOneComponentAndRunOnceInTheOrderAdded) {
    const Ref<Object> target = Object::Create("Target"), listener = Object::Create("Listener");
    std::vector<int> calls;
    OnDestroyEvent::QuickAdd(target, Callback<>(listener, [&] { calls.push_back(1); }));
    // Added to the component that the first call created, not to a new one.
    OnDestroyEvent::QuickAdd(target, Callback<>(listener, [&] { calls.push_back(2); }));
    EXPECT_EQ(target->GetComponents<OnDestroyEvent>().size(), 1u);
    EXPECT_TRUE(calls.empty());
    DestroyNow(target);
    EXPECT_THAT(calls, ElementsAre(1, 2));
}

TEST(TextUtilities, HashesSplitsAndShortens) {
    EXPECT_EQ(GetStableHashCode(""), 371857150);
    EXPECT_EQ(GetStableHashCode("abc"), 1099313834);
    // Hashing stops at the null character. The explicit length of 4 keeps it in the view, which
    // would otherwise end at "ab" by itself.
    EXPECT_EQ(GetStableHashCode(std::string_view("ab\0c", 4)), GetStableHashCode("ab"));
    // Commas inside quotes or after a backslash don't split, and the quotes are kept. The escapes
    // are resolved, and the closing comma yields an empty last field.
    EXPECT_THAT(SplitNonEscapedNonQuoted(R"(a,"b,c",d\n\,e,)", ','), ElementsAre("a", "\"b,c\"", "d\n,e", ""));

    EXPECT_EQ(BigNumberDisplay::Display(999, 4, 0, "", false), "999");
    // Digits are cut off, not rounded: 12945 gives 12K, not 13K. The next case adds two decimals,
    // a space before the unit and a plus sign, and the last has gone past the single-letter units.
    EXPECT_EQ(BigNumberDisplay::Display(12945, 4, 0, "", false), "12K");
    EXPECT_EQ(BigNumberDisplay::Display(1234567, 4, 2, " ", true), "+1.23 M");
    EXPECT_EQ(BigNumberDisplay::Display(1200000000000000, 4, 1, "", false), "1.2AA");

    // Starts just behind the opening brace. Reading stops at the closing one, and index is left on
    // it, at 5.
    int index = 1;
    EXPECT_EQ(GetUntilChar("{name} x", index, true, '}'), "name");
    EXPECT_EQ(index, 5);
    EXPECT_THROW(GetUntilChar("{name} x", index, true, ']'), Failure);
}

TEST(Collections, SearchesRemovesAndPicks) {
    const std::map<int, int> empty;
    // A missing key throws, and the message carries both the key and the caller's context.
    EXPECT_THAT([&] { (void)VGet(empty, 7, "loading"); }, testing::ThrowsMessage<Failure>("'7'. CONTEXT: loading"));

    std::vector<std::string> words{"a", "bb", "cc"};
    const auto length = [](const std::string& word) { return word.size(); };
    // "bb" and "cc" are equally long, and the first of them wins.
    EXPECT_EQ(FindHighest(words, length), "bb");
    EXPECT_EQ(Min(words, length), "a");
    EXPECT_EQ(ZBFirst(words, length, 2U), "bb");
    UnorderedRemove(words, "a");
    // The last word fills the gap left by "a", so the order changes.
    EXPECT_THAT(words, ElementsAre("cc", "bb"));

    const std::vector<int> weights{0, 3, 0};
    // Just the middle entry has weight, so the outcome is 1 whatever number is drawn.
    EXPECT_EQ(WeightedSelectionIndex(weights, 3, [](int weight) { return weight; }), 1);
    EXPECT_THROW((void)WeightedList<int>().Select(), Failure);
}

TEST(GameMath, RoundsToMultiplesOnBothSidesOfZero) {
    // Rounding follows the number line, not the distance from zero: -7 goes down to -10 and up to
    // -5. Plain integer division would take it down to -5. Exact multiples stay as they are.
    for (const auto [value, down, up] : {std::array{7, 5, 10}, {10, 10, 10}, {-7, -10, -5}, {-5, -5, -5}}) {
        EXPECT_EQ(ZBMath::RoundDownToMultiple(value, 5), down);
        EXPECT_EQ(ZBMath::RoundUpToMultiple(value, 5), up);
    }
}

TEST(GameMath, ATrajectoryReachesItsTargetAndALineMeetsACircle) {
    const Vec2 velocity = GameMath::CalculateTrajectoryFromAngle({0, 0}, {-30, 4}, -20, 1);
    // The time comes from the horizontal speed alone. Putting it into the height, with half of the
    // 20 downward pull, must give the target's 4.
    const float time = -30 / velocity.x;
    EXPECT_NEAR(velocity.y * time - 10 * time * time, 4, 1e-3);

    Vec2 hit;
    // The line along the x axis meets the circle at 3 and 7, and the one nearer the start is
    // returned. Raised to a height of 3, a circle of radius 2 misses the line by 1.
    EXPECT_TRUE(GameMath::ClosestIntersection({5, 0}, 2, {0, 0}, {1, 0}, hit));
    EXPECT_EQ(hit, Vec2(3, 0));
    EXPECT_FALSE(GameMath::ClosestIntersection({5, 3}, 2, {0, 0}, {1, 0}, hit));
}

}  // namespace
}  // namespace tarnex
