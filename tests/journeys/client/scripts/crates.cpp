/*
 * Drives the menu's crates, vault, rank-up and level-up screens by presses and taps, and compares
 * what they show with the player's data and, in several scripts, with the backend. The scripts
 * reach the menu through Start or StartInMenu, some with a function that edits the new account's
 * JSON first. A currency has two values here: the model's, which changes with the action, and the
 * counter's visible amount, which follows as the awards arrive. Many checks depend on that gap, so
 * a script copies the values it compares before the step that changes them.
 */
#include "base/preferences.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "journeys/client/holdings.h"
#include "journeys/client/journey.h"
#include "journeys/client/reveal.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/crates/crate_slot.h"
#include "metagame/metagame_system.h"
#include "metagame/player_league.h"
#include "metagame/playfab_item.h"
#include "metagame/shop/purchasable_item.h"
#include "metagame_rules/actions/actions.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/crates/crate_card.h"
#include "metagame_ui/crates/crate_modals.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "platform/playfab_http.h"
#include "startup/backend/playfab_www.h"
#include "startup/game_restart_manager.h"
#include "ui/overlays/screen_fader.h"
#include "ui/popups/popup_manager.h"

namespace tarnex::journey {
namespace {

using namespace TarnexMetagame;

// Looks the service up at each call instead of keeping it, so a check made after a scene load or a
// new login asks for the instance registered then.
template <class T>
Ref<T> Service() {
    return Singletons::MainInstance().Get<T>();
}

// Handed out by reference: Add, GrantItem and FillSlot calls through it change the client's own
// player directly, with no action going through MetagameSystem.
Player& Me() { return *ClientPlayerLoader::Player(); }
// Widgets count from 1 and the stored slots from 0, so Slot1 shows the slot with ID 0. The result
// of Find is used unchecked, so the menu has to be up.
Ref<CrateSlot> SlotWidget(int number) { return Find("Slot" + std::to_string(number))->GetComponent<CrateSlot>(); }
int Gems() { return Me().PremiumCurrency().Value(); }

// The preference is written before a script opens its first crate, after which the question about
// notifications would come up over the menu. A script that wants that question possible calls
// StartInMenu itself.
Sequence Start(Setup setup = {}) {
    co_await StartInMenu(setup);
    Preferences::SetInt("RegisterForPushNotifications2", 0);
    SetSpeed(4);
}

// Ends by value and not by time: both sides are read again at each poll, and gold and gems must
// match the model at the same moment.
Sequence WaitForCounters() {
    co_await WaitFor("the counters to catch up", [] {
        const auto awards = Service<RewardAnimationDispatcher>();
        return awards->GetDisplay(RewardType::Gold)->VisibleAmount() == Me().SoftCurrency().Value() &&
               awards->GetDisplay(RewardType::Gems)->VisibleAmount() == Gems();
    });
}

JOURNEY(SupplyCrateIsWatchedForOpenedAndDoubled) {
    co_await Start();
    co_await Press("SupplyCrate");
    co_await Screenshot("video");
    co_await Press("Video/Close");
    Expect(!Revealer()->IsRevealing, "nothing for a skipped video");

    // Serves as the baseline twice: the model must still hold it when the reveal opens, and the
    // visible counter must still hold it after the cards are turned and one is doubled.
    const int gold = Me().SoftCurrency().Value();
    co_await Press("SupplyCrate");
    co_await WaitFor("the reveal", [] { return Revealer()->IsRevealing; });
    Expect(Me().SoftCurrency().Value() == gold, "the reveal to open before the backend answers");
    co_await WaitForHint("TapHint");
    co_await Screenshot("reveal-closed");
    // The reveal goes on at the player's taps: Escape over it asks nothing and closes nothing.
    co_await PressKey(KeyCode::Escape);
    co_await Skip(0.5f);
    Expect(!ShowsText("Leave Tarnex?") && Revealer()->IsRevealing, "the reveal still on, and no question");
    co_await Screenshot("reveal-after-escape");
    co_await TurnEveryCard();
    co_await Screenshot("reveal-turned");
    Expect(TextAt("Card1/Amount").starts_with("+"), "a currency first");

    // Taken once the crate's first grant is already in the holdings, so doubling adds the count
    // only once more. With a count of 3, the card's label goes to ×6 while the holdings grow by 3.
    const auto before = Holdings();
    // The last item grant is paired with the last card: a pedestal count of "4" gives "Card4". ID
    // and count are copied out before the doubling, so the later checks don't depend on what it
    // does to the record.
    const auto& items = Me().UserReadOnlyData.LatestCrate.Value.ItemGrants;
    const std::string id = items.Get(items.Count() - 1).ID.Value();
    const int count = items.Get(items.Count() - 1).Count.Value();
    const std::string card = "Card" + TextAt("Pedestal/Count");
    co_await Press("Reveal/Double");
    co_await WaitForHint("DoubleHint");
    co_await Press(card);
    co_await Screenshot("reveal-doubling", 0.8f);
    co_await WaitFor("twice the amount", [=] { return TextAt(card + "/Amount") == "×" + std::to_string(2 * count); });
    Expect(Holdings().at(id) == before.at(id) + count, "the card to be granted again");
    Expect(Service<RewardAnimationDispatcher>()->GetDisplay(RewardType::Gold)->VisibleAmount() == gold,
           "no award during the reveal");

    co_await Collect();
    co_await Screenshot("awards", 1.1f);
    co_await WaitForCounters();
    co_await Press("SupplyCrate");
    Expect(!IsShown("Video/Screen"), "no second video");
    co_await ExpectBackendAgrees();
}

// Changes one key and sets the whole object back on the account. Keys set earlier stay, which lets
// GiveCrates call this twice.
void SetUserData(Json& account, const char* key, const char* json) {
    Json data = account["UserReadOnlyData"];
    data.Set(key, Json::Parse(json));
    account.Set("UserReadOnlyData", data);
}

// Gives one slot of each kind: two crates not yet started (UnlockTime -1), one whose time is long
// past and so is ready, and an empty slot, which has no CrateType. The planet crate's progress is
// for the script that opens it from the free crates.
void GiveCrates(Json& account) {
    SetUserData(account, "CrateSlots", R"({"Slots": [
        {"ID": 0, "CrateType": "GoldCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 1, "CrateType": "SilverCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 2, "CrateType": "ScrapCrate", "CrateVariant": "1", "UnlockTime": 1},
        {"ID": 3, "UnlockTime": -1}]})");
    SetUserData(account, "PlanetCrateStatus", R"({"PlanetProgress": 10})");
}

