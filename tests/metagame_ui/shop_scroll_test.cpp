#include <functional>

#include "base/preferences.h"
#include "engine/canvas/scroll_view.h"
#include "metagame_ui/shop/shop_scrolling.h"
#include "support/ui_test.h"

namespace tarnex {
namespace {

class ShopScrollTest : public UiTest {
protected:
    void EnterShop() {
        Show(R"("Shelf": {"components": {"UiRect": {"size": [800, 400]}, "ScrollView": {"direction": "Horizontal"},
                                         "ScrollThroughShop": {}},
                       "children": {"Row": {"components": {"UiRect": {"anchor": "StretchLeft", "size": [4000, 0]},
                                                           "UiImage": {}}}}})");
        shelf = Find<ScrollView>("Shelf");
    }

    // A first visit: the shop greets the player by panning from its right end to its left in 1.5 s.
    void OpenShop() {
        EnterShop();
        RunFrames(30);
        ASSERT_LT(shelf->HorizontalPosition(), 0.95f);
        ASSERT_GT(shelf->HorizontalPosition(), 0.05f);
    }

    using Aim = void (*)();

    // Each way a player starts to aim at what the shop shows, tried on a shop opened afresh, the pointer first away
    // from the sections, where the shop's button would be, so that a wheel scrolls nothing.
    void ForEachAim(const std::function<void(Aim)>& tryAim) {
        const std::pair<const char*, Aim> aims[] = {
            {"a mouse moving over the sections", [] { Input::FeedPointerMove({960, 540}); }},
            {"the wheel", [] { Input::FeedWheel({0, -1}); }},
            {"a press", [] { Input::FeedPointerDown({960, 540}); }},
        };
        for (const auto& [name, aim] : aims) {
            SCOPED_TRACE(name);
            Preferences::DeleteAll();
            Input::Reset();
            Input::FeedPointerMove({960, 1000});
            tryAim(aim);
            Input::FeedReleaseAll();
            DestroyNow(root);
            RunFrames();
        }
    }

    Ref<ScrollView> shelf;
};

// Whatever the player does to aim at what the pan shows stops it there, so that the click lands on what they aimed at.
TEST_F(ShopScrollTest, ThePanStopsWhereThePlayerStartsToAim) {
    ForEachAim([this](Aim aim) {
        OpenShop();
        aim();
        RunFrames();
        const float stopped = shelf->HorizontalPosition();
        RunFrames(120);
        EXPECT_NEAR(shelf->HorizontalPosition(), stopped, 0.02f);
        EXPECT_GT(shelf->HorizontalPosition(), 0.05f);
    });
}

// In the moment before the pan starts the tab is still sliding in, and a player who aims then means the shop's right
// end, where it stands: the pan would carry that away from under the pointer. A press is still held when the pan
// would start.
TEST_F(ShopScrollTest, AnAimBeforeThePanStartsKeepsTheShopWhereItOpened) {
    ForEachAim([this](Aim aim) {
        EnterShop();
        RunFrames();
        aim();
        RunFrames(120);
        EXPECT_NEAR(shelf->HorizontalPosition(), 1, 0.001f);
    });
}

// A mouse that only leaves the shop's button, above the sections, is not aiming at any of them yet.
TEST_F(ShopScrollTest, AMouseAwayFromTheSectionsLetsThePanReachTheFirstSection) {
    OpenShop();
    Input::FeedPointerMove({960, 1000});
    RunFrames(120);
    EXPECT_NEAR(shelf->HorizontalPosition(), 0, 0.001f);
    EXPECT_EQ(Preferences::GetString(ScrollThroughShop::kVisitedKey), "visited");
}

}  // namespace
}  // namespace tarnex
