#include "tutorial/scene/pointer_manager.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/match/game_life_cycle.h"
#include "engine/animation/world_skeleton.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class PointerManagerTest : public SceneTest {
protected:
    PointerManagerTest() {
        hand = Spawn(R"({"components": {"WorldSkeleton": {"skeletonData": "skeletons/menu/hand"}, "SpineColouring": {},
                         "PointerManager": {"fadeTime": 0.5, "pointerSpeed": 5, "freezeTime": 0.25}}})",
                     "Hand");
        manager = hand->GetComponent<PointerManager>();
        skeleton = hand->GetComponent<WorldSkeleton>();
        RunFrames();
    }

    [[nodiscard]] Vec2 Where() const { return hand->Position().XY(); }
    [[nodiscard]] std::string Playing() const { return skeleton->Current() ? skeleton->Current()->animationName : ""; }
    /// Frames of a tenth of a second.
    static void Tenths(int count) { RunFrames(count, 0.1); }

    Ref<Object> hand;
    Ref<PointerManager> manager;
    Ref<WorldSkeleton> skeleton;
};

TEST_F(PointerManagerTest, ADragFadesInFrozenOnItsStartFollowsAMovingTargetEvenOnceGoneLiftsAndStartsAgain) {
    const Ref<Object> target = Spawn("{}", "Target");
    target->SetPosition({2, 0, 0});
    manager->ShowPointer(PointerType::Drag, {Vec2{0, 1}, target});
    EXPECT_EQ(Playing(), "PRESS_DOWN");
    Tenths(3);
    EXPECT_EQ(Where(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(skeleton->timeScale, 0) << "the pose holds while it fades in";
    EXPECT_GT(manager->Alpha(), 0.2f);
    EXPECT_LT(manager->Alpha(), 1);
    Tenths(4);  // faded in at 0.5 s, then held for 0.25 s
    EXPECT_FLOAT_EQ(manager->Alpha(), 1);
    EXPECT_FLOAT_EQ(skeleton->timeScale, 1);
    EXPECT_EQ(Where(), Vec2(0, 1));

    Tenths(2);
    EXPECT_GT(Where().x, 0.4f) << "moving at 5 units a second";
    EXPECT_LT(Where().x, 1.1f);
    target->SetPosition({3, -2, 0});
    Tenths(1);
    DestroyNow(target);
    ASSERT_TRUE(RunUntil([&] { return Playing() == "PRESS_UP"; }, 3));
    EXPECT_NEAR(Distance(Where(), Vec2(3, -2)), 0, 0.05f) << "it went where the target went, and was last seen";
    ASSERT_TRUE(RunUntil([&] { return manager->Alpha() == 0; }, 2)) << "then it fades out";
    RunFrames(2);
    EXPECT_EQ(Playing(), "PRESS_DOWN") << "and starts over";
    EXPECT_EQ(Where(), Vec2(0, 1));
}

TEST_F(PointerManagerTest, ADragRestsBesideItsFirstTargetThenMovesOntoItBeforeThePress) {
    DestroyNow(hand);
    const Ref<Object> rested = Spawn(R"({"components": {"WorldSkeleton": {"skeletonData": "skeletons/menu/hand"},
        "SpineColouring": {}, "PointerManager": {"fadeTime": 0.5, "pointerSpeed": 5, "freezeTime": 0.25,
        "restOffset": [3, -4]}}})");
    const auto resting = rested->GetComponent<PointerManager>();
    const auto pose = rested->GetComponent<WorldSkeleton>();
    RunFrames();
    resting->ShowPointer(PointerType::Drag, {Vec2{0, 1}, Vec2{5, 1}});
    Tenths(3);
    EXPECT_EQ(rested->Position().XY(), Vec2(3, -3)) << "beside the tower while it fades in";
    Tenths(3);
    EXPECT_FLOAT_EQ(resting->Alpha(), 1);
    EXPECT_LT(Distance(rested->Position().XY(), Vec2(0, 1)), 5) << "on its way to the tower";
    EXPECT_GT(Distance(rested->Position().XY(), Vec2(0, 1)), 3);
    EXPECT_FLOAT_EQ(pose->timeScale, 0) << "no press before it is there";
    Tenths(10);  // five units at five a second
    EXPECT_EQ(rested->Position().XY(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(pose->timeScale, 1) << "pressing";
    ASSERT_TRUE(RunUntil([&] { return rested->Position().x > 4.9f; }, 3)) << "then the drag";
}

TEST_F(PointerManagerTest, ATapStaysOnItsPointAndPressesEveryQuarterSecond) {
    manager->ShowPointer(PointerType::Tap, {Vec2{4, 4}});
    EXPECT_EQ(Where(), Vec2(4, 4));
    Tenths(5);
    EXPECT_FLOAT_EQ(manager->Alpha(), 1);
    ASSERT_TRUE(RunUntil([&] { return Playing() == "PRESS_DOWN"; }, 1));
    std::vector<std::string> presses;
    RunFrames(1, 0.125);
    for (int quarter = 0; quarter < 4; ++quarter) {
        presses.push_back(Playing());
        RunFrames(1, 0.25);
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"PRESS_DOWN", "PRESS_UP", "PRESS_DOWN", "PRESS_UP"}));
    EXPECT_EQ(Where(), Vec2(4, 4));
}

