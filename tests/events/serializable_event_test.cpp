/*
 * Checks events whose subscribers are stored as JSON and looked up by name on live objects. Wire
 * spawns a Chime from such JSON, invoking its event calls the named members, and these append to
 * the heard string, which thus records what ran and in what order. Later tests cover sequences
 * started through a component, adapters that read and write a field, and the Variant that converts
 * between kinds of value. Expected failures are logged rather than thrown by an event, so the
 * tests collect them with TakeErrors.
 */
#include "events/serializable_event.h"
#include "events/task_scheduler.h"

#include "support/allocations.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The values are out of order on purpose of the first test: a stored 1 must come out as Middle,
// which is at index 1 when sorted by value (0, 2, 5). By declared order it would be High, and no
// enumerator has the value 1.
enum class Pitch { Low = 0, High = 5, Middle = 2 };
TARNEX_ENUM(Pitch, Low, High, Middle);

class Chime : public Component {
public:
    // These strings are the names that the JSON records and FindField look up, so renaming one
    // breaks the wiring even though the code still compiles.
    static void Describe(Type<Chime>& type) {
        type.Field<&Chime::onRing>("onRing")
            .Field<&Chime::read>("read")
            .Field<&Chime::heard>("heard")
            .Method<&Chime::Hear>("Hear")
            .Method<&Chime::Tune>("Tune")
            .Method<&Chime::Crack>("Crack");
    }
    void Hear(int value) { heard += std::to_string(value); }
    void Tune(Pitch pitch) { heard += EnumName(pitch); }
    void Crack() { Fail("cracked"); }

    IntEvent onRing;
    SerializableFunction<std::string> read;
    std::string heard;
};
TARNEX_REGISTER(Chime);

class Bellringer : public QEBS::Component {
public:
    Sequence Peal() { co_await Seconds(100); }
    Sequence Toll() { co_await Seconds(100); }
};
TARNEX_REGISTER(Bellringer);

class SerializableEvents : public SceneTest {
protected:
    // The text is pasted between the braces of the Chime component, so it must be a list of JSON
    // members without outer braces.
    static Ref<Chime> Wire(const std::string& fields) {
        return Spawn(R"({"components": {"Chime": {)" + fields + "}}}")->GetComponent<Chime>();
    }
};

TEST_F(SerializableEvents, StoredRecordsAreResolvedOnceAndComeBeforeRunTimeCallbacks) {
    // Hear has an argument but no cached flag, so it gets the event's own value, while Tune gets
    // the stored one. The disabled Crack and "!Crack" are passed over without an error; the
    // misspelt "Haer" is reported.
    const Ref<Chime> chime = Wire(R"("onRing": {"_serializedSubscribers": [
        {"_object": ":Chime", "_memberName": "Hear", "_arguments": [{"_serializedType": 4}]},
        {"_object": ":Chime", "_memberName": "Crack", "_enabled": false},
        {"_object": ":Chime", "_memberName": "Haer"},
        {"_object": ":Chime", "_memberName": "!Crack"},
        {"_object": ":Chime", "_memberName": "Tune", "_useCachedArguments": true,
         "_arguments": [{"_serializedType": 11, "_int": 1, "_serializedTypeName": "Pitch"}]}]})");
    chime->onRing.Add(chime, [&] { chime->heard += "D"; });
    chime->onRing.Invoke(1);
    chime->onRing.Invoke(2);
    EXPECT_EQ(chime->heard, "1MiddleD2MiddleD");
    // Two invocations give one error, because a record that failed to resolve is not tried again.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Error calling event! Subscriber Object (Chime) - Haer")));
}