// The cards show what a crate gave, so the counters are right as soon as the menu is seen again, even when a dialog
// comes up over them at once, as the question about notifications does after the first crate.
JOURNEY(ACratesGoldIsOnTheCounterWhenTheMenuIsFirstSeenAgain) {
    // Not through Start, which would write the notification preference; the dialog must be free to
    // come up over the counters here.
    co_await StartInMenu({.editNewAccount = GiveCrates});
    SetSpeed(4);
    const int gold = Me().SoftCurrency().Value();
    // The third slot's crate is ready, so the press goes straight to the reveal, with no unlock
    // window between.
    co_await Press("Slot3");
    co_await TurnEveryCard();
    co_await Press("Reveal/Continue");
    co_await WaitFor("the reveal to end", [] { return !Revealer()->IsRevealing; });
    // Read once, with no wait after the reveal ends. WaitForCounters here would let a counter that
    // catches up late pass as well.
    const int shown = Service<RewardAnimationDispatcher>()->GetDisplay(RewardType::Gold)->VisibleAmount();
    Expect(Me().SoftCurrency().Value() > gold, "gold in the crate");
    Expect(shown == Me().SoftCurrency().Value(),
           "the counter at " + std::to_string(Me().SoftCurrency().Value()) + ", not " + std::to_string(shown));
    co_await Screenshot("gold-after-the-crate", 0.5f);
}

// Takes three crates from their slots by different ways: the first runs its countdown, the second
// is paid for while the first runs, and the third is ready from the start.
JOURNEY(OneSlotUnlocksAtATime) {
    co_await Start({.editNewAccount = GiveCrates});
    Expect(CrateSlotManager::GetNumCratesReady() == 1, "one crate to be ready");
    co_await Press("Slot1");
    co_await Screenshot("slot-start");
    co_await Press("CrateUnlock/Confirm");
    Expect(SlotWidget(1)->State() == CrateSlotState::Running, "the first slot to run");
    // The clock goes 1800 ahead only to see the price follow the countdown. It is put back
    // afterwards, so that the price read before the video doesn't include that jump.
    const int now = TimeUtil::GetTime();
    const int startingPrice = SlotWidget(1)->ExpectedPremiumCost();
    TimeUtil::SetServerTime(now + 1800);
    co_await WaitFor("the price to fall with the countdown",
                     [=] { return SlotWidget(1)->ExpectedPremiumCost() < startingPrice; });
    TimeUtil::SetServerTime(now);

    // While the first slot runs, the second one's window says so. Closing the window must leave
    // the second crate idle, neither started nor paid for.
    co_await Press("Slot2");
    co_await WaitUntilShown("AnotherUnlock");
    co_await Screenshot("slot-another");
    co_await Press("CrateUnlock/Close");
    Expect(SlotWidget(2)->State() == CrateSlotState::Idle, "the second slot to wait");

    const int price = SlotWidget(1)->ExpectedPremiumCost();
    co_await Press("Slot1");
    co_await Screenshot("slot-running");
    co_await Press("CrateUnlock/Video");
    co_await WaitFor("a lower price", [=] { return SlotWidget(1)->ExpectedPremiumCost() < price; });
    Expect(!IsShown("CrateUnlock/Video"), "one speed-up only");
    co_await Press("CrateUnlock/Close");
    co_await Screenshot("slots");

    // Both values are read before the purchase: with 100 gems and a price of 8, 92 must be left. A
    // price of zero is ruled out, since the subtraction would then hold without any payment.
    const int gems = Gems();
    const int earlyPrice = SlotWidget(2)->ExpectedPremiumCost();
    co_await Press("Slot2");
    co_await Press("CrateUnlock/Confirm");
    Expect(earlyPrice > 0 && Gems() == gems - earlyPrice, "the shown price to be paid");
    // The second slot's reveal is already open when the loop begins, so each round finishes the
    // open reveal before it presses for the next. The last press, on the running first slot, only
    // opens its window, which is why a confirm follows the loop.
    for (const char* next : {"Slot3", "FreeCrates/PlanetCrate", "Slot1"}) {
        co_await TurnEveryCard();
        co_await Collect();
        co_await Press(next);
    }
    co_await Press("CrateUnlock/Confirm");
    co_await TurnEveryCard();
    co_await Collect();
    co_await ExpectBackendAgrees();
    for (const int number : {1, 2, 3}) Expect(SlotWidget(number)->State() == CrateSlotState::Empty, "empty slots");
}