TEST_F(PointerManagerTest, ANewShowRestartsOnItsOwnTargetsAndAHideOrTheMatchEndFadesItOut) {
    manager->ShowPointer(PointerType::Tap, {Vec2{4, 4}});
    Tenths(8);
    manager->ShowPointer(PointerType::Drag, {Vec2{-1, -1}, Vec2{5, -1}});
    RunFrames();
    EXPECT_EQ(Where(), Vec2(-1, -1));
    EXPECT_EQ(manager->CurrentPointerType(), PointerType::Drag);

    manager->HidePointer();
    Tenths(6);
    EXPECT_FLOAT_EQ(manager->Alpha(), 0);
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_EQ(Where(), Vec2(-1, -1)) << "a hidden hand stays put";

    const auto match = Spawn(R"({"components": {"GameLifeCycle": {}}})")->GetComponent<GameLifeCycle>();
    manager->ShowPointer(PointerType::Tap, {Vec2{4, 4}});
    Tenths(6);
    match->OnMatchEnd.Fire(TeamID::TeamOne);
    Tenths(6);
    EXPECT_FLOAT_EQ(manager->Alpha(), 0);
    EXPECT_FALSE(manager->IsShowing());

    EXPECT_THROW(manager->ShowPointer(PointerType::Tap, {}), std::exception);
    TakeErrors();
}

TEST_F(PointerManagerTest, ItStepsAsideAtOnceWhileThePlayerHoldsATowerOrACardAndStartsAgainOnRelease) {
    const auto input = Spawn(R"({"components": {"UserInputState": {}}})")->GetComponent<UserInputState>();
    manager->ShowPointer(PointerType::Drag, {Vec2{0, 1}, Vec2{5, 1}});
    Tenths(9);
    ASSERT_FLOAT_EQ(manager->Alpha(), 1);
    for (const UserInputState::Mode held : {UserInputState::Mode::Aiming, UserInputState::Mode::Placing}) {
        input->SetState(held);
        RunFrames();
        EXPECT_FLOAT_EQ(manager->Alpha(), 0) << "no hand over the handle or the card, from the first frame";
        const Vec2 left = Where();
        Tenths(20);
        EXPECT_FLOAT_EQ(manager->Alpha(), 0);
        EXPECT_EQ(Where(), left) << "it waits";
        EXPECT_TRUE(manager->IsShowing());

        input->SetState(UserInputState::Mode::Idle);
        RunFrames();
        EXPECT_EQ(Where(), Vec2(0, 1)) << "the show starts over from its first target";
        Tenths(9);
        EXPECT_FLOAT_EQ(manager->Alpha(), 1);
    }

    // Shown while something is held, it waits for the release.
    input->SetState(UserInputState::Mode::Aiming);
    manager->ShowPointer(PointerType::Tap, {Vec2{4, 4}});
    Tenths(9);
    EXPECT_FLOAT_EQ(manager->Alpha(), 0);
    input->SetState(UserInputState::Mode::Idle);
    Tenths(9);
    EXPECT_FLOAT_EQ(manager->Alpha(), 1);
    EXPECT_EQ(Where(), Vec2(4, 4));
}

TEST_F(PointerManagerTest, ACallerPointsWhereItsObjectsWereWhenItWasCalled) {
    const Ref<Object> state = Spawn(R"({"children": {"Card": {"position": [1, 2]}, "Spot": {"position": [6, 2]}},
                                        "components": {"PointerCaller": {"pointerType": "Drag",
                                                                         "objects": ["Card", "Spot"]}}})");
    const Ref<PointerCaller> caller = state->GetComponent<PointerCaller>();
    caller->SetEnabled(false);
    caller->ShowPointer();
    EXPECT_FALSE(manager->IsShowing()) << "a caller whose state isn't current is silent";

    caller->SetEnabled(true);
    caller->ShowPointer();
    state->FindChild("Spot")->SetPosition({-6, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return Playing() == "PRESS_UP"; }, 4));
    EXPECT_NEAR(Distance(Where(), Vec2(6, 2)), 0, 0.05f);
}

}  // namespace
}  // namespace tarnex
