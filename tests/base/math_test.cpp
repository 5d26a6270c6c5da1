/*
 * Checks the math types against values that can be worked out by hand, with the weight on edge
 * cases: halves, zero vectors, opposite directions, flat matrices and zero time steps. Rotated
 * results go through Near, which allows for rounding. The curve and gradient cases build their
 * subject from JSON and sample it at one time each.
 */
#include "base/math.h"

#include <gtest/gtest.h>

#include "base/curve.h"
#include "base/json.h"

namespace tarnex {
namespace {

// Accepts a distance below 0.001 and prints both vectors on failure. The angles passed in are
// compared as plain numbers, so 0 and 360 would not match.
testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
    if (Distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToString(actual) << " is not " << ToString(expected);
}

TEST(Math, RoundsHalvesToEvenAndSaturates) {
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. A value beyond
    // int stops at its limit, and NaN gives 0.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-1.5, -2}, {1e30, INT32_MAX}, {NAN, 0}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(Math, EulerAnglesSurviveARoundTrip) {
    // Many angle triples describe the same rotation, so the inputs are ones that must come back
    // unchanged. At x = 90 the other two angles turn about one axis, and the whole turn has to
    // return in y.
    for (Vec3 angles : {Vec3(0, 0, 270), Vec3(0, 180, 0), Vec3(0, 180, 45), Vec3(30, 200, 10), Vec3(90, 40, 0)}) {
        EXPECT_TRUE(Near(Quat::Euler(angles).EulerAngles(), angles));
    }
    EXPECT_TRUE(Near(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up()));
    EXPECT_EQ(Quat::Euler(0, 180, 0) * Vec3(1, 2, 0), Vec3(-1, 2, 0));
}

TEST(Math, RotationsBetweenDirectionsStayInThePlane) {
    // Opposite directions leave the axis open. Taking up to down fixes it as z, which keeps flat
    // content in its plane.
    const Quat about = Quat::FromTo(Vec3::Right(), Vec3::Left());
    EXPECT_TRUE(Near(about * Vec3::Up(), Vec3::Down()));
    const Quat look = Quat::LookRotation(Vec3::Forward(), Vec3::Left());
    EXPECT_TRUE(Near(look * Vec3::Up(), Vec3::Left()));
    EXPECT_TRUE(Near(RotateTowards(Vec3(2, 0, 0), Vec3::Down(), 45), Vec2(2, 0).Rotated(-45)));
    EXPECT_FLOAT_EQ(SignedAngle(Vec2::Up(), Vec2::Right()), -90);
}

TEST(Math, ZeroVectorsGiveZeroOrTheIdentity) {
    EXPECT_EQ(Vec3().Normalized(), Vec3());
    EXPECT_EQ(Quat::FromTo({-1, -1, -1}, {}), Quat());
    EXPECT_EQ(Quat::LookRotation({}), Quat());
    // A zero scale can't be inverted; its Inverse must send points to zero instead of dividing by
    // zero.
    EXPECT_EQ(Mat4::Scale({}).Inverse().TransformPoint({1, 2, 3}), Vec3());
}

TEST(Math, InverseUndoesMirroredSkewedAndFlatTransforms) {
    // Depth 0 flattens z and makes the matrix singular, yet the point still comes back because its
    // own z is 0. The -2 mirrors, and rotating inside an uneven scale skews.
    for (float depth : {2.0f, 0.0f}) {
        const Mat4 matrix =
            Mat4::Trs({3, -4, 5}, Quat::Euler(0, 180, 20), {-2, 0.5f, depth}) * Mat4::Rotate(Quat::Euler(0, 0, 35));
        EXPECT_TRUE(Near(matrix.Inverse().TransformPoint(matrix.TransformPoint({7, -1, 0})), {7, -1, 0}));
    }
}

TEST(Math, SmoothDampArrivesWithoutOvershooting) {
    float value = 0, velocity = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // Every seventh frame, from frame 0, has a zero time step, as in a paused game. The check
        // below also fails on NaN, since a comparison with NaN is false.
        const float next = SmoothDamp(value, 10, velocity, 0.2f, frame % 7 == 0 ? 0 : 0.02f);
        ASSERT_TRUE(next >= value && next <= 10) << frame;
        value = next;
    }
    EXPECT_NEAR(value, 10, 1e-3);
}

TEST(Color, ReadsHexAndConvertsBothWays) {
    EXPECT_EQ(Color::FromHex("#f80")->ToHex(), "#FF8800FF");
    EXPECT_EQ(Color::FromHex("12345678")->ToHex(), "#12345678");
    // "#-1-1-1" has six characters after the hash, so the length alone would pass; a sign must not
    // be read as part of a digit pair.
    for (const char* bad : {"", "#12", "#12345", "#ggg", "#-1-1-1"}) EXPECT_FALSE(Color::FromHex(bad)) << bad;
    const Vec3 hsv = Color::FromHex("#2080c0")->ToHsv();
    EXPECT_EQ(Color::FromHsv(hsv.x, hsv.y, hsv.z).ToHex(), "#2080C0FF");
}

TEST(Curve, InterpolatesItsKeysAndHoldsOutsideThem) {
    // A bare number is a constant curve and an empty list gives 0. Smooth at 0.25 is 3t² - 2t³ =
    // 0.1875 - 0.03125 = 0.15625. A third number in a key is its slope: slopes 0 and 2 give 0.5 -
    // 0.25 = 0.25 halfway.
    const std::tuple<const char*, float, float> cases[] = {{"[]", 1, 0},
                                                           {"3", 9, 3},
                                                           {"[[0,1],[2,5]]", 0.5f, 2},
                                                           {"[[0,1],[2,5]]", -1, 1},
                                                           {"[[0,1],[2,5]]", 3, 5},
                                                           {R"({"smooth":[[0,0],[1,1]]})", 0.25f, 0.15625f},
                                                           {"[[0,0,0],[1,1,2]]", 0.5f, 0.25f}};
    for (const auto& [text, time, value] : cases) {
        EXPECT_FLOAT_EQ(Curve::FromJson(Json::Parse(text)).Evaluate(time), value) << text;
    }
    // Three colours sit at 0, 0.5 and 1, so 0.75 is halfway from opaque white to fully transparent
    // red.
    EXPECT_EQ(Gradient::FromJson(Json::Array({"#000", "#fff", "#f000"})).Evaluate(0.75f), Color(1, 0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace tarnex