// The awards of a match have to wait behind the rank-up screen, and then come one kind at a time.
JOURNEY(RankUpPlaysFirstAndAwardsFollowInTurn) {
    co_await Start({.developer = true});
    Service<tarnex::MetagameSystem>()->ExecuteAction({std::make_shared<StatisticsChangeAction>("Skill Rating", 123),
                                                      std::make_shared<StatisticsChangeAction>("Planet", 1)});
    co_await SendActions();
    // Queued before the menu is loaded again, so the awards are already waiting when the rank-up
    // comes. They only animate: the rating itself was changed by the action above.
    RewardAnimationDispatcher::QueueSimpleReward(RewardType::Trophies, 23);
    RewardAnimationDispatcher::QueueSimpleReward(RewardType::Stars, 2);
    Scenes::Load("MainLoading");
    co_await WaitFor("the rank-up", [] { return IsShown("RankUp/Hint") && TextAt("RankUp/League") == "Cinder"; });
    co_await Screenshot("rank-up");
    const auto trophies = Service<RewardAnimationDispatcher>()->GetDisplay(RewardType::Trophies);
    // The model stands at 123 and 23 trophies are still queued, so the counter has to show 123 -
    // 23 = 100 until they fly.
    Expect(trophies->VisibleAmount() == 100, "the rating from before the match");

    // A press on the hint, which lies over the Battle button, sends the new planet away and starts nothing.
    co_await Tap(ScreenPointOf("RankUp/Hint"));
    // The planet takes a while to go back, and a press meanwhile is the player's next move.
    const Ref<Object> target = EventSystem::PressTarget(ScreenPointOf("RankUp/Hint"));
    Expect(IsShown("RankUp/League") && target && target->IsInside(*Find("Content/BattleButton")),
           "the Battle button under the leaving screen");
    // The flying pictures are found by kind and number, so the first of a kind marks the start of
    // its turn. At the first trophy no star may exist yet.
    co_await WaitFor("a trophy", [] { return static_cast<bool>(Find("Trophies 1")); });
    Expect(!IsShown("Overlay/LoadingScreen/Cancel"), "no search for a match");
    Expect(!Find("Stars 1"), "one kind after the other");
    co_await WaitFor("a star", [] { return static_cast<bool>(Find("Stars 1")); });
    co_await WaitFor("every trophy", [=] { return trophies->VisibleAmount() == 123; });
}

// The slot is filled straight in the model, as a won crate would fill it, and the widget has to
// notice by itself.
JOURNEY(ANewCrateFliesIntoItsSlotOnce) {
    co_await Start();
    Me().UserReadOnlyData.CrateSlots.Value.FillSlot(Me(), CrateDefinition::PickVariant(Me(), "GoldCrate"));
    const Ref<Object> picture = Find("Slot1/Picture");
    // No frame passes between the filling and this check, so the picture must already be scaled to
    // zero; otherwise the crate would flash in its slot before it flies in.
    Expect(picture->LocalScale().x == 0 && SlotWidget(1)->CrateUnlockTime() > 0, "the crate to start hidden");
    // Landed means both full size and the resting position; either alone could hold while the
    // picture is still on its way.
    co_await WaitFor("the landing",
                     [=] { return picture->LocalScale().x == 1 && picture->LocalPosition() == Vec3::Zero(); });
    // The flag that asks for the arrival must be cleared once it has played, or the same crate
    // would fly in again.
    Expect(Preferences::GetInt("AnimateSlot1") == 0, "no second arrival");
}

