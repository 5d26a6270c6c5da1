/*
 * Checks the animated hand that shows a player where to tap or drag, first in a bare scene and
 * then over the cards and towers of a battle. A drag fades in frozen, presses, moves, lifts, fades
 * out and begins again, whereas a tap stays on its point and keeps pressing. Hiding it or the end
 * of the match fades it out; holding a tower or a card only suspends it. The battle tests compare
 * the drawn fingertip with the boxes of cards and towers, and two of them gather faults as text,
 * so that one run reports all the failing ways together.
 */
#include "tutorial/scene/pointer_manager.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/hotbar.h"
#include "battle/view_test.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/ui_rect.h"
#include "engine/physics/collider.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class PointerManagerTest : public SceneTest {
protected:
    PointerManagerTest() {
        // The tests count on these timings: at a tenth of a second a frame, the fade is over after
        // five frames, and the hold that follows it ends at 0.75 s, within the eighth.
        hand = Spawn(R"({"components": {"WorldSkeleton": {"skeletonData": "skeletons/menu/hand"}, "SpineColouring": {},
                         "PointerManager": {"fadeTime": 0.5, "pointerSpeed": 5, "freezeTime": 0.25}}})",
                     "Hand");
        manager = hand->GetComponent<PointerManager>();
        skeleton = hand->GetComponent<WorldSkeleton>();
        RunFrames();
    }

    [[nodiscard]] Vec2 Where() const { return hand->Position().XY(); }
    // An empty name stands for no animation, so callers can compare without a null check.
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
    // The start is a fixed point and the end an object, which the hand keeps following after this
    // call.
    manager->ShowPointer(PointerType::Drag, {Vec2{0, 1}, target});
    EXPECT_EQ(Playing(), "PRESS_DOWN");
    Tenths(3);
    EXPECT_EQ(Where(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(skeleton->timeScale, 0) << "the pose holds while it fades in";
    // 0.3 s into a fade of 0.5 s the alpha is well between the ends; the bounds are loose and
    // don't pin down the exact curve.
    EXPECT_GT(manager->Alpha(), 0.2f);
    EXPECT_LT(manager->Alpha(), 1);
    Tenths(4);  // faded in at 0.5 s, then held for 0.25 s
    EXPECT_FLOAT_EQ(manager->Alpha(), 1);
    EXPECT_FLOAT_EQ(skeleton->timeScale, 1);
    EXPECT_EQ(Where(), Vec2(0, 1));

    Tenths(2);
    // Of the 0.9 s so far, 0.75 s went to fading and holding. The remaining 0.15 s at 5 units a
    // second make about 0.75 along the way from (0, 1) to (2, 0), so x is near 0.67; the bounds
    // allow for whole frames.
    EXPECT_GT(Where().x, 0.4f) << "moving at 5 units a second";
    EXPECT_LT(Where().x, 1.1f);
    target->SetPosition({3, -2, 0});
    // A frame has to pass between the move and the destruction, or the hand would never see the
    // target at (3, -2), the place it must still reach.
    Tenths(1);
    DestroyNow(target);
    ASSERT_TRUE(RunUntil([&] { return Playing() == "PRESS_UP"; }, 3));
    EXPECT_NEAR(Distance(Where(), Vec2(3, -2)), 0, 0.05f) << "it went where the target went, and was last seen";
    ASSERT_TRUE(RunUntil([&] { return manager->Alpha() == 0; }, 2)) << "then it fades out";
    RunFrames(2);
    EXPECT_EQ(Playing(), "PRESS_DOWN") << "and starts over";
    EXPECT_EQ(Where(), Vec2(0, 1));
}

// On the tower the hand hid what the player must press; beside it, within a press's reach, it leaves it in view.
TEST_F(PointerManagerTest, ADragFromTheFieldPressesBesideItsFirstTargetAndPullsFromThere) {
    // The fixture's hand has no rest offset, so it makes way for one that has, and a single
    // PointerManager is left in the scene.
    DestroyNow(hand);
    const Ref<Object> rested = Spawn(R"({"components": {"WorldSkeleton": {"skeletonData": "skeletons/menu/hand"},
        "SpineColouring": {}, "PointerManager": {"fadeTime": 0.5, "pointerSpeed": 5, "freezeTime": 0.25,
        "restOffset": [3, -4]}}})");
    const auto resting = rested->GetComponent<PointerManager>();
    const auto pose = rested->GetComponent<WorldSkeleton>();
    RunFrames();
    // The offset (3, -4) shifts both ends of the drag: (0, 1) becomes (3, -3) and (8, -3) becomes
    // (11, -7). The pull between them keeps its length and direction.
    resting->ShowPointer(PointerType::Drag, {Vec2{0, 1}, Vec2{8, -3}});
    Tenths(3);
    EXPECT_EQ(rested->Position().XY(), Vec2(3, -3)) << "beside the tower while it fades in";
    EXPECT_FLOAT_EQ(pose->timeScale, 0);
    // Brings the time to 0.6 s, after the fade and before the hold ends at 0.75 s, so the hand
    // presses but has not set off.
    Tenths(3);
    EXPECT_FLOAT_EQ(resting->Alpha(), 1);
    EXPECT_EQ(rested->Position().XY(), Vec2(3, -3)) << "pressing where it rests";
    EXPECT_FLOAT_EQ(pose->timeScale, 1);
    float nearest = kInfinity;
    ASSERT_TRUE(RunUntil(
        [&] {
            nearest = std::min(nearest, Distance(rested->Position().XY(), Vec2(0, 1)));
            return Distance(rested->Position().XY(), Vec2(11, -7)) < 0.01f;
        },
        3))
        << "then the drag's pull from there";
    // The resting place is exactly 5 from the tower and the way from there leads further off, so
    // 4.9 leaves room only for rounding.
    EXPECT_GT(nearest, 4.9f) << "never on the tower";
}

