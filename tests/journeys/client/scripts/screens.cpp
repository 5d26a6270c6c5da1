/*
 * Runs one look at the menu twice, on a narrow and on a wide screen, with a relaunch between. The
 * size is set before the menu starts, and the expected gaps are worked out from the screen's
 * actual aspect, so the checks also hold in a drawn run that keeps its own window.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "journeys/client/journey.h"
#include "metagame_ui/shell/menu.h"

namespace tarnex::journey {
namespace {

// Screens as narrow and as wide as the game is made for. A drawn run keeps the window it was given.
constexpr std::pair<int, int> kNarrow{1440, 1080};
// 2520 to 1080 is 2.33, past 16:9, so Wideness is clamped to 1 here; 1440 to 1080 is 4:3 and gives
// 0.
constexpr std::pair<int, int> kWide{2520, 1080};
constexpr float kSlack = 0.01f;

Rect RectOf(const std::string& path) { return UiRect::Of(*Find(path))->WorldRect(); }

/// How far the screen is from 4:3 towards 16:9, from 0 to 1.
float Wideness() { return std::clamp(InverseLerp(4.0f / 3, 16.0f / 9, Screen::Aspect()), 0.0f, 1.0f); }

void ExpectTheNavBarFitsTheScreen() {
    const Ref<Canvas> bar = Find("NavBar")->GetComponent<Canvas>();
    Expect(bar && bar->SortsItself() && bar->SortingOrder() == 10, "the nav bar to draw on a place of its own");
    // Measured against a tab, so that the canvas's scale drops out.
    const Rect shop = RectOf("NavBar/ShopButton");
    const Rect roster = RectOf("NavBar/RosterButton");
    // The gap is expressed in units in which a tab is 280 wide. It should be 16 at 4:3, 48 from
    // 16:9 on, and 32 halfway between, to within 1.
    const float gap = (roster.XMin() - shop.XMax()) / shop.width * 280;
    Expect(std::abs(gap - Lerp(16, 48, Wideness())) < 1, "tabs " + std::to_string(gap) + " apart");
}

void ExpectTheDealsFillTheirGrid() {
    const Ref<Object> grid = Find("DealsSection/Offers");
    const Rect box = UiRect::Of(*grid)->WorldRect();
    const Rect first = UiRect::Of(*grid->Child(0))->WorldRect();
    const Rect third = UiRect::Of(*grid->Child(2))->WorldRect();
    Expect(std::abs(third.XMax() - box.XMax()) < kSlack * box.width && std::abs(first.XMin() - box.XMin()) < kSlack,
           "three deals across the whole grid");
    Expect(std::abs(first.YMax() - third.YMax()) < kSlack && std::abs(first.height / first.width - 0.7366f) < kSlack,
           "the deals in one row, each of the same shape");
}

Sequence LookAtTheMenu(std::pair<int, int> screen) {
    if (!Draws()) Screen::Set(screen.first, screen.second);
    co_await StartInMenu();
    ExpectTheNavBarFitsTheScreen();
    Expect(IsShown("Foreground/League") && !Find("Foreground/Training"),
           "the league button, since the training is won");
    co_await Screenshot("battle-tab");

    co_await Press("ShopButton");
    const Ref<Menu> tab = Find("Tabs/Shop")->GetComponent<Menu>();
    // The deals are measured in world space, so the tab has to be at rest first.
    co_await WaitFor("the shop to arrive", [tab] { return tab->X() == 0; });
    co_await WaitUntilShown("Deal3");
    ExpectTheDealsFillTheirGrid();
    co_await Screenshot("shop");
}

JOURNEY(TheMenuFitsANarrowScreen) {
    co_await LookAtTheMenu(kNarrow);
    RelaunchInto("TheMenuFitsAWideScreen");
}

JOURNEY_PART(TheMenuFitsAWideScreen) { co_await LookAtTheMenu(kWide); }

}  // namespace
}  // namespace tarnex::journey