// With SO, the gold, at the largest int, there is no room for a crate's gold. The script below
// relies on this to make the opening fail.
void GiveAllTheGoldThereIs(Json& account) {
    account.Set("UserVirtualCurrency", Json::Object({{"SO", INT_MAX}, {"PR", 0}}));
}

// The errors are announced before anything runs, because the opening is meant to log them. A
// failed opening must close the reveal, restart nothing and leave the crate in the inventory.
JOURNEY(AFailedOpeningKeepsTheCrate) {
    ExpectError("CloudScript Error");
    ExpectError("Error : ");
    co_await Start({.editNewAccount = GiveAllTheGoldThereIs});
    // The action puts the crate into the inventory as a VideoCrate; the call after it opens what
    // lies there. The order matters, since without the grant there would be nothing to open.
    Service<tarnex::MetagameSystem>()->ExecuteAction(std::make_shared<SupplyCrateAction>());
    Service<CrateOpener>()->OpenAvailableCrates();
    co_await WaitFor("the reveal to close", [] { return !Revealer()->IsRevealing; });
    Expect(GameRestartManager::Panics == 0 && Me().FindItem("VideoCrate"), "no restart, and the crate to stay");
}

// Only the first slot has a crate. The others carry just an ID and an UnlockTime of -1, which
// leaves them empty.
void GiveQuickCrate(Json& account) {
    SetUserData(account, "CrateSlots", R"({"Slots": [
        {"ID": 0, "CrateType": "TutorialCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 1, "UnlockTime": -1}, {"ID": 2, "UnlockTime": -1}, {"ID": 3, "UnlockTime": -1}]})");
}

JOURNEY(ACrateIsWaitedForAndPaysForAnUpgrade) {
    co_await Start({.editNewAccount = GiveQuickCrate});
    co_await Press("Slot1");
    co_await Press("CrateUnlock/Confirm");
    // The countdown is waited out here, without moving the clock as the script about the slots
    // does.
    co_await WaitUntilShown("Slot1/Done");
    co_await Press("Slot1");
    co_await TurnEveryCard();
    co_await Collect();
    // The crate's own awards land first, so that what moves on the screen afterwards comes from
    // the upgrade.
    co_await WaitForCounters();

    Service<tarnex::MetagameSystem>()->ExecuteAction(std::make_shared<UpgradeAction>("frost-boomerang-building"));
    // The model has the experience as soon as the action has run, while the bar still shows the
    // old amount. With 4 points, the label has to differ from "4 / 10" now and reach it when the
    // particles arrive.
    const int xp = Me().Statistic("XP").Value();
    const std::string bar = std::to_string(xp) + " / 10";
    Expect(xp > 0 && TextAt("Experience/Label") != bar, "the bar to wait for the particles");
    co_await WaitFor("the experience to arrive", [=] { return TextAt("Experience/Label") == bar; });
    co_await ExpectBackendAgrees();
    Expect(TextAt("Experience/Label") == bar, "the same experience after a new login");
}

// Lets two labels that differ only in their spacing compare as equal: "4 / 2" becomes "4/2". The
// text is taken by value, so the caller's string stays as it was.
std::string Spaceless(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Three cards of one crate, tapped through as fast as a player taps: a card already past its next level's need, one
// that reaches it as its bar counts, and one that had no spare copy.
void GiveCardsAndACrateOfThree(Json& account) {
    SetUserData(account, "CrateSlots", R"({"Slots": [
        {"ID": 0, "CrateType": "TutorialCrate", "CrateVariant": "2", "UnlockTime": -1},
        {"ID": 1, "UnlockTime": -1}, {"ID": 2, "UnlockTime": -1}, {"ID": 3, "UnlockTime": -1}]})");
    SetCopies(account, "machine-gun-building", 3);
    SetCopies(account, "shield-building", 2);
}

