/*
 * Checks how JSON content becomes objects and assets, and how classes describe themselves for it.
 * The classes at the top register fields and methods that content names by string, and the fixture
 * writes a small asset file and the template Base, which several tests extend. From there the
 * tests spawn and copy objects and look at where references end up. One test collects the faults
 * found in broken files; the last two ask the type registry directly.
 */
#include "engine/scene/content.h"

#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The values are neither in sequence nor in order of declaration, so a name looked up by position
// would give the wrong mood.
enum class Mood { Calm = 5, Angry = 2 };
TARNEX_ENUM(Mood, Calm, Angry);

class Flavour : public Asset {
public:
    static void Describe(Type<Flavour>& type) {
        type.Field<&Flavour::strength>("strength").Field<&Flavour::next>("next");
    }
    int strength = 0;
    Ref<Flavour> next;
};
TARNEX_REGISTER(Flavour);

class Countable {
public:
    virtual ~Countable() = default;
    [[nodiscard]] virtual int Count() const = 0;
};

// Describe is a member, so it can register the private methods. The two Add overloads share one
// name and are told apart by parameter types.
class Tally : public Component, public Countable {
public:
    static void Describe(Type<Tally>& type) {
        type.Field<&Tally::count>("count")
            .Method<Overload<>(&Tally::Add)>("Add")
            .Method<Overload<int>(&Tally::Add)>("Add")
            .Method<&Tally::Take>("Take");
    }
    [[nodiscard]] int Count() const override { return count; }

private:
    void Add() { ++count; }
    void Add(int amount) { count += amount; }
    void Take(const Ref<Tally>& other) { count += other->count; }
    void OnValidate() override { Check(count >= 0, "count is negative"); }

    int count = 0;
};
TARNEX_REGISTER(Tally);

// Describes its own fields alone; count and the methods reach it through the registered base
// Tally.
class Gadget : public Tally {
public:
    struct Slot {
        static void Describe(Type<Slot>& type) { type.Field<&Slot::target>("target"); }
        Ref<Countable> target;
    };
    static void Describe(Type<Gadget>& type) {
        type.Field<&Gadget::mood>("mood")
            .Field<&Gadget::slots>("slots")
            .Field<&Gadget::flavour>("flavour")
            .Field<&Gadget::spawns>("spawns")
            .Field<&Gadget::onUse>("onUse");
    }
    Mood mood = Mood::Calm;
    std::vector<Slot> slots;
    Ref<Flavour> flavour;
    Ref<Object> spawns;
    WiredEvent<int> onUse;
};
TARNEX_REGISTER(Gadget);

class ContentFiles : public SceneTest {
protected:
    // Sweet and Sour refer to each other, so loading has to cope with a cycle. In Base, Lamp
    // carries two Tally components: the plain name Lamp leads to the one with 2, and Lamp:Tally#b
    // to the one with 3.
    ContentFiles() {
        UseOnlyWrittenContent();
        WriteContent("assets/Flavours.json", R"({"type": "Flavour", "strength": 1,
            "assets": {"Sweet": {"next": "Sour"}, "Sour": {"strength": 3, "next": "Flavours/Sweet"}}})");
        WriteContent("templates/Base.json", R"({"layer": "UI",
            "components": {"Gadget": {"count": 1, "mood": "Angry", "flavour": "Sour", "slots": [{"target": "Lamp"}]}},
            "children": {"Head": {"children": {"Lamp": {"components": {"Tally": {"count": 2}, "Tally#b": {"count": 3}}}}},
                         "Tail": {}}})");
    }
};

