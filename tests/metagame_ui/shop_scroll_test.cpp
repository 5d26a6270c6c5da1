#include "base/preferences.h"
#include "engine/canvas/scroll_view.h"
#include "metagame_ui/shop/shop_scrolling.h"
#include "support/ui_test.h"

namespace tarnex {
namespace {

class ShopScrollTest : public UiTest {
protected:
    // A first visit: the shop greets the player by panning from its right end to its left in 1.5 s.
    void OpenShop() {
        Show(R"("Shelf": {"components": {"UiRect": {"size": [800, 400]}, "ScrollView": {"direction": "Horizontal"},
                                         "ScrollThroughShop": {}},
                       "children": {"Row": {"components": {"UiRect": {"anchor": "StretchLeft", "size": [4000, 0]},
                                                           "UiImage": {}}}}})");
        shelf = Find<ScrollView>("Shelf");
        RunFrames(30);
        ASSERT_LT(shelf->HorizontalPosition(), 0.95f);
        ASSERT_GT(shelf->HorizontalPosition(), 0.05f);
    }

    Ref<ScrollView> shelf;
};

// Whatever the player does to aim at what the pan shows stops it there, so that the click lands on what they aimed at.
TEST_F(ShopScrollTest, ThePanStopsWhereThePlayerStartsToAim) {
    const std::pair<const char*, void (*)()> aims[] = {
        {"a moving mouse", [] { Input::FeedPointerMove(Input::PointerPosition() + Vec2{60, -20}); }},
        {"the wheel", [] { Input::FeedWheel({0, -1}); }},
        {"a press", [] { Input::FeedPointerDown({960, 540}); }},
    };
    for (const auto& [name, aim] : aims) {
        SCOPED_TRACE(name);
        Preferences::DeleteAll();
        Input::Reset();
        OpenShop();
        aim();
        RunFrames();
        const float stopped = shelf->HorizontalPosition();
        RunFrames(120);
        EXPECT_NEAR(shelf->HorizontalPosition(), stopped, 0.02f);
        EXPECT_GT(shelf->HorizontalPosition(), 0.05f);
        Input::FeedReleaseAll();
        DestroyNow(root);
        RunFrames();
    }
}

TEST_F(ShopScrollTest, AStillPointerLetsThePanReachTheFirstSection) {
    OpenShop();
    RunFrames(120);
    EXPECT_NEAR(shelf->HorizontalPosition(), 0, 0.001f);
    EXPECT_EQ(Preferences::GetString(ScrollThroughShop::kVisitedKey), "visited");
}

}  // namespace
}  // namespace tarnex
