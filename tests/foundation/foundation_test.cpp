/*
 * Checks the services registry, the references that components declare, the log formatter, the
 * events and the equality of assets. A component states in Describe what it needs; Singletons
 * fills in services when they are registered and runs the callbacks waiting for them. The
 * fixture's callbacks belong to owner and append letters to calls, so a single string shows which
 * ran and in what order. The registry is the shared main instance, not one made for each test.
 */
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Bell is a service type but not a component. Registering a Belfry must also satisfy those who ask
// only for a Bell.
class Bell : public Singleton {};
class Belfry : public ZBBehaviour, public Bell {};
TARNEX_REGISTER(Belfry);

class Clock : public ZBBehaviour, public Singleton {};
TARNEX_REGISTER(Clock);

class Rope : public ZBBehaviour {};
TARNEX_REGISTER(Rope);

class Ringer : public ZBBehaviour {
public:
    // The three kinds differ when nothing is found: a missing rope is an error, a missing
    // ownBelfry is accepted, and bell stays empty until a matching service is registered.
    static void Describe(Type<Ringer>& type) {
        type.ComponentRef<&Ringer::rope>("rope")
            .OptionalRef<&Ringer::ownBelfry>("ownBelfry")
            .SingletonRef<&Ringer::bell>("bell");
    }
    Ref<Rope> rope;
    Ref<Belfry> ownBelfry;
    Ref<Bell> bell;
};
TARNEX_REGISTER(Ringer);

class Foundation : public SceneTest {
protected:
    Singletons& services = Singletons::MainInstance();
    Referable owner;
    std::string calls;

    Callback<> Note(char name) {
        return {&owner, [this, name] { calls += name; }};
    }
};

TEST_F(Foundation, ALateServiceFillsLiveWaitersAndSkipsDestroyedOnes) {
    const char* json = R"({"components": {"Ringer": {}, "Rope": {}}})";
    const Ref<Ringer> ringer = Spawn(json)->GetComponent<Ringer>();
    // This Ringer also waits for a Bell but is gone before one comes, so its wait must be dropped
    // without an error.
    Destroy(Spawn(json));
    RunFrames(2);
    // A waiter that throws is logged and must not keep the next one from running.
    services.Depend<Belfry>(&owner, [] { Fail("rude waiter"); });
    services.Depend<Belfry>(&owner, [this] { calls += "w"; });
    EXPECT_THAT([&] { (void)services.Get<Belfry>(); }, ThrowsMessage<Failure>(HasSubstr("but is now null")));

    const Ref<Belfry> belfry = Object::Create("Tower")->AddComponent<Belfry>();
    // Adding the component does not make it a service; this call does, and it runs the waiting
    // callbacks before it returns.
    services.Register(belfry.Get());
    EXPECT_EQ(ringer->bell, belfry);
    EXPECT_TRUE(ringer->rope);
    EXPECT_EQ(calls, "w");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("rude waiter")));
}

TEST_F(Foundation, ASecondRegistrationReplacesAndThenThrows) {
    const Ref<Object> tower = Object::Create("Tower");
    services.Register(tower->AddComponent<Belfry>().Get());
    const Ref<Belfry> second = tower->AddComponent<Belfry>();
    // The exception comes after the replacement, so a caller that catches it already has the
    // second Belfry in place.
    EXPECT_THAT([&] { services.Register(second.Get()); }, ThrowsMessage<Failure>("Already ready! Type: Belfry"));
    EXPECT_EQ(services.Get<Belfry>(), second);

    services.Remove<Belfry>();
    EXPECT_THAT([&] { (void)services.Get<Belfry>(); }, ThrowsMessage<Failure>(HasSubstr("not currently registered")));
    // Remove drops the entry for the named type only, so the entry under the base type survives.
    EXPECT_TRUE(services.IsRegistered<Bell>());
}

TEST_F(Foundation, AChainOfWaitsIsMetOnceEveryServiceHasArrivedWhicheverWasThereFirst) {
    const Ref<Object> tower = Object::Create("Tower");
    services.Register(tower->AddComponent<Clock>().Get());
    SingletonDependencies chain = services.MultiDepend();
    // The Clock is already there, so its callback runs inside Depend.
    chain.Depend<Clock>(&owner, [this] { calls += 'c'; });
    EXPECT_TRUE(chain.DependenciesMet());
    chain.Depend<Belfry>(&owner, [this] { calls += 'b'; }).Depend<Clock>(&owner, [this] { calls += 'C'; });
    // The waits do not queue behind one another: C runs at once although b, asked for earlier, is
    // still waiting.
    EXPECT_EQ(calls, "cC");
    EXPECT_FALSE(chain.DependenciesMet());
    services.Register(tower->AddComponent<Belfry>().Get());
    EXPECT_EQ(calls, "cCb");
    EXPECT_TRUE(chain.DependenciesMet());
    services.Remove<Clock>();
}