TEST_F(ContentFiles, ATemplateChangesOnlyWhatItSaysOfTheOneItExtends) {
    WriteContent("templates/Derived.json", R"({"extends": "Base",
        "components": {"Gadget": {"count": 9, "spawns": "@Base", "+slots": [{"target": "Lamp:Tally#b"}]}},
        "children": {"Head/Lamp": {"position": [1, 2]}, "Tail": null, "Inner": {"extends": "Base", "before": "Head"}}})");
    const Ref<Object> object = Instantiate(Templates::Load("Derived"));
    const Ref<Gadget> gadget = object->GetComponent<Gadget>();
    const Ref<Object> lamp = object->FindChild("Head/Lamp");

    EXPECT_EQ(gadget->Count(), 9);
    EXPECT_EQ(gadget->mood, Mood::Angry);
    // The @ gives the template itself, not an instance of it.
    EXPECT_EQ(gadget->spawns, Templates::Load("Base"));
    // Slot 0 comes from Base and slot 1 from the +slots entry, so the list is added to rather than
    // replaced.
    EXPECT_EQ(gadget->slots.at(0).target, lamp->GetComponent<Countable>());
    EXPECT_EQ(gadget->slots.at(1).target->Count(), 3);
    EXPECT_EQ(lamp->Position(), Vec3(1, 2, 0));
    EXPECT_EQ(lamp->Layer(), LayerMask::LayerIndex("UI"));
    // Head and Tail, less Tail, plus Inner makes two, with Inner first. Inner's own slot must lead
    // to the Lamp below Inner, though the outer object has a Lamp too.
    EXPECT_EQ(object->ChildCount(), 2);
    EXPECT_EQ(object->Child(0)->GetComponent<Gadget>()->slots.at(0).target,
              object->FindChild("Inner/Head/Lamp")->GetComponent<Tally>());
    EXPECT_EQ(object->TemplatePath(), "Derived");
}

TEST_F(ContentFiles, ACopyCallsItsOwnChildren) {
    const Ref<Object> first = Spawn(R"({"extends": "Base", "components": {"Gadget": {"onUse": [
        "Lamp->Add", {"call": "Take", "args": ["Lamp"], "delay": 1}, {"call": "Add", "enabled": false}]}}})");
    const Ref<Gadget> copy = Instantiate(first->GetComponent<Gadget>());
    copy->onUse.Fire(10);
    // The fired 10 goes to the copy's Lamp: 2 + 10 = 12. The disabled Add leaves the copy at 1,
    // and after the delay Take adds what Lamp holds by then, 1 + 12 = 13.
    EXPECT_EQ(copy->slots.at(0).target->Count(), 12);
    EXPECT_EQ(copy->Count(), 1);
    RunFor(1.1);
    EXPECT_EQ(copy->Count(), 13);
    EXPECT_EQ(first->GetComponent<Gadget>()->slots.at(0).target->Count(), 2);
}

TEST_F(ContentFiles, AssetsAreSharedAndRunTimeOnesGoWhenUnused) {
    const Ref<Flavour> sweet = Assets::Load<Flavour>("Sweet");
    EXPECT_EQ(sweet->next->next, sweet);
    EXPECT_THAT(Assets::LoadAll<Flavour>("Flavours"), ElementsAre(sweet, sweet->next));
    EXPECT_FALSE(Assets::Load<Flavour>("Bitter"));

    const Ref<Flavour> clone = Assets::Clone(sweet->next);
    Assets::UnloadUnused();
    // The clone has the values of Sour yet is an object of its own, and it must outlast the
    // unloading while this handle refers to it.
    EXPECT_EQ(clone->strength, 3);
    EXPECT_NE(clone, sweet->next);
}