TEST_F(PointerManagerTest, ATapStaysOnItsPointAndPressesEveryQuarterSecond) {
    manager->ShowPointer(PointerType::Tap, {Vec2{4, 4}});
    // The call itself places the hand; no frame has run yet.
    EXPECT_EQ(Where(), Vec2(4, 4));
    Tenths(5);
    EXPECT_FLOAT_EQ(manager->Alpha(), 1);
    ASSERT_TRUE(RunUntil([&] { return Playing() == "PRESS_DOWN"; }, 1));
    std::vector<std::string> presses;
    // Half a quarter second moves the samples to the middle of each press or lift, away from the
    // instants at which the animation changes.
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
    // Replaces a tap that is still on show, with no hide in between; a frame later nothing of the
    // old target or type may be left.
    manager->ShowPointer(PointerType::Drag, {Vec2{-1, -1}, Vec2{5, -1}});
    RunFrames();
    EXPECT_EQ(Where(), Vec2(-1, -1));
    EXPECT_EQ(manager->CurrentPointerType(), PointerType::Drag);

    manager->HidePointer();
    // 0.6 s is a little more than the fade of 0.5 s, so the alpha has reached 0.
    Tenths(6);
    EXPECT_FLOAT_EQ(manager->Alpha(), 0);
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_EQ(Where(), Vec2(-1, -1)) << "a hidden hand stays put";

    // The hand has been there since the fixture was built, yet it must also hear the end of a
    // match that appears later.
    const auto match = Spawn(R"({"components": {"GameLifeCycle": {}}})")->GetComponent<GameLifeCycle>();
    manager->ShowPointer(PointerType::Tap, {Vec2{4, 4}});
    Tenths(6);
    match->OnMatchEnd.Fire(TeamID::TeamOne);
    Tenths(6);
    EXPECT_FLOAT_EQ(manager->Alpha(), 0);
    EXPECT_FALSE(manager->IsShowing());

    // A show needs at least one target, and an empty list is refused by throwing.
    EXPECT_THROW(manager->ShowPointer(PointerType::Tap, {}), std::exception);
    TakeErrors();
}

