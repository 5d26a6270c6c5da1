/*
 * Plays the shop and the tournaments as a player does, in a running client that talks to its
 * backend. A script starts in the menu, presses controls found by their paths and waits for what
 * must follow on the screen. The helpers on top read and change the client's own player, whose
 * actions reach the backend through a queue. Scripts that compare both sides flush that queue
 * first, then ask the backend for its copy of the player until the two agree. The helpers need a
 * player who is logged in, so StartInMenu comes first.
 */
#include "base/clock.h"
#include "base/files.h"
#include "base/http_client.h"
#include "base/json_record.h"
#include "engine/animation/tween.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/scroll_view.h"
#include "engine/graphics/camera.h"
#include "journeys/client/battle_steps.h"
#include "journeys/client/reveal.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/shop/currency_poller.h"
#include "metagame_rules/actions/dev_actions.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/host.h"
#include "metagame_rules/protocol/server_calls.h"
#include "metagame_ui/shell/menu.h"
#include "metagame_ui/shop/deals_shop.h"
#include "ui/popups/popup_animator.h"

namespace tarnex::journey {
namespace {

using namespace TarnexMetagame;

// Looks the player up on each call instead of keeping a reference, and takes for granted that one
// is loaded, so the scripts call it only after StartInMenu.
Player& Me() { return *ClientPlayerLoader::Player(); }
int Gold() { return Me().SoftCurrency().Value(); }
int Gems() { return Me().PremiumCurrency().Value(); }
auto& Actions() { return *Singletons::MainInstance().Get<Metagame::MetagameSystem>(); }
// Goes through ExecuteAction, so the backend hears of the new level too. The scripts that call it
// start with developer set.
void SetLevel(int level) { Actions().ExecuteAction(std::make_shared<StatisticsChangeAction>("Level", level)); }
bool IsUsable(const std::string& path) { return Find(path)->GetComponent<UiButton>()->IsInteractable(); }

std::string Word(std::string_view key) {
    const auto texts = Singletons::MainInstance().Get<LocalizationManager>();
    return texts->GetLocalizedTextString(texts->GetContentId(key));
}

// Client and backend are both reduced to this form before they are compared, so whatever is left
// out here can differ without a script noticing.
Json Holdings(const Player& player) {
    std::map<std::string, int> copies;
    // Sums the uses by item id, so it makes no difference how they are split: two entries of 2 and
    // 3 uses count as 5, like a single entry of 5.
    for (const auto& item : player.UserInventory.GetAll()) copies[item->ItemId] += item->RemainingUses.Value();
    Json holdings = Json::Object({{"Funds", player.UserVirtualCurrency.Write(Form::Stored)},
                                  {"Deals", player.UserReadOnlyData.DailyDealHistory.Value.Write(Form::Stored)},
                                  {"Wins", player.UserReadOnlyData.TournamentState.Value.WinStreakProgress.Value()}});
    for (const auto& [id, count] : copies) holdings.Set(id, count);
    return holdings;
}

Sequence Flush() {
    // Shared with the callback, which may still be called after a failed wait has ended this
    // coroutine and its locals.
    const auto answered = std::make_shared<bool>(false);
    Actions().SendQueueASAP({&Actions(), [answered] { *answered = true; }});
    co_await WaitFor("the queue's answer", [answered] { return *answered; });
}

Sequence ExpectTheBackendToAgree(Where where = Where::current()) {
    co_await Flush();
    // An empty queue answers a flush at once, even while the batch sent last is still on its way, and the backend
    // may read the player before that batch arrives: ask until it agrees.
    const auto stored = std::make_shared<Json>();
    const auto agrees = [stored] {
        const Json answer = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
        *stored = Holdings(*Player::FromWire(answer["FunctionResult"]));
        return *stored == Holdings(Me());
    };
    // Asked once before the message is put together. The text is built when WaitFor is called, so
    // without this first answer it would have nothing to show for the backend, and it keeps
    // showing that first answer.
    if (agrees()) co_return;
    co_await WaitFor("the backend's " + stored->Dump() + " to become " + Holdings(Me()).Dump(), agrees,
                     kPatienceSeconds, where);
}

Sequence ShowTab(std::string name) {
    co_await Press(name + "Button");
    const Ref<Menu> tab = Find("Tabs/" + name)->GetComponent<Menu>();
    co_await WaitFor("the tab to arrive", [tab] { return tab->X() == 0; });
}

// The section is the end of a shortcut's name: Gold presses ToGold and waits for ToGold/Current.
// Deal1 is waited for first, as the sign that the shop has its cards.
Sequence OpenShopAt(std::string section) {
    co_await ShowTab("Shop");
    co_await WaitUntilShown("Deal1");
    co_await Press("To" + section);
    // The shortcut of the section in view lights up, and only that one.
    co_await WaitUntilShown("To" + section + "/Current");
    for (const std::string other : {"Deals", "Crates", "Vault", "Gold", "Gems"}) {
        if (other != section) Expect(!IsShown("To" + other + "/Current"), "only the " + section + " shortcut to light");
    }
}

Sequence TapThroughTheReveal() {
    SetSpeed(4);
    co_await TurnEveryCard();
    co_await Collect();
}

JOURNEY(ADealIsSoldOnceAndOnlyFromItsLevel) {
    co_await StartInMenu({.gold = 2000, .developer = true});
    SetLevel(6);
    co_await OpenShopAt("Deals");
    Expect(IsUsable("Deal4") && !IsUsable("Deal5") && !IsUsable("Deal6"), "four open deals at level 6");
    Expect(Find("DealsSection/Offers")->GetComponent<DealsShop>()->NotificationLevel == 0, "the badge to go");

    const int price = static_cast<int>(Find("Deal4")->GetComponent<ShopCard>()->PurchasableItem.ItemCost);
    const int before = Gold();
    co_await Press("Deal4");
    co_await Screenshot("deal");
    co_await Press("Deal/Buy");
    // A second tap at the button's place, straight after the press that buys. A deal that costs
    // 300 must take 300 off the gold and not 600 for the check of one sale to hold.
    co_await Tap(ScreenPointOf("Deal/Buy"));
    co_await Screenshot("deal-flight", 0.15f);
    co_await WaitUntilShown("Deal4/Bought");
    co_await WaitUntilGone("Deal/Body");
    co_await Screenshot("shop-deals");
    Expect(Gold() == before - price && !IsUsable("Deal4"), "one sale");
    co_await ExpectTheBackendToAgree();
}

// A window slides in for a third of a second and takes no clicks on the way. A player who presses its button as soon
// as it is nearly there buys, and doesn't find the window closed by the background under it.
JOURNEY(APressAsAWindowSlidesInLandsWhereItComesToRest) {
    co_await StartInMenu({.gold = 2000});
    co_await OpenShopAt("Deals");
    // The window is opened once without buying, just to learn where its button stands when the
    // slide is over.
    co_await Press("Deal1");
    const Ref<PopupAnimator> window = Find("Deal")->GetComponent<PopupAnimator>();
    co_await WaitFor("the deal's window in place", [window] { return window->TakesInput(); });
    const Vec2 buy = ScreenPointOf("Deal/Buy");
    co_await PressKey(KeyCode::Escape);
    co_await WaitUntilGone("Deal/Body");

    const int before = Gold();
    co_await Press("Deal1");
    // Guards the point of the script: with the window already at rest, the tap below would show
    // nothing about a press made on its way.
    Expect(!window->TakesInput(), "the window still on its way");
    co_await Tap(buy, 0.1f);
    co_await WaitUntilShown("Deal1/Bought");
    Expect(Gold() < before, "a sale");
}

JOURNEY(ARefusedDealIsNotMarkedAsBought) {
    co_await StartInMenu();
    ExpectError("This was a critical error");
    // Gold and level are set on the client's player directly, not by an action. The client takes
    // the deal for open and affordable, while the backend knows of neither and refuses. That is
    // also why this script doesn't end by asking the backend to agree.
    Me().SoftCurrency().Set(5000);
    Me().Statistic("Level").Set(9);
    co_await OpenShopAt("Deals");
    co_await Press("Deal5");
    co_await Press("Deal/Buy");
    co_await WaitFor("the refusal", [] { return !TimesLogged("There was an error purchasing item").empty(); });
    Expect(!IsShown("Deal5/Bought") && Gold() == 5000, "nothing to change");
}

// On the first visit the shop pans across once. A press that catches a card on the way stops it there, so that the
// release lands on the same card and opens it.
JOURNEY(APressStopsTheShopsFirstPanOnTheCardUnderIt) {
    co_await StartInMenu({.gems = 500});
    co_await Press("ShopButton");
    // Reads the crate's place anew on each call. On a screen 1000 wide, anything between 300 and
    // 700 counts as the middle, well away from both edges.
    const auto middle = [] {
        const float x = ScreenPointOf("Offers/SilverCrate").x;
        return x > 0.3f * Screen::Width() && x < 0.7f * Screen::Width();
    };
    // Looked at as drawn, which is what a player presses: in a long frame the pan moves far after the script's turn.
    const double deadline = Clock::Monotonic() + kPatienceSeconds;
    do {
        co_await EndOfFrame();
        Expect(Clock::Monotonic() < deadline, "the pan to bring the silver crate by");
    } while (!middle());
    Expect(Tweens::IsTweening(Find("Content/Shelf")->GetComponent<ScrollView>()), "the shop still panning");
    co_await Tap(ScreenPointOf("Offers/SilverCrate"), 0.2f);
    co_await WaitUntilShown("CratePurchase/Buy");
    Expect(middle(), "the shop to stay where the press caught it");
}

// The first visit opens the shop at its right end and pans from there a moment later, while its tab still slides in.
// A player who presses at once means the right end as it will stand, and neither the tab nor the pan carries what
// they pressed away before the release.
JOURNEY(APressAsTheShopOpensLandsOnItsRightEnd) {
    co_await StartInMenu({.gems = 500});
    const Vec2 tabInPlace = ScreenPointOf("Tabs/Battle");
    co_await Press("ShopButton");
    const Ref<Menu> shop = Find("Tabs/Shop")->GetComponent<Menu>();
    Expect(shop->X() != 0, "the shop still on its way in");
    // Takes the button's place relative to its moving tab and adds it to where a tab rests,
    // measured on the battle tab before the press. With the button at 2600, the tab at 2000 and
    // the resting place at 960, the tap goes to 2600 - 2000 + 960 = 1560.
    const Vec2 offers = ScreenPointOf("GemsSection/Offerwall") - ScreenPointOf("Tabs/Shop") + tabInPlace;
    Expect(offers.x > 0 && offers.x < Screen::Width(), "the offers in view at the shop's right end");
    co_await Tap(offers, 0.15f);
    co_await WaitUntilShown("Wall");
    Expect(shop->X() == 0, "the shop in place");
    Expect(Find("Content/Shelf")->GetComponent<ScrollView>()->HorizontalPosition() > 0.99f, "no pan");
}

JOURNEY(GemsBuyGoldAndCrates) {
    co_await StartInMenu({.gems = 500});
    co_await OpenShopAt("Gold");
    co_await Screenshot("shop-gold", 1);
    const int gold = Gold();
    co_await Press("GoldPouch");
    co_await Screenshot("gold-purchase");
    co_await Press("GoldPurchase/Buy");
    co_await WaitFor("the gold", [gold] { return Gold() > gold; });
    co_await ExpectTheBackendToAgree();

    // Empties the balance on the client alone, so that the next purchase can't be paid and the
    // dialog leads to the gems. The comparison with the backend has to come before this, since the
    // two now differ on purpose.
    Me().PremiumCurrency().Set(0);
    co_await Press("GoldHoard");
    co_await Press("GoldPurchase/Buy");
    co_await Press("Dialog/First");
    co_await WaitFor("the way to more gems", [] { return TextAt("SectionTitle") == Word("Shop_Gems"); });
    // The poll brings back the backend's balance, which was not emptied. The crate further down is
    // paid from it.
    Singletons::MainInstance().Get<CurrencyPoller>()->PollCurrency();
    co_await WaitFor("the real balance", [] { return Gems() > 0; });

    co_await Press("ToVault");
    co_await Screenshot("shop-vault", 1);
    co_await Press("ToCrates");
    co_await Screenshot("shop-crates", 1);
    co_await Press("Offers/SilverCrate");
    co_await Press("CratePurchase/Buy");
    co_await TapThroughTheReveal();
    co_await ExpectTheBackendToAgree();
}

JOURNEY(AWideShopIsTitledAfterTheSectionItIsSentTo) {
    co_await StartInMenu();
    // So wide that the last sections never reach the middle of the view.
    Screen::Set(2520, 1080);
    co_await OpenShopAt("Gems");
    co_await WaitFor("the gems' title", [] { return TextAt("SectionTitle") == Word("Shop_Gems"); });
    co_await Press("ToGold");
    co_await WaitFor("the gold's title", [] { return TextAt("SectionTitle") == Word("Shop_Gold"); });
    co_await Press("ToCrates");
    co_await WaitFor("the crates' title", [] { return TextAt("SectionTitle") == Word("Shop_Crates"); });
}

JOURNEY(TheMonthlyCrateSellsUntilItsSkinsAreOwned) {
    co_await StartInMenu({.gems = 500});
    co_await OpenShopAt("Crates");
    // Two purchases bring all the skins, so the third press must end in the message and not in a
    // sale.
    for (int skin = 0; skin < 2; ++skin) {
        co_await Press("MonthlyBundle");
        co_await TapThroughTheReveal();
    }
    const int gems = Gems();
    co_await Press("MonthlyBundle");
    co_await WaitForText(Word("Shop_OwnAllSkins"));
    co_await Screenshot("shop-monthly");
    co_await ExpectTheBackendToAgree();
    Expect(Gems() == gems, "no third sale");
}

JOURNEY(FreeGemsArriveAndPollingUndoesNothing) {
    co_await StartInMenu();
    co_await OpenShopAt("Gems");
    const int gems = Gems();
    co_await Press("social-news");
    co_await Screenshot("shop-gems");
    Expect(Gems() == gems + 10 && !IsUsable("social-news"), "one reward");
    co_await Press("social-forum");
    co_await WaitUntilGone("Social");

    // The rewards are still in the queue, so the backend doesn't know of them yet.
    Admin({"credit", "Ada", "PR", "7"});
    co_await Press("GemsSection/Offerwall");
    co_await WaitUntilShown("Wall");
    co_await Screenshot("offerwall");
    // Escape closes the wall, which covers the dialog that is already waiting under it.
    co_await PressKey(KeyCode::Escape);
    co_await WaitUntilGone("Wall");
    co_await Screenshot("offerwall-closed");
    co_await PressText("OK");
    // 27 is 10 for each of the two social rewards plus the 7 credited behind the client's back. A
    // poll that simply took over the backend's balance would drop the queued 20 and end at 7 more.
    co_await WaitFor("the polled gems", [gems] { return Gems() == gems + 27; });
    Expect(TimesLogged("Currency polling updated").size() == 1, "one correction");
    co_await ExpectTheBackendToAgree();
}

/// Chooses a period that has a day left, whenever this runs.
void RunATournamentNow(Json& settings) {
    constexpr int kHour = 3600;
    // A period of this length is hour % hours old, and at least 24 hours of it must be left. In
    // hour 100060 a length of 72 gives 52, above 48, and 73 gives 50, above 49; 74 gives 12 and is
    // taken.
    int hours = 72;
    while (TimeUtil::GetLocalUTCNow() / kHour % hours > hours - 24) ++hours;
    settings.Set("TournamentEveryHours", hours);
}

/// Does what the game server and the client do at a match's end, and looks at the tab anew.
Sequence FinishAMatch(bool won) {
    static int matches = 0;
    // What is queued goes first, so that the backend knows of a new level or a joined tournament
    // before it is told of the match.
    co_await Flush();
    // One action serves both sides: its JSON goes into the report and the client executes the same
    // object afterwards, so both reckon with the same result.
    const auto reward =
        std::make_shared<MatchRewardAction>(won, !won, 0, MatchOutcomeStatEffect(), MatchOutcomeStatEffect());
    const ReportMatchRequest report{std::to_string(++matches), Me().AccountInfo.PlayFabId, reward->ToJson()};
    const HttpReply reply = SendAndWait(
        {.url = Backend().Url() + "/Server/ReportMatch",
         .headers = {{"X-SecretKey", std::string(Trim(ReadFile(Backend().DataDir() / "server.key").value()))}},
         .body = json_record::Write(report).Dump()});
    Expect(Json::Parse(reply.body)["data"]["Applied"] == Json(true), "the report to count: " + reply.body);
    // The backend has the reward from the report by now, so the client doesn't take it through
    // ExecuteAction, which would queue it for the backend again.
    Actions().ExecuteClientAction(reward);
    co_await ShowTab("Rankings");
    co_await WaitUntilGone("Tournaments/Content");
    co_await ShowTab("Tournaments");
}

JOURNEY(ABattleFromTheLadderCountsAndLeadsBackToIt) {
    co_await StartInMenu({.gems = 100,
                          .developer = true,
                          .backendOptions = {"ai_wait=0.5", "server_options=clock_speed=8"},
                          .editBackendSettings = RunATournamentNow});
    SetLevel(3);
    co_await ShowTab("Tournaments");
    co_await Press("Comet Cup/Join");
    co_await FinishAMatch(true);
    co_await Press("TournamentBattle");
    co_await WaitForEndScreen(3 * kPatienceSeconds);
    co_await LeaveBattle();
    co_await WaitUntilShown("Tournaments/Ladder");
    // One match from FinishAMatch and one fought in the client make 2.
    Expect(Me().Statistic("Games Played").Value() == 2, "the battle to count");
    co_await ExpectTheBackendToAgree();
}

JOURNEY(ATournamentIsJoinedRecoveredQuitAndCompleted) {
    co_await StartInMenu({.gems = 100, .developer = true, .editBackendSettings = RunATournamentNow});
    co_await ShowTab("Tournaments");
    co_await WaitUntilShown("NotEligible");
    co_await Screenshot("tournament-locked");
    SetLevel(3);
    co_await ShowTab("Shop");
    co_await WaitUntilGone("Tournaments/Content");
    co_await ShowTab("Tournaments");
    co_await Screenshot("tournament-choice");
    co_await Press("Comet Cup/ShowRules");
    co_await Screenshot("tournament-rules");
    co_await Press("Comet Cup/Rules");
    co_await Press("Choice/Rewards");
    co_await Screenshot("tournament-rewards");
    co_await WaitForText("2-10");
    co_await Press("TournamentRewards/Close");

    const int gems = Gems();
    co_await Press("Supernova Series/Join");
    // Two wins and a loss break the ladder. Giving it up then costs the fee, 30 gems, counted from
    // the balance before joining.
    for (const bool won : {true, true, false}) co_await FinishAMatch(won);
    co_await Screenshot("tournament-broken");
    co_await Press("Ladder/GiveUp");
    co_await PressText(Word("Yes"));
    co_await WaitUntilShown("Choice");
    Expect(Gems() == gems - 30, "the fee to be lost");

    co_await Press("Comet Cup/Join");
    for (const bool won : {true, false}) co_await FinishAMatch(won);
    co_await Press("Ladder/Continue");
    co_await PressText(Word("Yes"));
    co_await WaitUntilShown("TournamentBattle");
    co_await Screenshot("tournament-ladder");
    // 43 is the 30 lost before plus 13 for the Comet Cup's fee and its recovery together.
    Expect(Gems() == gems - 43 && Find("Steps")->ChildCount() == 6, "the shorter ladder, with its fee and a recovery");
    // With the win before the loss these make five, after which the choice comes back and the 13
    // gems are made good.
    for (int win = 0; win < 4; ++win) co_await FinishAMatch(true);
    co_await WaitUntilShown("Choice");
    Expect(Gems() == gems - 30 && Me().Statistic("TournamentPoints").Value() == 10, "the gems back, and the points");
    co_await ExpectTheBackendToAgree();

    // Puts the client a minute before the tournament's end, too late to join. This comes last,
    // because from here on the client's time no longer follows the backend's.
    TimeUtil::SetServerTime(static_cast<int>(Me().TitleData->TournamentStatus.TournamentEnd) - 60);
    co_await Press("Comet Cup/Join");
    co_await WaitUntilShown("Waiting");
    co_await Screenshot("tournament-waiting");
    Expect(Gems() == gems - 30, "no fee when it is too late to join");
}

}  // namespace
}  // namespace tarnex::journey