// By the time the button to collect comes, the bar of every card stands at the spare copies that the collection then
// shows, the last card's too: a player collects at once, and the count last seen on a card is the one that stays.
JOURNEY(ACratesBarsEndOnTheCopiesTheCollectionShows) {
    // The crate's unlock time is waited out, and then the reveal is tapped through at a player's
    // pace, not by TurnEveryCard, so that the bars are still counting as the taps go on.
    co_await Start({.editNewAccount = GiveCardsAndACrateOfThree});
    co_await Press("Slot1");
    co_await Press("CrateUnlock/Confirm");
    co_await WaitUntilShown("Slot1/Done");
    co_await Press("Slot1");
    co_await WaitForHint("TapHint");
    // The button exists from the start but can't be pressed yet, so its Interactable state ends
    // the loop. The labels are read right after that, as a player would see them.
    while (!Find("Reveal/Continue")->GetComponent<UiButton>()->Interactable()) {
        co_await TapAnywhere();
        co_await Skip(0.15f);
    }
    // A label is drawn at the end of the frame in which it changed.
    co_await NextFrame();
    // The list starts at Card2, because the first card of a reveal goes to a currency, which has
    // no bar of copies.
    const std::map<std::string, std::string> cards{
        {"Card2", "machine-gun-building"}, {"Card3", "shield-building"}, {"Card4", "basic-turret-building"}};
    // The labels are kept as text, since the reveal is gone by the time the collection is open to
    // compare with.
    std::map<std::string, std::string> counted;
    for (const auto& [card, id] : cards) {
        counted[id] = TextAt(card + "/Bar/Label");
        // RemainingUses counts the card itself too, so the spare copies are one less: 5 uses make
        // a label that starts with "4 / ".
        const std::string spare = std::to_string(Me().Item(id).RemainingUses.Value() - 1) + " / ";
        Expect(counted[id].starts_with(spare),
               card + " to stand at " + spare + "as the button comes, not " + counted[id]);
    }
    // The check above only ties the labels to the model. These fixed texts also pin down what the
    // crate gave and how many copies each next level needs.
    Expect(counted["machine-gun-building"] == "4 / 2" && counted["shield-building"] == "2 / 2" &&
               counted["basic-turret-building"] == "1 / 2",
           "each card to count the crate's copies on top of the spare ones that the player had");
    co_await Screenshot("reveal-counted");

    co_await Collect();
    co_await Press("RosterButton");
    // The face of the Battle tab goes away when another tab is chosen, so its absence tells that
    // the collection has taken over.
    co_await WaitUntilGone("BattleButton/Face");
    for (const auto& [id, text] : counted) {
        Expect(Spaceless(TextAt(id + "/Count/Label")) == Spaceless(text),
               id + " to show the crate's " + text + " in the collection, not " + TextAt(id + "/Count/Label"));
    }
}

JOURNEY(CrateWindowsActOnceAndNeverForAnUnknownCrate) {
    co_await Start({.editNewAccount = GiveCrates});
    int runs = 0;
    // The callback holds runs by reference and doesn't own it, so the script has to outlast both
    // windows; it waits for each to be gone.
    const auto count = Callback<>::Unowned([&runs] { ++runs; });
    // The popup is only queued here. Its fill function runs when the window is really shown, which
    // may be after this call has returned.
    const auto show = [](const char* popup, auto fill) {
        Service<PopupManager>()->QueuePopup(Assets::Load<PopupID>(popup), PopupManager::ShowCallback::Unowned(fill));
    };
    const auto& crate = Service<PlayerLeague>()->CurrentLeague().CrateMetas.At("NebulaCrate");
    show("CratePurchase", [&](Ref<Object> popup) {
        popup->GetComponent<CratePurchaseModalUI>()->Initialize({.ItemCost = 150}, crate, crate.Item, count);
    });
    co_await Screenshot("crate-purchase");
    const auto purchase = Find("CratePurchase")->GetComponent<CratePurchaseModalUI>();
    co_await Press("CratePurchase/Buy");
    // A second purchase straight on the component, right after the press, stands in for a double
    // press that arrives while the window is closing.
    purchase->Purchase();
    co_await WaitUntilGone("CratePurchase");
    Expect(runs == 1, "a double press to buy once");

    ExpectError("Unable to find crate");
    // The window may wait for the last one to finish hiding, and its filling reaches into this script.
    bool filled = false;
    show("CrateUnlock", [&](Ref<Object> popup) {
        filled = true;
        const auto modal = popup->GetComponent<CrateUnlockModal>();
        // The window is filled twice on purpose: first for a known crate, which gives it an action
        // to run, then for an unknown one, which logs the error. The confirm that follows must not
        // run the first crate's action, so the count stays at 1.
        for (const char* type : {"GoldCrate", "Unknown"}) {
            modal->Initialize(type, "1", CrateSlotState::Idle, crate.Item, count, SlotWidget(1), true, false, false);
        }
        modal->Confirm();
    });
    // Without this wait, the next one could find no window because it hasn't come yet, and the
    // script would go on too early.
    co_await WaitFor("the unlock window", [&] { return filled; });
    co_await WaitUntilGone("CrateUnlock");
    Expect(runs == 1, "the earlier crate's action to be gone");
}

// Adds up the Min of each loot table entry and counts other entries, such as currency, as zero:
// tables with 3 and 2 beside a gold entry make 5 cards.
int CardsIn(const CrateDefinition& crate) {
    int cards = 0;
    for (const LootEntryDefinition& entry : crate.Contents) cards += entry.Type == LootType::LootTable ? entry.Min : 0;
    return cards;
}

// The crate must have an SO entry, since the search result is used without a check. The reference
// points into the crate's own contents and lives only as long as they do.
const LootEntryDefinition& GoldOf(const CrateDefinition& crate) {
    return *std::ranges::find(crate.Contents, "SO", &LootEntryDefinition::Entry);
}