TEST_F(PointerManagerTest, ItStepsAsideAtOnceWhileThePlayerHoldsATowerOrACardAndStartsAgainOnRelease) {
    const auto input = Spawn(R"({"components": {"UserInputState": {}}})")->GetComponent<UserInputState>();
    manager->ShowPointer(PointerType::Drag, {Vec2{0, 1}, Vec2{5, 1}});
    // 0.9 s takes the hand past its fade and hold and on its way, so the first hold below
    // interrupts it in motion.
    Tenths(9);
    ASSERT_FLOAT_EQ(manager->Alpha(), 1);
    for (const UserInputState::Mode held : {UserInputState::Mode::Aiming, UserInputState::Mode::Placing}) {
        input->SetState(held);
        RunFrames();
        EXPECT_FLOAT_EQ(manager->Alpha(), 0) << "no hand over the handle or the card, from the first frame";
        const Vec2 left = Where();
        // Two seconds would be ample for a fade in, so an alpha still at 0 shows that the hand
        // waits for the release and not for a timer.
        Tenths(20);
        EXPECT_FLOAT_EQ(manager->Alpha(), 0);
        EXPECT_EQ(Where(), left) << "it waits";
        // The show is suspended, not ended, in contrast to HidePointer, and so a release can start
        // it again.
        EXPECT_TRUE(manager->IsShowing());

        input->SetState(UserInputState::Mode::Idle);
        RunFrames();
        EXPECT_EQ(Where(), Vec2(0, 1)) << "the show starts over from its first target";
        // Back at full alpha, the hand is ready for the second mode to be tried from the same
        // state.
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
    // The caller hands over positions, not the objects, so moving the spot afterwards doesn't bend
    // the drag: it still ends at (6, 2). A drag given the object itself would follow it.
    state->FindChild("Spot")->SetPosition({-6, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return Playing() == "PRESS_UP"; }, 4));
    EXPECT_NEAR(Distance(Where(), Vec2(6, 2)), 0, 0.05f);
}

class PointerOverTheHandTest : public ViewTest {
protected:
    static EntityPtr Card(const std::string& id) { return Service<EntityDB>()->All().At(id + "-building"); }
    static Rect BoxOf(Object& object) { return UiRect::Of(object)->WorldRect(); }
    /// Where the hand's fingertip is drawn: its sprite's pivot, on the joint of its slot.
    static Vec2 Fingertip(Object& hand) {
        // The joint is given in the skeleton's own space, so it goes through the hand's transform
        // before it can be compared with boxes in the world.
        return Affine2::From(hand.LocalToWorld())(hand.GetComponent<WorldSkeleton>()->BoneTransform("hand").origin);
    }
};