TEST_F(ContentFiles, TheCheckNamesFileAndFieldOfEachFault) {
    // Each row is one broken file, and the files are checked in one run, so a fault in one must
    // not hide the others. Row O names an object that exists but has no Countable; row E calls
    // Take, which wants a Tally where the event carries an int.
    const struct {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"templates/A.json", R"({"components": {"Gadget": {"cuont": 1}}})", "Gadget.cuont"},
        {"templates/B.json", R"({"components": {"Gagdet": {}}})", "Gagdet: there is no such class"},
        {"templates/C.json", R"({"components": {"Gadget": {"slots": [{"target": "Lmap"}]}}})", "slots[0].target"},
        {"templates/O.json", R"({"extends": "Base", "components": {"Gadget": {"slots": [{"target": "Tail"}]}}})",
         "O/Tail has no"},
        {"templates/D.json", R"({"components": {"Gadget": {"onUse": "Ad"}}})", "no member \"Ad\""},
        {"templates/E.json", R"({"components": {"Gadget": {"onUse": "Take"}}})", "Gadget.onUse"},
        {"templates/F.json", R"({"components": {"Gadget": {"mood": "Clam"}}})", "none of Angry, Calm"},
        {"templates/G.json", R"({"extends": "G"})", "circle"},
        {"templates/H.json", R"({"extends": "Base", "children": {"Haed/Lamp": {}}})", "Haed/Lamp"},
        {"templates/I.json", R"({"components": {"Tally": {"count": -1}}})", "count is negative"},
        {"templates/J.json", R"({"postion": [1, 2]})", "postion"},
        {"templates/K.json", R"({"components": )", ""},
        {"scenes/L.json", R"({"children": {"X": {"components": {"Gadget": {"flavour": "Salty"}}}}})", "Gadget.flavour"},
        {"assets/M.json", R"({"type": "Flavour", "strength": "high"})", "M.strength"},
        {"assets/N.json", R"({"type": "Flavor"})", "N.type"},
    };
    for (const auto& row : cases) WriteContent(row.file, row.text);
    const std::vector<std::string> faults = ContentCheck::Run();
    TakeErrors();
    for (const auto& row : cases) EXPECT_THAT(faults, Contains(AllOf(HasSubstr(row.file), HasSubstr(row.expected))));
    // O and H extend Base, and their faults must not be laid on it.
    EXPECT_THAT(faults, testing::Not(Contains(HasSubstr("Base.json"))));
}

TEST_F(ContentFiles, MembersAreFoundByNameAndExactParameterTypes) {
    const TypeInfo& type = *TypeInfo::Find("Gadget");
    const Ref<Gadget> gadget = Object::Create("Made")->AddComponent(type).As<Gadget>();
    const MethodInfo* add = type.FindMethod("Add", std::array{&ValueTypeOf<int>()});
    add->Invoke(gadget.Get(), std::array{Any(4)});

    EXPECT_EQ(type.FindField("count")->Get(*gadget).ToString(), "4");
    EXPECT_EQ(type.FindField("mood")->Get(*gadget).ToString(), "Calm");
    // An int parameter does not match a search for float, and Invoke likewise refuses a float
    // value instead of converting it.
    EXPECT_EQ(type.FindMethod("Add", std::array{&ValueTypeOf<float>()}), nullptr);
    EXPECT_THROW(add->Invoke(gadget.Get(), std::array{Any(4.0F)}), Failure);
    EXPECT_THAT(type.Interfaces(), ElementsAre(&typeid(Countable)));
}

// Classes that the test registers itself, in an order static registration may also take.
class Outer : public Tally {};
class Middle : public Outer {};
class Inner : public Middle {};

TEST_F(ContentFiles, AClassRegisteredLaterStandsBetweenItsDerivedClassAndTheBaseFoundBefore) {
    // Tally is the nearest registered base at this moment. Classes obtained later have to be
    // slotted in: Outer becomes Inner's base, then Middle takes that place and has Outer as its
    // own.
    const TypeInfo& inner = TypeInfo::Obtain(typeid(Inner));
    EXPECT_EQ(inner.Base(), TypeInfo::Find(typeid(Tally)));
    TypeInfo::Obtain(typeid(Outer));
    EXPECT_EQ(inner.Base(), TypeInfo::Find(typeid(Outer)));
    const TypeInfo& middle = TypeInfo::Obtain(typeid(Middle));
    EXPECT_EQ(inner.Base(), &middle);
    EXPECT_EQ(middle.Base(), TypeInfo::Find(typeid(Outer)));
    EXPECT_TRUE(inner.IsA(typeid(Countable)));
}

}  // namespace
}  // namespace tarnex