TEST_F(SerializableEvents, AFailureIsIsolatedAndCodeCanRemoveAWiredSubscriber) {
    // In the short form an entry is just a member name, looked up on the event's own object.
    const Ref<Chime> first = Wire(R"("onRing": ["Crack", "Hear"])");
    // The copy's wiring must point at the copy itself; the first Chime's heard stays empty to the
    // end.
    const Ref<Chime> copy = Instantiate(first);
    copy->onRing.Invoke(3);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Unable to invoke subscriber Object (Chime)-Crack: cracked")));

    // A wired subscriber can be removed by target and method, just like one added in code.
    copy->onRing -= {copy, &Chime::Crack};
    // The invocation above has already resolved the records, so this one must get by without the
    // heap.
    EXPECT_EQ(CountAllocations([&] { copy->onRing.Invoke(4); }), 0U);
    // Clearing the event from inside its own callback is allowed: Hear has already noted the 5,
    // and the 6 finds no subscriber left.
    copy->onRing.Add(copy, [&] { copy->onRing.Clear(); });
    copy->onRing.Invoke(5);
    copy->onRing.Invoke(6);
    EXPECT_EQ(copy->heard, "345");
    EXPECT_EQ(first->heard, "");

    // Here the event sits on the root and its target on a child. Each instance has to call its own
    // Bell, and the template's Bell must hear nothing.
    WriteContent("templates/Belfry.json", R"({
        "components": {"Chime": {"onRing": {"_serializedSubscribers": [
            {"_object": "Bell:Chime", "_memberName": "Hear", "_arguments": [{"_serializedType": 4}]}]}}},
        "children": {"Bell": {"components": {"Chime": {}}}}})");
    const Ref<Object> belfry = Templates::Load("Belfry");
    const Ref<Object> one = Instantiate(belfry), two = Instantiate(belfry);
    one->GetComponent<Chime>()->onRing.Invoke(7);
    two->GetComponent<Chime>()->onRing.Invoke(8);
    EXPECT_EQ(one->FindChild("Bell")->GetComponent<Chime>()->heard, "7");
    EXPECT_EQ(two->FindChild("Bell")->GetComponent<Chime>()->heard, "8");
    EXPECT_EQ(belfry->FindChild("Bell")->GetComponent<Chime>()->heard, "");
}

TEST_F(SerializableEvents, ADelayedCallOutlivesScenesAndRestartsButNotItsTarget) {
    WriteContent("scenes/Empty.json", "{}");
    const std::string wiring =
        R"("onRing": [{"call": "Hear", "delay": 0.5}, {"call": "Hear", "args": [9], "delay": 1}])";
    const Ref<Chime> kept = Wire(wiring);
    kept->GetObject().KeepAcrossScenes();
    kept->onRing.Invoke(1);
    // This Chime is not kept across scenes, so loading Empty takes it away while its calls are
    // pending.
    Wire(wiring)->onRing.Invoke(2);
    Scenes::Load("Empty");

    // Delays run on scaled time: two seconds at scale 0 bring no call nearer. After 1.1 seconds at
    // scale 1 both are due, the event's 1 at 0.5 and the fixed 9 at 1.
    Time::SetScale(0);
    RunFor(2);
    EXPECT_EQ(kept->heard, "");
    Time::SetScale(1);
    RunFor(1.1);
    EXPECT_EQ(kept->heard, "19");

    // Delayed calls must work again after the scheduler's object is destroyed. Only the 0.5 second
    // call falls within the next 0.6 seconds, so just the 3 is added.
    DestroyNow(Object::Find("TaskScheduler_Singleton"));
    kept->onRing.Invoke(3);
    RunFor(0.6);
    EXPECT_EQ(kept->heard, "193");
}

TEST_F(SerializableEvents, StopsByKindReachOnlyTheSequencesStartedThroughTheComponent) {
    const Ref<Bellringer> ringer = Object::Create("Tower")->AddComponent<Bellringer>();
    std::vector<SequenceHandle> peals;
    for (int i = 0; i < 3; ++i) peals.push_back(ringer->StartCoroutine(ringer->Peal()));
    const SequenceHandle firstToll = ringer->StartCoroutine(ringer->Toll());
    const SequenceHandle secondToll = ringer->StartCoroutine(ringer->Toll());
    // StartSequence does not go through the component's own tracking, so none of the stops below
    // may touch this one although it is a Peal too.
    const SequenceHandle untracked = ringer->StartSequence(ringer->Peal());

    // The Peal made here is never started; it only tells which kind to stop.
    ringer->StopAllCoroutinesOfType(ringer->Peal());
    EXPECT_TRUE(std::ranges::none_of(peals, &SequenceHandle::IsRunning));
    EXPECT_TRUE(untracked.IsRunning());
    // The singular form stops one sequence, the earliest started of its kind.
    ringer->StopCoroutineOfType(ringer->Toll());
    EXPECT_FALSE(firstToll.IsRunning());
    EXPECT_TRUE(secondToll.IsRunning());
    ringer->StopCoroutine(secondToll);
    EXPECT_FALSE(secondToll.IsRunning());
    EXPECT_TRUE(untracked.IsRunning());
}