// The way from a card straight to a drop low across the field crossed the cards beside it, slowly enough to read as
// pointing at them, and the rest that keeps a tower's aim handle in view put the palm over the next card.
TEST_F(PointerOverTheHandTest, ADragFromACardPointsAtThatCardFromItsFadeInUntilItHasLeftTheHand) {
    Start();
    Watch(kLeft);
    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    hotbar->OnNewHand({Card("lantern"), Card("basic-turret"), Card("machine-gun"), Card("shield"), Card("laser")}, {},
                      Card("heal"));
    const Ref<PointerManager> manager = Service<PointerManager>();
    Object& hand = manager->GetObject();
    std::vector<std::string> faults;
    // Counts the ways that were seen to leave the cards. Without it a hand that never appeared or
    // never moved would yield no faults and pass.
    int outOfTheHand = 0;
    // Two sizes of the same shape and a wider one, as the cards and the visible field are fitted
    // to the screen.
    for (const auto& [width, height] : {std::pair{1280, 720}, {960, 540}, {2560, 1080}}) {
        Screen::Set(width, height);
        Wait(1);  // dealt, and fitted to the screen
        const auto& cards = hotbar->Entries();
        ASSERT_EQ(cards.size(), 5u);
        for (std::size_t pointed = 0; pointed < cards.size(); ++pointed) {
            // Low on either side, where the way out of the hand is flattest.
            for (const float side : {0.05f, 0.95f}) {
                const Vec2 drop = Camera::Main()->VisibleRect().PointAt({side, 0.4f});
                // The first target is the card's container and the second a fixed point on the
                // field.
                manager->ShowPointer(PointerType::Drag, {cards[pointed]->Container, drop});
                const Rect mine = BoxOf(cards[pointed]->GetObject());
                bool left = false;
                std::string fault;
                // Once out of the hand, a second more for a way that comes back among the cards.
                float out = 0;
                for (float seconds = 0; seconds < 10 && out < 1; seconds += Time::Delta()) {
                    Step();
                    const Vec2 tip = Fingertip(hand);
                    // Stays true once the hand has been outside its card's box, even if it comes
                    // back over it.
                    left = left || !mine.Contains(hand.Position().XY());
                    // The tip counts as among the cards while it is lower than a quarter of a card
                    // above their top edge, except within a card's height of the drop. With cards
                    // 4 high and their top at y -10, that means below -9 and more than 4 from the
                    // drop.
                    const bool among = tip.y < mine.YMax() + mine.height / 4 && Distance(tip, drop) > mine.height;
                    // Time out of the hand adds up and is not reset, so a way that dips back among
                    // the cards is still watched until a full second has been gathered.
                    if (left && !among) out += Time::Delta();
                    // Judges only a visible hand among the cards, and stops at the first fault of
                    // a way, so each way adds at most one line to the report.
                    if (manager->Alpha() == 0 || !among || !fault.empty()) continue;
                    for (const Ref<HotbarEntry>& other : cards) {
                        const Rect theirs = BoxOf(other->GetObject());
                        // The distance is 0 for a tip inside a box. Another card is passed over
                        // only if it is strictly further away than the pointed one, so a tie
                        // counts as a fault.
                        if (other == cards[pointed] ||
                            Distance(theirs.ClosestPoint(tip), tip) > Distance(mine.ClosestPoint(tip), tip))
                            continue;
                        fault = LogFormatter::Format(
                            "%x%: from the card at % to %, at % s its fingertip at % is nearer "
                            "the card at %",
                            width, height, mine.Center(), drop, seconds, tip, theirs.Center());
                    }
                }
                if (!fault.empty()) faults.push_back(fault);
                outOfTheHand += out > 0 ? 1 : 0;
            }
        }
    }
    // The screen size is shared state that outlives this test, so the default is put back for
    // those that follow.
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    EXPECT_THAT(faults, testing::IsEmpty());
    // Three screen sizes, five cards and two sides make the 30 ways.
    EXPECT_EQ(outOfTheHand, 30) << "every way seen out of the hand";
}