// A crate holds what it was won with, and after a promotion its window still says so.
JOURNEY(ACrateWonBeforeAPromotionShowsWhatItGives) {
    co_await Start({.developer = true, .editNewAccount = GiveCrates});
    // The slot's type and variant make the key: GoldCrate and "1" give GoldCrate_1. The expected
    // texts are built from it before the promotion, so the later check compares with the old
    // numbers.
    const CrateDefinition& won = Me().TitleData->Crates.At("GoldCrate_1");
    const std::string cards = std::to_string(CardsIn(won)) + " cards";
    const std::string gold = std::to_string(GoldOf(won).Min) + " - " + std::to_string(GoldOf(won).Max);
    // Reads the labels anew at each call, once before and once after the promotion. Only the ends
    // are compared, so any wording in front of the numbers is free to change.
    const auto showsTheWonCrate = [&] {
        return TextAt("CrateUnlock/Total").ends_with(cards) && TextAt("CrateUnlock/Gold").ends_with(gold);
    };
    co_await Press("Slot1");
    co_await WaitUntilShown("CrateUnlock/Confirm");
    Expect(showsTheWonCrate(), "the crate's own " + cards + " and " + gold + " gold, not " +
                                   TextAt("CrateUnlock/Total") + " and " + TextAt("CrateUnlock/Gold"));
    // Closed without a confirm, so the crate stays in its slot unopened and the same window can be
    // looked at again after the promotion.
    co_await Press("CrateUnlock/Close");

    Service<tarnex::MetagameSystem>()->ExecuteAction({std::make_shared<StatisticsChangeAction>("Skill Rating", 123),
                                                      std::make_shared<StatisticsChangeAction>("Planet", 1)});
    co_await SendActions();
    Scenes::Load("MainLoading");
    co_await WaitFor("the rank-up", [] { return IsShown("RankUp/Hint"); });
    co_await Tap(ScreenPointOf("RankUp/Hint"));
    // Gives the rank-up screen time to leave before the slot beneath it is pressed.
    co_await Skip(1);
    co_await Press("Slot1");
    co_await WaitUntilShown("CrateUnlock/Confirm");
    co_await Screenshot("won-crate-after-promotion");
    Expect(showsTheWonCrate(), "after the promotion, still " + cards + " and " + gold + " gold, not " +
                                   TextAt("CrateUnlock/Total") + " and " + TextAt("CrateUnlock/Gold"));
}

JOURNEY(AnEmptySlotSaysHowACrateComes) {
    co_await Start();
    co_await Press("Slot2/Empty");
    co_await WaitForText("Win a battle and its crate lands here.");
    co_await Screenshot("empty-slot-toast", 0.2f);
}

// The loot is made by hand and handed to the reveal, so no crate is opened. Two currencies and six
// items make eight rewards, more than the six cards that are dealt.
JOURNEY(RevealDealsSixOfManyRewardsAndRecordsAll) {
    co_await Start();
    LootGrants loot;
    loot.AddCurrency("AS", 3);
    loot.AddCurrency("SO", 1200);
    for (const char* card : {"frost-boomerang-building", "basic-turret-building", "hailstorm-spell", "laser-building",
                             "gate-building", "heal-building"}) {
        loot.AddItem(card, 7);
        // The reveal only shows the loot, so the same copies are granted to the player by hand.
        Me().GrantItem(card, 7, "Test");
    }
    // The screen opens before the loot is set, as in a real opening, where the reveal is up before
    // the backend answers.
    Revealer()->ShowScreen("NebulaCrate");
    Revealer()->SetLootData(loot);
    co_await WaitForHint("TapHint");
    // The new card's panel comes after a number of taps that the script doesn't fix, so it taps on
    // until the panel is there.
    while (!IsShown("Reveal/NewCard")) {
        co_await TapAnywhere();
        co_await Skip(0.4f);
    }
    co_await Skip(0.4f);
    co_await Screenshot("reveal-new-card");
    const std::string cost = TextAt("NewCard/Cost");
    // The cost needs a digit from 1 to 9, so neither an empty label nor a plain "0" passes.
    Expect(!TextAt("NewCard/Title").empty() && std::ranges::any_of(cost, [](char c) { return c >= '1' && c <= '9'; }),
           "the new card's name and cost");
    co_await TurnEveryCard();
    Expect(!IsShown("Reveal/NewCard"), "the new card's panel to be gone after a tap");
    co_await Screenshot("reveal-six");
    // The record has to keep all 2 + 6 grants, including those that got no card of their own.
    const auto& latest = Me().UserReadOnlyData.LatestCrate.Value;
    Expect(latest.CurrencyGrants.Count() == 2 && latest.ItemGrants.Count() == 6, "every grant on record");
    // SO was added to the loot second, after AS, and still has to come out on the first card.
    Expect(TextAt("Pedestal/Count") == "6" && Find("Card1")->GetComponent<CrateCard>()->ID() == 1,
           "six cards, gold first");
    Expect(IsShown("Card2/New") && !IsShown("Card3/New"), "only a new card to be announced");
    Expect(Find("Card2/Starburst")->LocalScale().x == 1 && Find("Card3/Starburst")->LocalScale().x == 0,
           "only a new card to get a starburst");
}

