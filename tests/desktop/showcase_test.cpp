/*
 * Samples colours from a drawn showcase scene at two window shapes, then counts the allocations of
 * a scene that has settled. Both fixtures load it through one function, which resets the engine
 * before it sets the content roots and loads.
 */
#include "base/files.h"
#include "engine/canvas/ui_rect.h"
#include "engine/scene/content.h"
#include "support/allocations.h"
#include "support/blind_device.h"
#include "support/drawing_test.h"

namespace tarnex {
namespace {

void LoadShowcase() {
    Engine::Reset();
    Content::SetRoots({Paths::Content(), std::filesystem::canonical(Paths::Content()) / "../tests/desktop/showcase"});
    Scenes::Load("Showcase");
}

class Showcase : public DrawingTest, public testing::WithParamInterface<WindowSize> {
protected:
    Showcase() : DrawingTest(GetParam()) {
        LoadShowcase();
        Capture();
        camera = Camera::Main();
    }

    /// At fractions of a canvas element's rectangle.
    std::string ColorIn(const std::string& name, Vec2 fraction) const {
        // Fractions of the element's own rectangle keep a sample on the same spot when the
        // window's shape moves the element.
        return ColorAt(Object::Find("Canvas/" + name)->GetComponent<UiRect>()->WorldRect().PointAt(fraction));
    }
};

TEST_P(Showcase, EveryKindOfThingIsWhereItBelongs) {
    const auto isBlue = testing::MatchesRegex("#[12][78][de]");
    EXPECT_THAT(ColorIn("Portrait", {0.15f, 0.8f}), isBlue);
    EXPECT_EQ(ColorIn("Dial", {0.7f, 0.3f}), "#1c9");
    EXPECT_NE(ColorIn("Dial", {0.3f, 0.7f}), "#1c9") << "the last quarter is not filled";
    EXPECT_THAT(ColorAt({0, -2.45f}), testing::StartsWith("#f")) << "the flame is already burning";

    // A single sample could fall on a letter, its outline or a gap, so about a thousand samples
    // along one line are pooled and the set keeps the distinct colours.
    std::set<std::string> title;
    for (float x = 0; x < 1; x += 0.001f) title.insert(ColorIn("Title", {x, 0.45f}));
    EXPECT_THAT(title, testing::IsSupersetOf({"#fff", "#fe8", "#112"})) << "letters, coloured letters and outline";

    // The tower's own colour isn't fixed here: the test notes what is drawn at the spot, hides the
    // tower, captures again and expects a difference.
    const std::string withTower = ColorAt({-4.2f, -2.5f});
    Object::Find("Tower")->SetActive(false);
    Capture();
    EXPECT_NE(ColorAt({-4.2f, -2.5f}), withTower) << "the skeleton was drawn";
}

INSTANTIATE_TEST_SUITE_P(Shapes, Showcase, testing::Values(WindowSize{960, 720}, WindowSize{1260, 540}));

class SteadyFrame : public SceneTest, public testing::WithParamInterface<bool> {};

TEST_P(SteadyFrame, AllocatesNothing) {
    std::optional<BlindDevice> blind;
    std::optional<DesktopWindow> window;
    if (GetParam()) {
#if __has_feature(address_sanitizer)
        GTEST_SKIP()
            << "Under the sanitizers the GL driver's own allocations are counted too; the release build checks this.";
#endif
        window.emplace(WindowSettings{.size = WindowSize{960, 720}, .offscreen = true});
    } else {
        blind.emplace();
    }
    // Loading must allocate, so a count above zero shows that the counter works. The two seconds
    // that follow let buffers and caches fill before the strict count.
    EXPECT_GT(CountAllocations([] {
                  LoadShowcase();
                  RunFor(2);
              }),
              0u);
    EXPECT_EQ(CountAllocations([] { RunFrames(60); }), 0u);
    // Without a draw call, the zero above would prove nothing about drawing.
    EXPECT_GT(Drawing::DrawCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, SteadyFrame, testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenGl" : "DoNothing"; });

}  // namespace
}  // namespace tarnex
