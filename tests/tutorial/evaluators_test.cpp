/*
 * Checks how references of many kinds are turned into scene objects and poses, and how poses are
 * modified and written back. For an element nobody registered, GameObjectEvaluator warns and gives
 * an empty reference, while TransformEvaluator throws. Getters are components that hold or look
 * for a target and are asked for it in turn. The first fixture needs only a bare scene, the second
 * a battle with teams and a hand of cards. What is logged counts as part of a result, so the loops
 * take warnings or errors case by case.
 */
#include "tutorial/evaluators.h"

#include "battle/entities/entity_db.h"
#include "battle/presentation/hotbar.h"
#include "battle/view_test.h"
#include "support/scene_test.h"
#include "tutorial/scene/tutorial_manager.h"
#include "utilities/scene_elements.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class EvaluatorTest : public SceneTest {
protected:
    // The main singletons outlive a test, so they are emptied here; otherwise what one test
    // registered could still be found by the next.
    ~EvaluatorTest() override { Singletons::MainInstance().Clear(); }
};

TEST_F(EvaluatorTest, EachKindOfReferenceLeadsToItsObjectOrToNothing) {
    // These assets are written before anything names them: the marker registers itself under
    // TestMarker as it is spawned, while TestAbsent stays without an element.
    WriteContent("assets/TestMarker.json", R"({"type": "SceneElementReference"})");
    WriteContent("assets/TestAbsent.json", R"({"type": "SceneElementReference"})");
    WriteContent("assets/TestKey.json", R"({"type": "TutorialRegistryId"})");
    const Ref<Object> marker = Spawn(R"({"components": {"SceneElement": {"reference": "TestMarker"}}})", "Marker");
    const Ref<Object> gone = Spawn("{}", "Gone");
    // The reference is kept beyond the object's life. It must then evaluate to nothing, and
    // without a warning, unlike an element that was never registered.
    DestroyNow(gone);
    const Ref<Object> holder = Spawn(R"({"components": {"GenericGetter": {"value": "$TestMarker"}}})", "Holder");

    const struct {
        const char* what;
        Ref<Managed> reference;
        Ref<Object> expected;
        bool warns = false;
    } cases[] = {
        {"a live object", marker, marker},
        {"a destroyed object", gone, nullptr},
        {"a registered element", Assets::Load<SceneElementReference>("TestMarker"), marker},
        {"an element nobody registered", Assets::Load<SceneElementReference>("TestAbsent"), nullptr, true},
        {"a card kind, with no hand on screen", EntityDB::IDs().At("laser-building"), nullptr},
        {"a component", holder->GetComponent<GenericGetter>(), nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameObjectEvaluator::Evaluate(c.reference), c.expected) << c.what;
        // Taking the warnings also empties the list, so the count belongs to this case alone.
        EXPECT_EQ(TakeWarnings().size(), c.warns ? 1u : 0u) << c.what;
    }
    // Handed to GameObjectEvaluator, the same getter gave nothing in the last case; its target is
    // reached by asking the getter itself.
    EXPECT_EQ(holder->GetComponent<GenericGetter>()->GameObject(), marker) << "a getter evaluates its value";

    const auto key = Assets::Load<TutorialRegistryId>("TestKey");
    // A registry id can only be resolved by a TutorialManager, so without one the call throws
    // instead of giving an empty reference.
    EXPECT_THAT([&] { (void)GameObjectEvaluator::Evaluate(key); },
                ThrowsMessage<Failure>(HasSubstr("TutorialManager is not currently registered")));
    EXPECT_THAT([&] { (void)TransformEvaluator::Evaluate(Ref<Managed>()); }, ThrowsMessage<Failure>(HasSubstr("obj")));
    EXPECT_THAT([&] { (void)TransformEvaluator::VEvaluate(Assets::Load<SceneElementReference>("TestAbsent")); },
                ThrowsMessage<Failure>(HasSubstr("SceneElementReference")))
        << "a reference that leads nowhere names its type";
    TakeWarnings();
}