TEST_F(Foundation, ARequiredComponentOnAChildDoesNotCount) {
    Spawn(R"({"components": {"Ringer": {}}, "children": {"Below": {"components": {"Rope": {}}}}})", "Top");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("(Top/Ringer) We require a 'Rope' component")));
}

TEST_F(Foundation, TheFormatterFillsWhatItCanAndWarnsOfAMismatch) {
    // Each % takes the next argument, and !% prints a plain percent sign.
    EXPECT_EQ(LogFormatter::Format("a=% b=% 5!%", 1.5F, Levels::Warn), "a=1.5 b=Warn 5%");
    EXPECT_EQ(LogFormatter::Format(7, 1), "7");
    // With no arguments at all the text is left as it is and nothing is warned about.
    EXPECT_EQ(LogFormatter::Format("100%"), "100%");
    EXPECT_EQ(LogFormatter::LogAll(true, nullptr, std::optional("x")), "<True> <> <x>");
    EXPECT_EQ(LogFormatter::LogPairs("a", 1, "b"), "(a, 1) (b)");
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());

    EXPECT_EQ(LogFormatter::Format("a=% b=%", 1), "a=1 b=%");
    // The second ! escapes the percent sign, which leaves no place for the 1; hence the warning of
    // too many arguments.
    EXPECT_EQ(LogFormatter::Format("!!%", 1), "!%");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("enough"), HasSubstr("too many")));
    EXPECT_THAT([] { ZBLog::Assert(false, "Bad %", 5); }, ThrowsMessage<AssertionFailure>("Bad 5"));
}

TEST_F(Foundation, ChangesDuringAFireWaitForItsEndEvenWhenItFails) {
    ZBEvent<> event;
    const Callback<> b = Note('b');
    bool first = true;
    event.Add(&owner, [&] {
        // Only the first firing changes the list; the second one leaves it alone.
        if (!std::exchange(first, false)) return;
        event -= b;
        event += Note('d');
    });
    event += b;
    event.Add(&owner, [] { Fail("broken"); });
    event += Note('c');

    EXPECT_THROW(event.Fire(), Failure);
    // The removed b still runs because the change waits for the end of the firing. Then the broken
    // subscriber throws, and c is never reached.
    EXPECT_EQ(calls, "b");
    event.FireSlowSafe();
    // Both changes were applied despite the exception: b is gone and d comes last. FireSlowSafe
    // logs the broken subscriber and carries on, adding c and d.
    EXPECT_EQ(calls, "bcd");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Error while firing event!")));
}

TEST_F(Foundation, OneTimeAndCachedEventsReplayToLateSubscribers) {
    std::vector<int> heard;
    const Callback<int> listen(&owner, [&](int value) { heard.push_back(value); });
    OneTimeEvent<int> once;
    once += listen;
    once.Fire(5);
    // The event has had its one firing, so the 6 is ignored and the late subscriber gets the 5.
    once.Fire(6);
    once += listen;
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre(5, 5));

    CachedEvent<int> cached;
    cached.Fire(1);
    // A cached event replays its latest value on subscribing and goes on firing afterwards.
    cached += listen;
    cached.Fire(2);
    EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST_F(Foundation, AssetsOfRelatedClassesAreEqualByName) {
    struct Id : ZBScriptableObject {};
    struct SpecialId : Id {};
    struct Other : ZBScriptableObject {};
    const Ref<Id> id = Assets::Create<Id>("a");
    EXPECT_TRUE(id->Equals(Assets::Create<SpecialId>("a").Get()));
    EXPECT_FALSE(id->Equals(Assets::Create<Id>("b").Get()));
    // Comparing unrelated classes gives false and also logs an error, while two related assets
    // with different names simply differ.
    EXPECT_FALSE(id->Equals(Assets::Create<Other>("a").Get()));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("(Id and Other)")));
}

}  // namespace
}  // namespace tarnex