TEST_F(SerializableEvents, ADestroyedComponentStartsNothingAndLogsWhereItWasAsked) {
    const Ref<Bellringer> ringer = Object::Create("Tower")->AddComponent<Bellringer>();
    // The pin keeps the component callable after its object is destroyed. The kind is read
    // beforehand, while the component is alive.
    const Pin<Bellringer> pin(ringer);
    const std::string kind(ringer->Peal().Kind());
    Destroy(ringer->GetObject());
    // Destroy takes effect later, so a frame has to pass before the component counts as destroyed.
    RunFrames();
    EXPECT_TRUE(pin->StartCoroutine(pin->Peal()).IsEmpty());
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_THAT(errors, testing::SizeIs(1));
    const std::string prefix = "This was null! Coroutine: " + kind + "\n";
    ASSERT_TRUE(errors[0].starts_with(prefix)) << errors[0];
    // A call stack, one frame a line, with at least the test's own frames in it.
    EXPECT_GE(std::ranges::count(errors[0].substr(prefix.size()), '\n'), 3) << errors[0];
}

TEST_F(SerializableEvents, AFieldAdapterReadsTheLiveValueAndLeavesADeadObjectAlone) {
    const Ref<Chime> chime = Wire(R"("read": {"_object": ":Chime", "_memberName": "heard"})");
    // The adapters reach the field by its description instead of through a method, so a write
    // through one is seen at once by the wired function.
    ActionAdapter<std::string> write(chime, chime->GetType().FindField("heard"));
    FuncAdapter<std::string> read(chime, chime->GetType().FindField("heard"));
    write.Invoke("dong");
    EXPECT_EQ(chime->read.Invoke(), "dong");
    // An untyped argument is checked at the call: a number is not turned into a string but logged
    // and thrown.
    EXPECT_THROW(write.DynamicInvoke(std::array{Any(1)}), Failure);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Unable to cast 1 to String")));

    Destroy(chime);
    RunFrames();
    // After destruction a write does nothing and a read gives the type's default, with no
    // exception from either.
    write.Invoke("too late");
    EXPECT_EQ(read.Invoke(), "");
}

TEST(Variants, CompareApproximatelyWithinOneKind) {
    // A gap of 0.00005 at 100 counts as equal and one of 0.001 does not. The tolerance never
    // crosses kinds: an integer 1 differs from a float 1, and 0 differs from an empty Variant.
    EXPECT_EQ(Variant(100.0F), Variant(100.00005F));
    EXPECT_NE(Variant(100.0F), Variant(100.001F));
    EXPECT_NE(Variant(0), Variant());
    EXPECT_NE(Variant(1), Variant(1.0F));
    EXPECT_EQ(Variant("12").ToInt32(), 12);
    // Bool reads a stored boolean and does not convert, so a non-zero integer gives false.
    EXPECT_FALSE(Variant(5).Bool());

    EXPECT_TRUE(Variant(100.0F).Equals(100.00005F));
    EXPECT_FALSE(Variant(1).Equals(1.0F));
    EXPECT_FALSE(Variant(0).Equals(Any()));
    EXPECT_TRUE(Variant().Equals(Any()));
}

TEST(Variants, ConvertToEachWidthAndRefuseWhatItCannotHold) {
    EXPECT_EQ(Variant(true).ToByte(), 1);
    // Halves go to the even neighbour: 2.5 becomes 2 and -3.5 becomes -4.
    EXPECT_EQ(Variant(2.5F).ToInt16(), 2);
    EXPECT_EQ(Variant(-3.5F).ToSByte(), -4);
    EXPECT_EQ(Variant("4000000000").ToUInt32(), 4000000000U);
    EXPECT_EQ(Variant("-9000000000").ToInt64(), -9000000000);
    // A vector has no number to give and converts to 0 without throwing.
    EXPECT_EQ(Variant(Vec2(1, 2)).ToUInt64(), 0U);
    // This is 2^53 + 1, which a double cannot hold, so the text must be read as an integer
    // directly.
    EXPECT_EQ(Variant("9007199254740993").ToInt64(), 9007199254740993);
    EXPECT_EQ(Variant("18446744073709551615").ToUInt64(), 18446744073709551615U);
    EXPECT_EQ(Variant("a").ToChar(), U'a');
    EXPECT_EQ(Variant("ß").ToChar(), U'ß');
    EXPECT_EQ(Variant(65).ToChar(), U'A');
    EXPECT_THROW((void)Variant(300).ToByte(), Failure);
    EXPECT_THROW((void)Variant(-1).ToUInt64(), Failure);
    EXPECT_THROW((void)Variant("1e19").ToInt64(), Failure);
    // One more than the largest signed 64-bit value. Text is held to the same range as numbers: it
    // throws instead of wrapping or clamping.
    EXPECT_THROW((void)Variant("9223372036854775808").ToInt64(), Failure);
    EXPECT_THROW((void)Variant("300").ToByte(), Failure);
    EXPECT_THROW((void)Variant("twelve").ToInt32(), Failure);
}

}  // namespace
}  // namespace tarnex