TEST_F(EvaluatorTest, AModifierChangesOnlyTheAppliedPartsOfItsSource) {
    const Ref<Object> modifier = Spawn(R"({"components": {
        "GenericGetter": {"value": "Target"},
        "VTransformModifier": {"source": ":GenericGetter", "position": {"apply": true, "delta": [0, 1]},
                               "rotation": {"apply": true, "delta": 90, "change": "Set"}}},
        "children": {"Target": {}}})");
    const Ref<Object> target = modifier->FindChild("Target");
    target->SetPosition({3, 4, 7});
    target->SetEulerAngles({0, 0, 30});
    target->SetLocalScale({2, 2, 1});
    // The position's change is left at its default, which adds: (3, 4) + (0, 1) = (3, 5), and the
    // target's z of 7 drops out. The rotation is Set, so the result is 90 and not 30 + 90.
    const VTransform value = TransformEvaluator::VEvaluate(modifier->GetComponent<VTransformModifier>());
    EXPECT_EQ(value.Position, Vec2(3, 5));
    EXPECT_FLOAT_EQ(value.Rotation, 90);
    EXPECT_EQ(value.Scale, Vec2(2, 2)) << "an unapplied part passes unchanged";

    // The source is the left operand and the delta the right one: with source 2 and delta 6,
    // Subtract gives 2 - 6 = -4 and Divide gives 2 / 6. The vector form does the same for each
    // component.
    const struct {
        VTransformMods change;
        float expected;
    } mods[] = {{VTransformMods::Add, 8},
                {VTransformMods::Subtract, -4},
                {VTransformMods::Multiply, 12},
                {VTransformMods::Divide, 2 / 6.0f},
                {VTransformMods::Set, 6}};
    for (const auto& [change, expected] : mods) {
        EXPECT_FLOAT_EQ((VTransformFloatMod{.apply = true, .delta = 6, .change = change}.Apply(2)), expected)
            << EnumName(change);
        EXPECT_EQ((VTransformVectorMod{.apply = true, .delta = {6, 6}, .change = change}.Apply({2, 2})),
                  Vec2(expected, expected))
            << EnumName(change);
    }
    // A zero delta under Divide follows float arithmetic, 1 / 0 giving infinity; it neither throws
    // nor leaves the source as it was.
    EXPECT_EQ((VTransformFloatMod{.apply = true, .delta = 0, .change = VTransformMods::Divide}.Apply(1)),
              std::numeric_limits<float>::infinity());
    // 7 names no mode, and such a value must fail instead of letting the source pass through
    // unchanged.
    EXPECT_THAT([] { (void)ApplyMod(static_cast<VTransformMods>(7), 1, 1); },
                ThrowsMessage<Failure>(HasSubstr("out of range")));

    VTransform pose;
    pose.Position = {1, 2};
    pose.Rotation = 45;
    pose.Scale = {3, 3};
    pose.Write(*target);
    // The target stood at z 7 until now, so the 0 can only come from the write.
    EXPECT_EQ(target->Position(), Vec3(1, 2, 0)) << "written at z 0";
    EXPECT_NEAR(target->EulerAngles().z, 45, 1e-4f);
    EXPECT_EQ(target->LocalScale(), Vec3(3, 3, 1));
}

class EvaluatorInBattleTest : public ViewTest {
protected:
    static EntityPtr Card(const std::string& id) { return Service<EntityDB>()->All().At(id); }
};

TEST_F(EvaluatorInBattleTest, ACardKindLeadsToItsCardInTheHandAndAGetterFindsTheFirstEntityItOwns) {
    Start();
    const std::uint32_t left = IdOf(Build(kLeft, "basic-turret-building", OnGround(-30)));
    const std::uint32_t right = IdOf(Build(kRight, "basic-turret-building", OnGround(30)));
    // Sets the side that Mine and Theirs are judged from in the getters below.
    Watch(kLeft);

    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    // Two lasers among the three cards show that the first match is taken, and heal is only the
    // next card, outside the hand.
    hotbar->OnNewHand({Card("machine-gun-building"), Card("laser-building"), Card("laser-building")}, {},
                      Card("heal-building"));
    const auto kind = [](const char* id) { return EntityDB::IDs().At(id); };
    EXPECT_EQ(GameObjectEvaluator::Evaluate(kind("laser-building")), &hotbar->Entries()[1]->GetObject())
        << "the first card of that kind";
    EXPECT_FALSE(GameObjectEvaluator::Evaluate(kind("heal-building"))) << "the next card is not in the hand";

    const Ref<Object> mine = Find(left);
    const Ref<Object> theirs = Find(right);
    ASSERT_TRUE(mine && theirs);
    // A named team outweighs the ownership: TeamOne with Theirs still finds the left tower, which
    // belongs to the watching side. With neither given nothing matches, and the getter logs an
    // error.
    const struct {
        const char* team;
        const char* ownership;
        Ref<Object> expected;
    } getters[] = {
        {"TeamTwo", "None", theirs}, {"None", "Mine", mine},    {"None", "Theirs", theirs},
        {"TeamOne", "Theirs", mine}, {"None", "None", nullptr},
    };
    for (const auto& [team, ownership, expected] : getters) {
        const Ref<Object> object =
            Spawn(R"({"components": {"EntityIDGetter": {"id": "basic-turret-building", "team": ")" + std::string(team) +
                  R"(", "ownership": ")" + ownership + R"("}}})");
        const auto getter = object->GetComponent<EntityIDGetter>();
        EXPECT_EQ(getter->GameObject(), expected) << team << " " << ownership;
        if (!expected) {
            EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Unable to find entity with id basic-turret-building")));
        } else {
            EXPECT_EQ(TransformEvaluator::VEvaluate(getter).Position, expected->Position().XY())
                << "a getter is evaluated through its own value";
        }
    }
}

}  // namespace
}  // namespace tarnex
