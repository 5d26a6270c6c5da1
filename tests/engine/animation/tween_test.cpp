/*
 * Runs tweens on one object and compares its position, scale and rotation, and the order of
 * callbacks, with values worked out by hand. The first test checks the easing curves without a
 * scene; the others move time by frames of 0.125. SlideTo builds a linear move, so that a position
 * halfway through can be read straight from the elapsed time. Note builds callbacks that append to
 * a shared list, which shows what ran, how often and in which order.
 */
#include "engine/animation/tween.h"

#include "engine/canvas/ui_rect.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TweenTest : public SceneTest {
protected:
    // The step is exact in binary, so most results can be compared without a tolerance. Times have
    // to be multiples of 0.125, as others are rounded to whole frames.
    static void Pass(double seconds) { RunFrames(RoundToInt(seconds * 8), 0.125); }
    float X() const { return object->LocalPosition().x; }
    Tween SlideTo(float x, float seconds) const { return Tweens::LocalMoveX(object, x, seconds).SetEase(Ease::Linear); }
    Callback<> Note(std::string text) {
        // The text is captured by value because the parameter is gone when the tween calls back.
        return Callback<>::Unowned([this, text] { notes.push_back(text); });
    }

    Ref<Object> object = Object::Create("Target");
    std::vector<std::string> notes;
};

TEST(Easing, MatchesKnownValuesAndEndsExactly) {
    // An empty Easing decelerates: 1 - 0.5 * 0.5 = 0.75. The number after OutBack sets its
    // overshoot: with 3, halfway gives 1 - 4 * 0.125 + 3 * 0.25 = 1.25.
    const std::tuple<Easing, float, float> cases[] = {
        {{}, 0.5f, 0.75f},
        {{Ease::InCubic}, 0.5f, 0.125f},
        {{Ease::InOutQuad}, 0.25f, 0.125f},
        {{Ease::OutBack}, 0.5f, 1.0876975f},
        {{Ease::OutBack, 3}, 0.5f, 1.25f},
        {{Ease::OutCirc}, 0.2f, 0.6f},
        {{Ease::OutElastic, 2.5f, -0.2f}, 0.05f, -0.620185f},
    };
    for (const auto& [easing, time, value] : cases)
        EXPECT_NEAR(easing.Evaluate(time), value, 1e-4) << EnumName(easing.ease);
    for (const auto& member : DescribeEnum(Ease{}).members) {
        const Easing easing{static_cast<Ease>(member.value)};
        EXPECT_NEAR(easing.Evaluate(1e-5f), 0, 0.01) << member.name;
        // The end is compared exactly, since a curve that stops just short of 1 would leave its
        // target beside the goal.
        EXPECT_EQ(easing.Evaluate(2, 2), 1) << member.name;
    }
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndCompletesOnce) {
    const Tween tween = SlideTo(10, 1).SetDelay(0.5f).OnComplete(Note("done"));
    Pass(0.25);
    // The move falls within the delay, so the slide starts from x = 2. At 1.0 it is half done: 2 +
    // 8 * 0.5 = 6, and y keeps the 7 set here.
    object->SetLocalPosition({2, 7, 0});
    Pass(0.75);
    EXPECT_EQ(object->LocalPosition(), Vec3(6, 7, 0));
    EXPECT_TRUE(tween.IsPlaying());
    Pass(2);
    // Killing with completion must not report "done" again for a tween that has already ended.
    tween.Kill(true);
    EXPECT_EQ(X(), 10);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_THAT(notes, ElementsAre("done"));
}

TEST_F(TweenTest, ASequenceRunsItsStepsInOrderEvenInOneLeap) {
    const auto build = [&] {
        object->SetLocalPosition({});
        // Join starts the scale together with the first slide, and its full second makes the
        // interval run from 1 to 1.5. The second slide then takes 1.5 to 2.5 and is halfway from 4
        // to 0 at time 2.
        return Tweens::NewSequence()
            .AppendCallback(Note("first"))
            .Append(SlideTo(4, 0.5f))
            .Join(Tweens::Scale(object, 3, 1).OnComplete(Note("scaled")))
            .AppendInterval(0.5f)
            .Append(SlideTo(0, 1))
            .InsertCallback(1.25f, Note("inserted"))
            .OnComplete(Note("last"));
    };
    const Tween sequence = build();
    Pass(2);
    EXPECT_EQ(X(), 2);
    Pass(0.5);
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_THROW(sequence.AppendInterval(1), Failure);
    const auto played = std::exchange(notes, {});
    EXPECT_THAT(played, ElementsAre("first", "scaled", "inserted", "last"));

    // Completing a fresh sequence at once has to run the same callbacks in the same order as
    // playing it.
    build().Kill(true);
    EXPECT_EQ(notes, played);
}