/// Counts the calls of one cloud-script function on their way to the backend, which carries them as before.
class CallCounter final : public PlayFabTransport {
public:
    CallCounter(Ref<PlayFabWww> www, std::string function) : www(std::move(www)), function(std::move(function)) {}

    // The endpoint is tested first, so only cloud-script payloads are parsed. The call is passed
    // on whether it was counted or not, so the game runs as it would without the counter.
    void MakeApiCall(std::shared_ptr<CallRequestContainer> call) override {
        if (call->ApiEndpoint == "/Client/ExecuteCloudScript" &&
            Json::Parse(call->Payload).GetString("FunctionName") == function) {
            ++count;
        }
        www->MakeApiCall(call);
    }

    // Keeps hold of the real transport, which is needed for passing calls on once this object has
    // taken its place in PlayFabHttp.
    const Ref<PlayFabWww> www;
    const std::string function;
    // Counts calls, not crates: two openings sent together add one.
    int count = 0;
};

JOURNEY(OpeningsOnOneFlushShareOneCall) {
    co_await Start();
    // Wraps the transport that exists once the menu is up, so the calls made during the start are
    // not in the count.
    const auto openings = std::make_shared<CallCounter>(Scenes::FindAll<PlayFabWww>().at(0), "openCrates");
    PlayFabHttp::SetTransport(openings);
    const int restarts = GameRestartManager::Panics;
    // There is no co_await among these four calls, so no frame passes and they all fall into the
    // same flush. A wait between them could split the openings into two calls. Each action comes
    // before the opening of the crate that it grants.
    Service<tarnex::MetagameSystem>()->ExecuteAction(std::make_shared<SupplyCrateAction>());
    Service<CrateOpener>()->OpenCrates("VideoCrate", true);
    Service<tarnex::MetagameSystem>()->ExecuteAction(std::make_shared<ConsumeDailyCrateAction>());
    Service<CrateOpener>()->OpenCrates("DailyCrate", true);
    co_await TurnEveryCard();
    co_await Collect();
    Expect(GameRestartManager::Panics == restarts && !Me().UserInventory.Find(CrateOpener::IsCrate), "both opened");
    Expect(openings->count == 1, "one call for both, not " + std::to_string(openings->count));
    co_await ExpectBackendAgrees();
}

JOURNEY(CratesLeftUnopenedAreOpenedAtTheNextStart) {
    co_await Start();
    // Grants the crate but asks for no opening, which leaves it in the inventory for the next
    // login to find.
    Service<tarnex::MetagameSystem>()->ExecuteAction(std::make_shared<SupplyCrateAction>());
    Admin({"membership", "Ada", "vip"});
    // Read before the new login, because the crates may already be opened by the time the menu is
    // back.
    const int gold = Me().SoftCurrency().Value();
    co_await LogInAgain();
    co_await TurnEveryCard();
    co_await Collect();
    co_await WaitForCounters();
    Expect(Me().SoftCurrency().Value() > gold, "the loot");
    Expect(Preferences::HasKey("last-time-opened-vip-crate"), "the member's crate too");
    co_await ExpectBackendAgrees();
}

// The vault starts at the first level with cards in it and a deadline far ahead, so it can be
// bought at once.
void FillVault(Json& account) {
    SetUserData(account, "PiggybankStatus",
                R"({"Level": 0, "ExpirationTime": 2000000000, "Contents": [{"ID": "CommonItems", "Count": 60}]})");
}

