#include <map>

#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/draw_list.h"
#include "foundation/log_formatter.h"
#include "foundation/zb_log.h"
#include "journeys/client/journey.h"
#include "journeys/client/reveal.h"
#include "tutorial/menu/meta_game_hand.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"

// A new player who only ever taps where the hand points goes once through the menu: a crate, an upgrade, a battle.

namespace tarnex::journey {
namespace {

Ref<MetaGameTutorialController> Tutorial() { return Singletons::MainInstance().Get<MetaGameTutorialController>(); }

std::string Stage() {
    const auto tutorial = Tutorial();
    return tutorial->CurrentTutorialId ? tutorial->CurrentTutorialId->Name() : "none";
}

/// The first battle's crate in the first slot.
void WonTheFirstBattle(Json& account) {
    Json data = account["UserReadOnlyData"];
    data.Set("CrateSlots", Json::Parse(R"({"Slots": [
        {"ID": 0, "CrateType": "TutorialCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 1, "UnlockTime": -1}, {"ID": 2, "UnlockTime": -1}, {"ID": 3, "UnlockTime": -1}]})"));
    account.Set("UserReadOnlyData", data);
}

/// The corners of a graphic's quads as the canvas would draw them now, in the canvas's world.
std::vector<Vec2> DrawnCorners(UiGraphic& graphic) {
    DrawList list;
    graphic.Draw(list,
                 {Affine2::From(graphic.GetObject().LocalToWorld()), graphic.GetRect().LocalRect(), Color::White()});
    std::vector<Vec2> corners;
    for (const Vertex& vertex : list.Vertices()) corners.push_back(vertex.position);
    return corners;
}

/// Whether a convex outline and an upright box overlap, by the separating axes of both.
bool Overlaps(std::span<const Vec2> outline, Rect box) {
    const std::array<Vec2, 4> boxCorners{box.Min(), Vec2{box.XMax(), box.y}, box.Max(), Vec2{box.x, box.YMax()}};
    std::vector<Vec2> axes{{1, 0}, {0, 1}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 edge = outline[(i + 1) % outline.size()] - outline[i];
        axes.push_back({-edge.y, edge.x});
    }
    for (const Vec2 axis : axes) {
        const auto span = [axis](std::span<const Vec2> points) {
            float low = kInfinity, high = -kInfinity;
            for (const Vec2 point : points) {
                low = std::min(low, Dot(point, axis));
                high = std::max(high, Dot(point, axis));
            }
            return std::pair{low, high};
        };
        const auto [a0, a1] = span(outline);
        const auto [b0, b1] = span(boxCorners);
        if (a1 <= b0 || b1 <= a0) return false;
    }
    return true;
}

/// Over one round of its tap, the hand's picture covers none of the shown texts that hold one of `keepClear`.
Sequence ExpectTheHandToLeaveClear(std::string stage, std::vector<std::string> keepClear) {
    const auto hand = Find("Hand/Pointer/Visual/Skeleton")->GetComponent<UiSkeleton>();
    std::vector<Ref<UiText>> texts;
    for (const Ref<UiText>& text : Scenes::FindAll<UiText>()) {
        const bool named = std::ranges::any_of(
            keepClear, [&](const std::string& part) { return text->Text().find(part) != std::string::npos; });
        if (named && text->Enabled() && text->GetObject().ActiveInHierarchy()) texts.push_back(text);
    }
    Expect(texts.size() >= keepClear.size(), "the texts beside the hand for " + stage + " to be shown");
    for (int step = 0; step < 12; ++step) {
        const std::vector<Vec2> corners = DrawnCorners(*hand);
        // The picture of the hand is drawn last, over the ring of its tap.
        Check(corners.size() >= 4, "the hand to be drawn");
        const std::span<const Vec2> picture{corners.end() - 4, corners.end()};
        for (const Ref<UiText>& text : texts) {
            const std::vector<Vec2> ink = DrawnCorners(*text);
            if (ink.empty()) continue;
            Rect box = Rect::FromMinMax(ink.front(), ink.front());
            for (const Vec2 point : ink) box = box.Union(Rect::FromMinMax(point, point));
            Expect(!Overlaps(picture, box),
                   LogFormatter::Format("the hand for % to leave \"%\" readable (the hand % % % %, the text % to %)",
                                        stage, text->Text(), picture[0], picture[1], picture[2], picture[3], box.Min(),
                                        box.Max()));
        }
        co_await Skip(0.1f);
    }
}

Sequence WaitForStage(std::string stage) {
    co_await WaitFor("the stage " + stage, [stage] { return Stage() == stage; });
}

/// Waits for the hand at `stage` to point and keep still, then taps where it points.
Sequence FollowHand(std::string stage, std::vector<std::string> keepClear = {}, Where where = Where::current()) {
    co_await WaitForStage(stage);
    // Listeners wait for windows and tabs to settle before they point.
    co_await Skip(0.8f);
    const auto hand = Singletons::MainInstance().Get<MetaGameHand>();
    co_await WaitFor("the hand to point for " + stage, [hand] { return hand->IsPointing(); }, kPatienceSeconds, where);
    static std::map<std::string, int> seen;
    const int times = ++seen[stage];
    co_await Screenshot("menu-tutorial-" + stage + (times > 1 ? "-" + std::to_string(times) : ""));
    co_await ExpectTheHandToLeaveClear(stage, keepClear);
    const Vec2 point = ScreenPointOf(*Find("Hand/Pointer"));
    ZBLog::Print("The hand points at % for %", point, stage);
    co_await Tap(point);
}

Sequence UpToTheUpgrade() {
    co_await FollowHand("ClickToOpenCrateModal", {"Cadet Crate", "Click to unlock"});
    co_await WaitUntilShown("CrateUnlock/Confirm");
    // A player who closes the window instead finds the hand back on the crate.
    co_await Press("CrateUnlock/Close");
    co_await FollowHand("ClickToOpenCrateModal", {"Cadet Crate", "Click to unlock"});
    co_await FollowHand("ClickToStartOpeningChest", {"Start unlocking"});
    co_await WaitForStage("WaitingForCrate");
    Expect(Tutorial()->StartedCrateThisSession, "the wait to count in this visit");
    co_await FollowHand("ClickToOpenChest", {"OPEN"});
    co_await WaitForStage("InCrateRevealer");
    co_await TurnEveryCard();
    co_await Collect();
    co_await FollowHand("TransitionToRoster");
}

// The game is killed at the card's stage, as a phone kills an app in the background, and started again.
JOURNEY(ANewPlayerFollowsTheHandThroughTheMenu) {
    // A new account's crate is the backend's, so it is set here for the companion's account too.
    co_await StartInMenu({.editNewAccount = WonTheFirstBattle});
    StartCompanionToKill("BobIsKilledAtTheCard", "TheTutorialResumesAtTheRoster");
}

JOURNEY_PART(BobIsKilledAtTheCard) {
    co_await StartInMenu({.name = "Bob", .campaignLevel = 1, .menuTutorialDone = false});
    Expect(!Find("ShopButton")->GetComponent<UiButton>()->Interactable(), "the shop to wait for the tutorial");
    co_await UpToTheUpgrade();
    co_await WaitForStage("UpgradeTurretCard");
    co_await AwaitKill();
}

/// After a first battle won by following the hand, from the start of the menu tutorial.
JOURNEY_PART(TheMenuTutorialAfterTheFirstBattle) {
    co_await StartInMenu();
    co_await UpToTheUpgrade();
    co_await WaitForStage("UpgradeTurretCard");
    RelaunchInto("TheTutorialResumesAtTheRoster");
}

JOURNEY_PART(TheTutorialResumesAtTheRoster) {
    co_await StartInMenu();
    Expect(Stage() == "TransitionToRoster", "the roster's stage after a restart in the card's");
    co_await FollowHand("TransitionToRoster");
    co_await FollowHand("UpgradeTurretCard", {"Level 1"});
    // The lesson holds the deck still, and says so instead of inviting a drag.
    Expect(ShowsText("First upgrade the card the hand shows") && !ShowsText("Drag a card up"),
           "the roster to say why no card can be dragged yet");
    // Closing the card's window instead of upgrading goes back to the card.
    co_await WaitUntilShown("CardWindow/Upgrade");
    co_await Press("CardWindow/Close");
    co_await FollowHand("UpgradeTurretCard", {"Level 1"});
    co_await FollowHand("UpgradeButton", {"Upgrade", "XP"});
    co_await FollowHand("TransitionToBattleScreen", {"Click to continue"});
    co_await FollowHand("TransitionToBattleScreen");
    Expect(ShowsText("Drag a card up"), "the roster to invite a drag once the deck is free");
    // A player who wanders off to the roster instead finds the hand back on the battle tab.
    co_await WaitForStage("ClickBattleButton");
    co_await Press("NavBar/RosterButton");
    co_await WaitUntilShown("Tabs/Roster");
    co_await Press("NavBar/BattleButton");
    co_await FollowHand("ClickBattleButton", {"BATTLE"});
    co_await WaitFor("the tutorial to finish", [] { return Tutorial()->CompletedTutorials; });
    co_await WaitFor("the backend to know", [] {
        const Json data = CallAsPlayer("GetUserData", Json::Object({{"Keys", Json::Array({"MetaGameCompleted"})}}));
        return data["Data"]["MetaGameCompleted"]["Value"].AsString() == "done";
    });
}

}  // namespace
}  // namespace tarnex::journey
