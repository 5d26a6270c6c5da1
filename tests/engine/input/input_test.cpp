#include "engine/input/input.h"

#include "support/scene_test.h"

namespace tarnex {
namespace {

using Polling = SceneTest;

// A slow frame can hold a whole drag: where it began must still be known.
TEST_F(Polling, ADragWithinOneFrameShowsBothEdgesOnceAndWhereEachWas) {
    Input::FeedPointerDown({10, 20});
    Input::FeedPointerMove({60, 20});
    Input::FeedPointerUp({61, 20});
    EXPECT_FALSE(Input::PointerDown());
    RunFrames();
    EXPECT_TRUE(Input::PointerDown() && Input::PointerUp() && !Input::PointerHeld());
    EXPECT_EQ(Input::PressPosition(), Vec2(10, 20));
    EXPECT_EQ(Input::PointerPosition(), Vec2(61, 20));
    RunFrames();
    EXPECT_FALSE(Input::PointerDown() || Input::PointerUp());
}

// A release, the way to the next press and that press fed within one frame, as a tool or a hand going from one gesture
// to the next makes them when frames are slow: the release ends its own press where it let go, and the rest comes in
// the next frame.
TEST_F(Polling, WhatFollowsAReleaseInTheSameFrameWaitsForTheNextFrame) {
    Input::FeedPointerDown({10, 20});
    RunFrames();
    Input::FeedPointerMove({60, 20});
    Input::FeedPointerUp({61, 20});
    Input::FeedPointerMove({5, 5});
    Input::FeedPointerDown({5, 5});
    Input::FeedKeyDown(KeyCode::T);
    Input::FeedPointerUp({6, 5});
    RunFrames();
    EXPECT_TRUE(Input::PointerUp() && !Input::PointerDown() && !Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(61, 20));
    EXPECT_FALSE(Input::KeyDown(KeyCode::T)) << "what came after waits with it";
    EXPECT_EQ(Input::Events().size(), 2U);
    RunFrames();
    EXPECT_TRUE(Input::PointerDown() && Input::PointerUp() && Input::KeyDown(KeyCode::T));
    EXPECT_EQ(Input::PressPosition(), Vec2(5, 5));
    EXPECT_EQ(Input::PointerPosition(), Vec2(6, 5));
    RunFrames();
    EXPECT_FALSE(Input::PointerDown() || Input::PointerUp());
}

TEST_F(Polling, OnlyTheFirstFingerIsThePrimaryPointer) {
    Input::FeedPointerDown({1, 1}, 0);
    RunFrames();
    Input::FeedPointerDown({9, 9}, 1);
    RunFrames();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(1, 1));

    Input::FeedPointerUp({1, 1}, 0);
    RunFrames();
    EXPECT_TRUE(Input::PointerUp() && !Input::PointerHeld());
    EXPECT_EQ(Input::TouchPosition(0), Vec2(9, 9));
}

TEST_F(Polling, KeyRepeatsAreNoNewPressAndLosingTheFocusReleasesAll) {
    Input::FeedKeyDown(KeyCode::T);
    RunFrames();
    EXPECT_TRUE(Input::KeyDown(KeyCode::T));
    Input::FeedKeyDown(KeyCode::T);
    RunFrames();
    EXPECT_TRUE(Input::KeyHeld(KeyCode::T) && !Input::KeyDown(KeyCode::T));

    Input::FeedPointerDown({5, 5});
    Input::FeedReleaseAll();
    RunFrames();
    EXPECT_TRUE(Input::KeyUp(KeyCode::T));
    EXPECT_FALSE(Input::PointerHeld());
}

}  // namespace
}  // namespace tarnex