TEST_F(TweenTest, LoopsRestartOrComeBack) {
    for (const auto& [type, expected] : {std::pair(LoopType::Restart, std::vector{4.0f, 2.0f, 4.0f, 4.0f}),
                                         std::pair(LoopType::Yoyo, std::vector{4.0f, 6.0f, 4.0f, 4.0f})}) {
        object->SetLocalPosition({});
        const Tween loop =
            Tweens::NewSequence().Append(SlideTo(4, 0.5f)).Append(SlideTo(8, 0.5f)).SetLoops(Tween::kForever, type);
        std::vector<float> seen;
        // The running times are 0.5, 1.25, 1.5 and 2.5. At 1.25 a restarted loop is 0.25 into its
        // cycle, at 2, while a returning one is on its way back from 8, at 6.
        for (const double seconds : {0.5, 0.75, 0.25, 1.0}) {
            Pass(seconds);
            seen.push_back(X());
        }
        EXPECT_EQ(seen, expected);
        // An endless loop would go on moving the object during the next round.
        loop.Kill();
    }
}

TEST_F(TweenTest, ARestartingSequenceRepeatsItsCallbacks) {
    // No handle is kept, and the sequence plays on regardless. Both ends of the 0.25 cycle carry a
    // callback, so "b" and the next "a" fall on the same moment.
    Tweens::NewSequence().AppendCallback(Note("a")).AppendInterval(0.25f).AppendCallback(Note("b")).SetLoops(2);
    Pass(1);
    EXPECT_THAT(notes, ElementsAre("a", "b", "a", "b"));
}

TEST_F(TweenTest, FollowsPauseAndTimeScales) {
    const Tween tween = SlideTo(8, 1).SetTimeScale(2);
    Tweens::RotateBy(object, {0, 0, 720}, 2).SetEase(Ease::Linear).SetUnscaled();
    Pass(0.125);
    tween.Pause();
    Pass(0.25);
    tween.Play();
    Time::SetScale(0);
    // The slide moved only in the first 0.125, at double speed: 8 * 0.25 = 2. The unscaled
    // rotation ran for all 1.25 seconds: 450 degrees, which reads as 90.
    Pass(0.875);
    EXPECT_EQ(X(), 2);
    EXPECT_NEAR(object->LocalEulerAngles().z, 90, 0.01);
}

TEST_F(TweenTest, DiesWithItsTargetAndReleasesWhoeverWaits) {
    const Tween alone = SlideTo(1, 9).OnComplete(Note("never"));
    const Tween endless = Tweens::NewSequence().Append(SlideTo(1, 1)).SetLoops(Tween::kForever);
    // The tween is passed as a parameter, which the coroutine keeps in its own frame; a capture
    // would die with the temporary lambda. As the loop is endless, only the death of the tween can
    // release the waiter.
    const SequenceHandle waiter = StartUnhosted([](Tween tween) -> Sequence { co_await tween; }(endless));
    Pass(0.5);
    EXPECT_TRUE(waiter.IsRunning());
    Destroy(object);
    Pass(0.5);
    EXPECT_FALSE(alone.IsActive() || endless.IsActive() || waiter.IsRunning());
    EXPECT_TRUE(notes.empty());
}

TEST_F(TweenTest, KillingByTargetSilencesStepsButKeepsTheSequence) {
    const Ref<UiRect> rect = UiRect::Of(*object);
    Tweens::Scale(object, 5, 1).OnComplete(Note("never"));
    Tweens::NewSequence().Append(Tweens::AnchoredX(rect, 9, 1)).AppendCallback(Note("went on"));
    EXPECT_TRUE(Tweens::IsTweening(object));
    // Killing by the rect also reaches the scale tween that was started on its object. The
    // sequence merely loses that step and still gets to its callback.
    Tweens::Kill(rect);
    EXPECT_FALSE(Tweens::IsTweening(object));
    Pass(1);
    EXPECT_EQ(object->LocalScale(), Vec3::One());
    EXPECT_EQ(rect->AnchoredPosition(), Vec2());
    EXPECT_THAT(notes, ElementsAre("went on"));
}

TEST_F(TweenTest, ACallbackMayFailOrKillItsOwnSequence) {
    Tween sequence = Tweens::NewSequence();
    // A callback that throws is logged and the sequence goes on. The third empties the outer
    // handle before killing, so the sequence ends from within its own update and "never" is not
    // reached.
    sequence.AppendCallback([] { Fail("broken"); })
        .AppendCallback(Note("reached"))
        .AppendCallback(Callback<>::Unowned([&] { std::exchange(sequence, {}).Kill(); }))
        .AppendCallback(Note("never"));
    Pass(0.25);
    EXPECT_THAT(notes, ElementsAre("reached"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));
}

}  // namespace
}  // namespace tarnex
