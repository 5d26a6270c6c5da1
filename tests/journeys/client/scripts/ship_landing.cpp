#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/presentation/hotbar.h"
#include "engine/animation/tween.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "journeys/client/battle_steps.h"

// The ship's landing, by mouse, as a player at 1280x720 lets it go.

namespace tarnex::journey {
namespace {

constexpr const char* kShip = "ship-building";

/// A point of a 1280x720 window, counted from its top left as the mouse reports it.
Vec2 WindowPixel(float x, float y) {
    return {(x + 0.5f) / 1280 * Screen::Width(), (1 - (y + 0.5f) / 720) * Screen::Height()};
}

/// On Verdance, the right-hand valley as the landing view shows it, just above its floor.
constexpr Vec2 kValley{765, 460};

JOURNEY(AShipHeldOverTheValleyAsTheCountEndsLandsThere) {
    co_await StartInMenu({.map = "Verdance"});
    if (!Draws()) Screen::Set(1280, 720);
    co_await EnterBattle();
    co_await WaitFor("the count at 7", [] { return ShowsText("Land your ship! 7"); });
    Input::FeedPointerDown(ScreenPointOf(*FindCard(kShip)));
    co_await NextFrame();
    const Vec2 from = Input::PointerPosition();
    for (int step = 1; step <= 3; ++step) {
        Input::FeedPointerMove(Lerp(from, WindowPixel(kValley.x, kValley.y), step / 3.f));
        co_await NextFrame();
    }
    const Vec2 held = PlayerInput::MousePosition();
    Expect(held.x > 10 && held.x < 16, "the pointer over the valley on my half");
    co_await Screenshot("ship-held-over-the-valley");
    // The player is slow to let go: the count runs out with the card still held.
    co_await WaitFor("the first hand", [] { return Service<HotbarManager>()->Entries().size() > 1; });
    Input::FeedPointerUp(Input::PointerPosition());
    co_await NextFrame();
    const Vec2 ship = FindEntity(kShip)->Position().XY();
    Expect(std::abs(ship.x - held.x) < 2, "the ship in the valley where it was held, at x " + std::to_string(held.x) +
                                              ", not at x " + std::to_string(ship.x));
    co_await Screenshot("ship-landed-where-it-was-held", 1);
}

/// On Vale, the ledge of the right-hand half as the landing view shows it, where a player let go of the ship.
constexpr Vec2 kLedge{840, 397};

// As a mouse drags: from the card to the ledge in eight moves, a moment's rest, and the release.
JOURNEY(AShipDroppedOnTheLedgeNearerTheMiddleLandsThere) {
    co_await StartInMenu({.map = "Vale"});
    if (!Draws()) Screen::Set(1280, 720);
    co_await EnterBattle();
    co_await WaitFor("the count at 7", [] { return ShowsText("Land your ship! 7"); });
    Input::FeedPointerDown(ScreenPointOf(*FindCard(kShip)));
    co_await Seconds(0.2f);
    const Vec2 from = Input::PointerPosition();
    constexpr int kMoves = 8;
    for (int step = 1; step <= kMoves; ++step) {
        Input::FeedPointerMove(Lerp(from, WindowPixel(kLedge.x, kLedge.y), static_cast<float>(step) / kMoves));
        co_await Seconds(0.05f);
    }
    co_await Seconds(0.3f);
    const Vec2 held = PlayerInput::MousePosition();
    Expect(held.x > 16 && held.x < 26, "the pointer over the ledge on my half, not at x " + std::to_string(held.x));
    co_await Screenshot("ship-held-over-the-ledge");
    const auto ghosts = Scenes::FindAll<EntityGhostTowerVisual>();
    Expect(ghosts.size() == 1, "one ghost of the ship");
    const Vec2 ghost = ghosts.front()->GetObject().Position().XY();
    Input::FeedPointerUp(Input::PointerPosition());
    co_await WaitFor("the ship", [] { return FindEntity(kShip) != nullptr; });
    const Vec2 ship = FindEntity(kShip)->Position().XY();
    Expect(std::abs(ship.x - held.x) < 2, "the ship on the ledge where it was let go, at x " + std::to_string(held.x) +
                                              ", not at x " + std::to_string(ship.x));
    Expect(Distance(ghost, ship) < 0.5f,
           "the ship where its ghost stood, at " + ToString(ghost) + ", not at " + ToString(ship));
    co_await Screenshot("ship-landed-on-the-ledge", 1);
}

/// On Verdance, the terrace of the right-hand half nearest the middle, where a playtester let go of the ship.
constexpr Vec2 kTerrace{830, 395};

/// A frame as long as on a machine so loaded that a mouse's press, jump and release come in one or two frames.
Sequence SlowFrame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    co_await NextFrame();
}

/// The ship's card pressed where it is drawn and flung onto the terrace in one jump, as `xdotool` does it, with the
/// press, the jump and the release `together` in one slow frame or a slow frame apart; then the ship must stand where
/// it was let go.
Sequence FlingTheShip(bool together) {
    const Vec2 ground = WindowPixel(kTerrace.x, kTerrace.y);
    Input::FeedPointerDown(ScreenPointOf(*FindCard(kShip)));
    if (!together) co_await SlowFrame();
    Input::FeedPointerMove(ground);
    if (!together) co_await SlowFrame();
    Input::FeedPointerUp(ground);
    co_await SlowFrame();
    const Vec2 dropped = PlayerInput::WorldPosition(ground);
    co_await WaitFor("the ship", [] { return FindEntity(kShip) != nullptr; });
    Expect(TimesLogged("Refused the card").empty(), "no refusal");
    const Vec2 ship = FindEntity(kShip)->Position().XY();
    Expect(std::abs(ship.x - dropped.x) < 2, "the ship on the terrace where it was let go, at x " +
                                                 std::to_string(dropped.x) + ", not at x " + std::to_string(ship.x));
    Expect(TimesLogged("ShipLandedByItself").empty(), "the ship landed by the player, not by itself");
}

// The bar slides up into the view as the battle begins, the ship's card with it: a press as soon as the card shows.
JOURNEY(TheShipsCardFlungAsTheBarSlidesInLandsTheShip) {
    co_await StartInMenu({.map = "Verdance"});
    if (!Draws()) Screen::Set(1280, 720);
    co_await Press("Content/BattleButton");
    co_await WaitFor("the ship's card, half in the view", [] {
        const Ref<Object> card = FindCard(kShip);
        return card && ScreenPointOf(*card).y > 0;
    });
    Expect(Tweens::IsTweening(Service<HotbarManager>()->GetObject()), "the bar still sliding in");
    co_await FlingTheShip(true);
}

// As a playtester did it, in the middle of the count, each step a slow frame apart.
JOURNEY(TheShipsCardFlungMidCountLandsTheShip) {
    co_await StartInMenu({.map = "Verdance"});
    if (!Draws()) Screen::Set(1280, 720);
    co_await EnterBattle();
    co_await WaitFor("the middle of the count", [] { return ShowsText("Land your ship! 9"); });
    co_await FlingTheShip(false);
}

// A player too slow for the count, who takes the ship's card only once it has landed, learns why it stands on the
// map's own spot and not where they meant it to go.
JOURNEY(AShipLandedByItselfSaysThatTheCountRanOut) {
    co_await StartInMenu({.map = "Vale"});
    if (!Draws()) Screen::Set(1280, 720);
    co_await EnterBattle();
    co_await WaitFor("the ship, landed by itself", [] { return FindEntity(kShip) != nullptr; });
    co_await WaitFor("the word why over it", [] {
        return std::ranges::any_of(FieldTexts(), [](const FieldText& text) {
            return text.text.find("your ship landed by itself") != std::string::npos;
        });
    });
    co_await Screenshot("ship-landed-by-itself");
}

}  // namespace
}  // namespace tarnex::journey
