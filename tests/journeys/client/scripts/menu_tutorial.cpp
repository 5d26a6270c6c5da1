#include <map>

#include "engine/canvas/controls.h"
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

Sequence WaitForStage(std::string stage) {
    co_await WaitFor("the stage " + stage, [stage] { return Stage() == stage; });
}

/// Waits for the hand at `stage` to point and keep still, then taps where it points.
Sequence FollowHand(std::string stage, Where where = Where::current()) {
    co_await WaitForStage(stage);
    // Listeners wait for windows and tabs to settle before they point.
    co_await Skip(0.8f);
    const auto hand = Singletons::MainInstance().Get<MetaGameHand>();
    co_await WaitFor("the hand to point for " + stage, [hand] { return hand->IsPointing(); }, kPatienceSeconds, where);
    static std::map<std::string, int> seen;
    const int times = ++seen[stage];
    co_await Screenshot("menu-tutorial-" + stage + (times > 1 ? "-" + std::to_string(times) : ""));
    const Vec2 point = ScreenPointOf(*Find("Hand/Pointer"));
    ZBLog::Print("The hand points at % for %", point, stage);
    co_await Tap(point);
}

Sequence UpToTheUpgrade() {
    co_await FollowHand("ClickToOpenCrateModal");
    co_await WaitUntilShown("CrateUnlock/Confirm");
    // A player who closes the window instead finds the hand back on the crate.
    co_await Press("CrateUnlock/Close");
    co_await FollowHand("ClickToOpenCrateModal");
    co_await FollowHand("ClickToStartOpeningChest");
    co_await WaitForStage("WaitingForCrate");
    Expect(Tutorial()->StartedCrateThisSession, "the wait to count in this visit");
    co_await FollowHand("ClickToOpenChest");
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
    co_await FollowHand("UpgradeTurretCard");
    // Closing the card's window instead of upgrading goes back to the card.
    co_await WaitUntilShown("CardWindow/Upgrade");
    co_await Press("CardWindow/Close");
    co_await FollowHand("UpgradeTurretCard");
    co_await FollowHand("UpgradeButton");
    co_await FollowHand("TransitionToBattleScreen");
    co_await FollowHand("TransitionToBattleScreen");
    // A player who wanders off to the roster instead finds the hand back on the battle tab.
    co_await WaitForStage("ClickBattleButton");
    co_await Press("NavBar/RosterButton");
    co_await WaitUntilShown("Tabs/Roster");
    co_await Press("NavBar/BattleButton");
    co_await FollowHand("ClickBattleButton");
    co_await WaitFor("the tutorial to finish", [] { return Tutorial()->CompletedTutorials; });
    co_await WaitFor("the backend to know", [] {
        const Json data = CallAsPlayer("GetUserData", Json::Object({{"Keys", Json::Array({"MetaGameCompleted"})}}));
        return data["Data"]["MetaGameCompleted"]["Value"].AsString() == "done";
    });
}

}  // namespace
}  // namespace tarnex::journey