// On the tower the hand hid what the player must press. From either side, and whichever way it pulls, it rests and
// presses beside the tower, where a press still takes that tower, and pulls from there as the aim is pulled.
TEST_F(PointerOverTheHandTest, ADragFromATowerPressesWithinReachOfItAndBesideIt) {
    Start();
    const OrderedMap<TeamID, std::uint32_t> towers{{kLeft, IdOf(Build(kLeft, "shield-building", -25.0f))},
                                                   {kRight, IdOf(Build(kRight, "shield-building", 25.0f))}};
    Wait(6);
    // Both sides join at this same frame, so each client starts from the same moment of the
    // battle.
    const std::size_t end = FrameNumber();
    std::vector<std::string> faults;
    for (const auto& [team, id] : towers) {
        BecomeClientWithView(team, end);
        Wait(1);
        const Ref<Object> tower = Find(id);
        ASSERT_TRUE(tower);
        const Ref<PointerManager> manager = Service<PointerManager>();
        Object& hand = manager->GetObject();
        const Rect body = tower->GetComponent<Collider>()->WorldBounds().XY();
        // Mirrors the pulls so that each side drags away from the middle of the field: the first
        // is (-5, -3) for the left tower at x -25 and (5, -3) for the right one.
        const float away = team == kLeft ? -1.0f : 1.0f;
        // The trainings' pulls: a laser's, a cannon's and a shield's turned towards a laser up ahead.
        for (const Vec2 pull : {Vec2{5 * away, -3}, Vec2{5 * away, 0}, Vec2{4.3f * away, -2.5f}}) {
            const Vec2 aim = tower->Position().XY() + pull;
            manager->ShowPointer(PointerType::Drag, {tower, aim});
            std::optional<Vec2> press;
            // rest is the hand's place on the first frame it can be seen; press is the fingertip
            // on the first frame that the pose runs while the hand is still there.
            std::optional<Vec2> rest;
            bool reached = false;
            for (float seconds = 0; seconds < 4 && !reached; seconds += Time::Delta()) {
                Step();
                // Measured from the resting place, not from the tower, so it holds only if both
                // ends of the drag are shifted alike. The check of rest comes first because it
                // stays empty until the hand is visible.
                reached = rest && Distance(hand.Position().XY() - *rest, pull) < 0.01f;
                if (manager->Alpha() == 0) continue;
                if (!rest) rest = hand.Position().XY();
                // Until it sets off with the pull.
                if (Distance(hand.Position().XY(), *rest) > 0.001f) continue;
                const Vec2 tip = Fingertip(hand);
                if (!press && hand.GetComponent<WorldSkeleton>()->timeScale == 1) press = tip;
                if (body.Contains(tip)) {
                    faults.push_back(LogFormatter::Format("pulling % at % s: the fingertip at % on the tower at %",
                                                          pull, seconds, tip, body.Center()));
                }
            }
            ASSERT_TRUE(press) << "the hand pressed";
            EXPECT_TRUE(reached) << "and pulled from there as the aim is pulled";
            // Asks the player's own tower input what a press would take. PickTower works in screen
            // coordinates, so the fingertip's place in the world is converted first.
            const auto picker = Service<LocalUser>()->GetComponent<UserTowerInput>();
            EXPECT_EQ(picker->PickTower(OnScreen(*press)), tower) << LogFormatter::Format(
                "a press where the hand presses, at %, takes the tower at %", *press, body.Center());
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// In the shield battle the laser stands in a pit low in the field, where below it lies the hand of cards: the hand
// presses beside it without covering a card, and still within a press's reach of the laser.
TEST_F(PointerOverTheHandTest, ADragFromATowerLowInTheFieldKeepsClearOfTheCards) {
    Start("TutorialShield");
    const std::uint32_t id = IdOf(Build(kLeft, "laser-building", Vec2{-14, -15.1f}));
    Wait(6);
    Watch(kLeft);
    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    hotbar->OnNewHand({Card("lantern"), Card("basic-turret"), Card("machine-gun"), Card("shield"), Card("laser")}, {},
                      Card("heal"));
    Wait(1);
    const Ref<Object> tower = Find(id);
    ASSERT_TRUE(tower);
    const Ref<PointerManager> manager = Service<PointerManager>();
    Object& hand = manager->GetObject();
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1080}}) {
        Screen::Set(width, height);
        Wait(1);
        manager->ShowPointer(PointerType::Drag, {tower, tower->Position().XY() + Vec2{-5, -3}});
        // The pose runs again once the fade is over, which marks the press. The hand has not set
        // off yet, so the tip measured next is where the press falls.
        ASSERT_TRUE(RunUntil([&] { return hand.GetComponent<WorldSkeleton>()->timeScale == 1; }, 2)) << "pressing";
        const Vec2 tip = Fingertip(hand);
        for (const Ref<HotbarEntry>& card : hotbar->Entries()) {
            // Four points from the fingertip down to (2, -3) stand in for the outline of the hand;
            // one of them inside the box is enough to cover the card.
            const Rect box = BoxOf(card->GetObject());
            // The palm reaches down and to the right of the fingertip.
            const bool over = std::ranges::any_of(std::array{Vec2{0, 0}, Vec2{0, -1.5f}, Vec2{1, -2.5f}, Vec2{2, -3}},
                                                  [&](Vec2 part) { return box.Contains(tip + part); });
            EXPECT_FALSE(over) << LogFormatter::Format("%x%: the hand at % over the card at %", width, height, tip,
                                                       box.Center());
        }
        // Both checks bound the resting place: the tip must lie outside the tower's bounds, yet
        // near enough for a press there to take the tower. Moving the rest further from the cards
        // can break either of them.
        EXPECT_FALSE(tower->GetComponent<Collider>()->WorldBounds().XY().Contains(tip));
        EXPECT_EQ(Service<LocalUser>()->GetComponent<UserTowerInput>()->PickTower(OnScreen(tip)), tower)
            << width << "x" << height;
    }
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace tarnex