JOURNEY(VaultSellsFillsExpiresAndRunsOutOfLevels) {
    co_await Start({.editNewAccount = FillVault});
    co_await Press("VaultButton");
    co_await Skip(2);  // The shop slides in.
    co_await Press("Vault/Buy");
    co_await Screenshot("vault-question");
    // The log is counted before the purchase so that exactly one new entry can be asked for,
    // whatever was logged earlier.
    const std::size_t warned = TimesLogged("Opening crate because we forgot something").size();
    co_await Press("Dialog/First");
    Expect(TimesLogged("Opening crate because we forgot something").size() == warned + 1, "the opening named");
    co_await TurnEveryCard();
    co_await Collect();
    co_await ExpectBackendAgrees();

    // Taken only after the comparison with the backend, because from here on the script changes
    // the live vault through this reference.
    Piggybank& vault = Me().UserReadOnlyData.PiggybankStatus.Value;
    Expect(vault.Level.Value() == 1, "the next vault");
    co_await Press("VaultButton");
    co_await Screenshot("vault-filling", 1);
    const auto& crate = CrateDefinition::PickVariant(Me(), "NebulaCrate");
    // A vault that is still filling has no deadline; getting one is the sign that it is full. The
    // loop therefore needs no knowledge of how many crates that takes.
    while (vault.ExpirationTime.Value() == Piggybank::kNoDeadline)
        Piggybank::AddToPiggybank(Me(), crate, TimeUtil::GetTime());
    co_await WaitUntilShown("Vault/Full");
    co_await Screenshot("vault-full", 3);
    // A deadline equal to the present moment already counts as expired, so the vault has to empty
    // itself without further waiting.
    vault.ExpirationTime.Set(TimeUtil::GetTime());
    co_await WaitUntilShown("Vault/Instructions");
    Expect(vault.GetTotalCardGrants() == 0, "an expired vault to be empty");
    // Levels count from 0, so this is one past the last: with six levels the valid ones are 0 to 5
    // and this sets 6. The label still has to end in 6 and not go on to 7.
    vault.Level.Set(static_cast<int>(Me().TitleData->PiggybankConfiguration.Levels.size()));
    co_await Skip(0.2f);
    Expect(TextAt("Vault/Level").ends_with(" 6"), "the last level to stay");
}

// The popup is queued before the experience, so that the award finds it already in the way.
JOURNEY(LevelUpWaitsForTheFullBarAndForPopups) {
    co_await Start();
    const auto& league = Service<PlayerLeague>()->CurrentLeague();
    Service<PopupManager>()->QueuePopup(Assets::Load<PopupID>("PlanetCrates"),
                                        PopupManager::ShowCallback::Unowned([&league](Ref<Object> popup) {
                                            popup->GetComponent<PlanetCratesModal>()->Initialize(league);
                                        }));
    // The model gets the points at once and the queued reward only animates them. The first level
    // needs 10, so 12 fill the bar to "10 / 10" and leave 2 for the next level's "2 / 30".
    Me().Statistic("XP").Add(12);
    RewardAnimationDispatcher::QueueSimpleReward(RewardType::Experience, 12);
    co_await Press("PlanetCrates/Crates");
    co_await Screenshot("planet-crates");
    // Long enough for the award to have started if the popup didn't hold it back.
    co_await Skip(4);
    Expect(TextAt("Experience/Label") == "0 / 10" && !IsShown("LevelUp/Screen"), "nothing under a popup");
    co_await Press("PlanetCrates/Close");
    co_await WaitUntilShown("LevelUp/Screen");
    Expect(TextAt("Experience/Label") == "10 / 10", "a full bar first");
    co_await WaitFor("the new level", [] { return TextAt("LevelUp/Number") == "2"; });
    co_await Screenshot("level-up");
    co_await TapAnywhere();
    // The screen plays a while as it goes, and a press meanwhile, as on a tab, is the player's next move.
    const Ref<Object> target = EventSystem::PressTarget(ScreenPointOf("RosterButton"));
    Expect(IsShown("LevelUp/Screen") && target && target->IsInside(*Find("RosterButton")),
           "a tab under the leaving screen");
    co_await WaitUntilGone("LevelUp/Screen");
    Expect(TextAt("Experience/Label") == "2 / 30", "the bar of the new level");
}

// The player presses the Battle tab just as the level-up screen starts to come over the collection: the press takes
// the player to the Battle tab, under the screen that comes a moment later, and not to a card's window at the next
// press on BATTLE.
JOURNEY(APressAsTheLevelUpComesReachesTheMenu) {
    co_await Start();
    co_await Press("RosterButton");
    co_await WaitUntilGone("BattleButton/Face");
    co_await Skip(0.5f);
    // Worked out beforehand, so that the tap can follow the start of the fade with nothing in
    // between.
    const Vec2 tab = ScreenPointOf("BattleButton");
    Me().Statistic("XP").Add(12);
    RewardAnimationDispatcher::QueueSimpleReward(RewardType::Experience, 12);
    const Ref<ScreenFader> fader = Service<ScreenFader>();
    // IsFading turns true as the cover begins to come, before the level-up screen is shown; that
    // short moment is the one under test.
    co_await WaitFor("the cover to start coming", [fader] { return fader->IsFading(); });
    co_await Tap(tab);
    co_await WaitUntilShown("BattleButton/Face");
    co_await WaitFor("the new level", [] { return IsShown("LevelUp/Screen") && TextAt("LevelUp/Number") == "2"; });
    co_await TapAnywhere();
    co_await WaitUntilGone("LevelUp/Screen");
    Expect(IsShown("Content/BattleButton") && !Find("CardWindow"), "the Battle tab, with no card's window");
}

}  // namespace
}  // namespace tarnex::journey
