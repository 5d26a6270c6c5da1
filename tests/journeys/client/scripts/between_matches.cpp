#include "battle/entities/entity_db.h"
#include "engine/canvas/controls.h"
#include "journeys/client/holdings.h"
#include "journeys/client/journey.h"
#include "journeys/client/reveal.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_slot.h"
#include "metagame/shop/purchasable_item.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/crate_definition.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/player_records.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "metagame_ui/shell/menu.h"
#include "metagame_ui/shop/item_shop.h"

// What a player does between matches: every kind of crate they meet, opened and tapped through, and the other offers
// of the shop, with the gold, gems, cards and vault that the screen shows held against what was given after each.

namespace tarnex::journey {
namespace {

using namespace TarnexMetagame;
using Counts = std::map<std::string, int>;

/// The cards of one reveal, and so the rewards that it shows.
constexpr int kMostCards = 6;

Player& Me() { return *ClientPlayerLoader::Player(); }
Ref<CrateSlot> SlotWidget(int number) { return Find("Slot" + std::to_string(number))->GetComponent<CrateSlot>(); }
const Piggybank& Vault() { return Me().UserReadOnlyData.PiggybankStatus.Value; }

/// The digits of a text outside its tags, as a number: "<sprite=2> 1,250 gold" is 1250. None without a digit.
std::optional<int> NumberIn(const std::string& text) {
    std::string digits;
    bool inTag = false;
    for (const char c : text) {
        inTag = (inTag || c == '<') && c != '>';
        if (!inTag && c >= '0' && c <= '9') digits += c;
    }
    return digits.empty() ? std::nullopt : std::optional(std::stoi(digits));
}

std::string Listed(const Counts& counts) {
    std::string text;
    for (const auto& [id, count] : counts) text += (text.empty() ? "" : ", ") + id + " " + std::to_string(count);
    return "{" + text + "}";
}

Counts Sum(Counts a, const Counts& b, int sign = 1) {
    for (const auto& [id, count] : b) a[id] += sign * count;
    std::erase_if(a, [](const auto& entry) { return entry.second == 0; });
    return a;
}

/// Cards of a loot table that a crate holds, which are also what it drops into the vault.
int CardsIn(const CrateDefinition& crate) {
    int cards = 0;
    for (const LootEntryDefinition& entry : crate.Contents) cards += entry.Type == LootType::LootTable ? entry.Min : 0;
    return cards;
}

/// What the last reveal dealt, currencies first, in the order of its cards.
std::vector<std::pair<std::string, int>> Dealt() {
    const auto& latest = Me().UserReadOnlyData.LatestCrate.Value;
    std::vector<std::pair<std::string, int>> dealt;
    for (int i = 0; i < latest.CurrencyGrants.Count(); ++i) {
        const auto& grant = latest.CurrencyGrants.Get(i);
        if (grant.ID.Value() == "SO" || grant.ID.Value() == "PR")
            dealt.emplace_back(grant.ID.Value(), grant.Count.Value());
    }
    for (int i = 0; i < latest.ItemGrants.Count(); ++i) {
        const auto& grant = latest.ItemGrants.Get(i);
        dealt.emplace_back(grant.ID.Value(), grant.Count.Value());
    }
    return dealt;
}

int Total(const std::vector<std::pair<std::string, int>>& dealt, bool cards) {
    int total = 0;
    for (const auto& [id, count] : dealt) total += (id != "SO" && id != "PR") == cards ? count : 0;
    return total;
}

/// Funds and copies of cards, with nothing held left out.
Counts Held() {
    Counts held = Holdings();
    std::erase_if(held, [](const auto& entry) { return entry.second == 0; });
    return held;
}

/// The tabs that are not shown are switched off.
bool InTheShop() {
    const Ref<Object> shop = Find("Tabs/Shop");
    return shop && shop->GetComponent<Menu>()->X() == 0;
}

/// The vault's tile, which lives in the shop, and its rows.
bool TheVaultShowsItsState() {
    const int max = Me().TitleData->PiggybankConfiguration.Levels.at(Vault().Level.Value()).MaxCards;
    const bool bar =
        Vault().ExpirationTime.Value() != Piggybank::kNoDeadline
            ? IsShown("Vault/Bar/Full")
            : TextAt("Vault/Bar/Label") == std::to_string(Vault().GetTotalCardGrants()) + " / " + std::to_string(max);
    return bar && NumberIn(TextAt("Vault/Commons/Amount")) == Vault().GetNumCardGrantsFor("CommonItems") &&
           NumberIn(TextAt("Vault/Rares/Amount")) == Vault().GetNumCardGrantsFor("RareItems");
}

/// The counters of the top bar show the player's funds, and in the shop the vault shows its cards.
Sequence ExpectTheScreenToShowTheState(std::string after, Where where = Where::current()) {
    const auto shown = [] {
        const auto awards = Singletons::MainInstance().Get<RewardAnimationDispatcher>();
        const int gold = Me().SoftCurrency().Value();
        const int gems = Me().PremiumCurrency().Value();
        return awards->GetDisplay(RewardType::Gold)->VisibleAmount() == gold &&
               awards->GetDisplay(RewardType::Gems)->VisibleAmount() == gems &&
               NumberIn(TextAt("Funds/Gold/Label")) == gold && NumberIn(TextAt("Funds/Gems/Label")) == gems &&
               (!InTheShop() || TheVaultShowsItsState());
    };
    const std::string vault = InTheShop() ? " and " + std::to_string(Vault().GetTotalCardGrants()) +
                                                " cards in the vault, not " + TextAt("Vault/Bar/Label")
                                          : "";
    co_await WaitFor("after " + after + ", the screen to show " + std::to_string(Me().SoftCurrency().Value()) +
                         " gold and " + std::to_string(Me().PremiumCurrency().Value()) + " gems, not " +
                         TextAt("Funds/Gold/Label") + " and " + TextAt("Funds/Gems/Label") + vault,
                     shown, kPatienceSeconds, where);
}

/// What one step between matches should change.
struct Step {
    std::string what;
    /// What was paid, by currency.
    Counts paid;
    /// Cards that the step drops into the vault.
    int vaultCards = 0;
    /// A reveal follows, with these shown to come before it.
    bool reveals = true;
    std::optional<int> shownCards;
    std::optional<int> shownLeastGold;
};

/// Before a step, so that after it the change can be held against what was given.
struct Mark {
    Counts held = Held();
    int vault = Vault().GetTotalCardGrants();
};

/// Taps through the reveal that the step began, checks that every card shows what the crate gave and that exactly
/// that, less the price, reached the player and the screen.
Sequence Finish(Step step, Mark before, Where where = Where::current()) {
    Counts given;
    if (step.reveals) {
        co_await TurnEveryCard(where);
        static int reveals = 0;
        co_await Screenshot("reveal-" + std::to_string(++reveals));
        const auto dealt = Dealt();
        Expect(!dealt.empty(), step.what + ": something dealt", where);
        const int cards = std::min<int>(std::ssize(dealt), kMostCards);
        Expect(
            NumberIn(TextAt("Pedestal/Count")) == cards,
            step.what + ": the count of " + std::to_string(dealt.size()) + " rewards, not " + TextAt("Pedestal/Count"),
            where);
        for (int i = 0; i < cards; ++i) {
            const std::string card = "Card" + std::to_string(i + 1);
            const auto& [id, count] = dealt[i];
            if (EntityDB::AllSkins().Contains(id)) continue;  // A skin comes alone and has no amount.
            Expect(NumberIn(TextAt(card + "/Amount")) == count,
                   step.what + ": " + card + " to show " + std::to_string(count) + " of " + id + ", not " +
                       TextAt(card + "/Amount"),
                   where);
        }
        for (const auto& [id, count] : dealt) given[id] += count;
        if (step.shownCards) {
            Expect(Total(dealt, true) == *step.shownCards,
                   step.what + ": the " + std::to_string(*step.shownCards) + " cards it showed, not " +
                       std::to_string(Total(dealt, true)),
                   where);
        }
        if (step.shownLeastGold) {
            Expect(given["SO"] >= *step.shownLeastGold,
                   step.what + ": at least the " + std::to_string(*step.shownLeastGold) + " gold it showed, not " +
                       std::to_string(given["SO"]),
                   where);
        }
        // As a player does, without clearing away what comes up next.
        co_await Press("Reveal/Continue", where);
        co_await WaitFor("the reveal to end", [] { return !Revealer()->IsRevealing; }, kPatienceSeconds, where);
    }
    Counts expected = Sum(Sum(before.held, given), step.paid, -1);
    // An item new to the player counts itself besides the copies given.
    for (auto& [id, count] : expected) count += (before.held.contains(id) || id == "SO" || id == "PR") ? 0 : 1;
    if (!step.reveals) {
        co_await WaitFor(
            step.what + ": " + Listed(Sum(Held(), before.held, -1)) + " to become " +
                Listed(Sum(expected, before.held, -1)),
            [expected] { return Held() == expected; }, kPatienceSeconds, where);
    }
    Expect(Held() == expected,
           step.what + ": a change of " + Listed(Sum(expected, before.held, -1)) + ", not " +
               Listed(Sum(Held(), before.held, -1)),
           where);
    Expect(Vault().GetTotalCardGrants() == before.vault + step.vaultCards,
           step.what + ": " + std::to_string(step.vaultCards) + " cards more in the vault, not " +
               std::to_string(Vault().GetTotalCardGrants() - before.vault),
           where);
    co_await ExpectTheScreenToShowTheState(step.what, where);
}

Sequence ShowTab(std::string name) {
    co_await Press(name + "Button");
    const Ref<Menu> tab = Find("Tabs/" + name)->GetComponent<Menu>();
    co_await WaitFor("the " + name + " tab to arrive", [tab] { return tab->X() == 0; });
}

/// By its shortcut, as a player reaches what lies out of view.
Sequence ShowShopSection(std::string section) {
    co_await Press("To" + section);
    co_await WaitUntilShown("To" + section + "/Current");
}

const CrateDefinition& CrateIn(int slot) {
    const PlayerCrateSlot& record = Me().UserReadOnlyData.CrateSlots.Value.Slots.Get(slot - 1);
    return Me().TitleData->Crates.At(CrateDefinition::CreateKey(record.CrateType.Value(), record.CrateVariant.Value()));
}

/// The crate-slot window of a slot, opened, says what the crate holds.
Step SlotStep(std::string what, int slot) {
    const CrateDefinition& crate = CrateIn(slot);
    Step step{.what = std::move(what), .vaultCards = CardsIn(crate)};
    step.shownCards = NumberIn(TextAt("CrateUnlock/Total"));
    const std::string gold = TextAt("CrateUnlock/Gold");
    step.shownLeastGold = NumberIn(gold.substr(0, gold.find('-')));
    return step;
}

/// A crate of the shop, as its window shows it.
Sequence BuyCrate(std::string crate) {
    co_await WaitUntilShown("Offers/" + crate);
    Mark before;
    const int price = static_cast<int>(Find("Offers/" + crate)->GetComponent<ShopCard>()->PurchasableItem.ItemCost);
    co_await Press("Offers/" + crate);
    co_await WaitUntilShown("CratePurchase/Buy");
    Step step{.what = "buying a " + crate,
              .paid = {{"PR", price}},
              .shownCards = NumberIn(TextAt("CratePurchase/Cards/Amount")),
              .shownLeastGold = NumberIn(TextAt("CratePurchase/Gold/Amount"))};
    co_await Press("CratePurchase/Buy");
    co_await Finish(step, before);
}

void GiveCrates(Json& account) {
    Json data = account["UserReadOnlyData"];
    data.Set("CrateSlots", Json::Parse(R"({"Slots": [
        {"ID": 0, "CrateType": "TutorialCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 1, "CrateType": "GoldCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 2, "CrateType": "SilverCrate", "CrateVariant": "1", "UnlockTime": -1},
        {"ID": 3, "UnlockTime": -1}]})"));
    account.Set("UserReadOnlyData", data);
}

JOURNEY(EveryCrateAndOfferGivesWhatTheScreenShows) {
    co_await StartInMenu({.gold = 1000, .gems = 1000, .editNewAccount = GiveCrates});
    SetSpeed(4);
    co_await ExpectTheScreenToShowTheState("starting");

    // A crate waited for.
    {
        co_await Press("Slot1");
        co_await Press("CrateUnlock/Confirm");
        co_await WaitUntilShown("Slot1/Done");
        Mark before;
        co_await Press("Slot1");
        co_await Finish({.what = "a crate waited for"}, before);
        // The first crate asks once whether the player wants to hear when the next is ready.
        co_await WaitForText("Shall we tell you");
        co_await Press("Dialog/First");
    }

    // A crate that unlocks while a crate is bought, and another opened early because only one unlocks at a time.
    co_await Press("Slot2");
    co_await WaitUntilShown("CrateUnlock/Confirm");
    const Step waited = SlotStep("a crate opened as it unlocks", 2);
    co_await Press("CrateUnlock/Confirm");
    Expect(SlotWidget(2)->State() == CrateSlotState::Running, "the gold crate to unlock");
    co_await ShowTab("Shop");
    co_await ExpectTheScreenToShowTheState("the first visit to the shop");
    co_await BuyCrate("SilverCrate");
    co_await ShowTab("Battle");
    Expect(SlotWidget(2)->State() == CrateSlotState::Running, "the gold crate to unlock on");
    {
        Mark before;
        co_await Press("Slot3");
        co_await WaitUntilShown("AnotherUnlock");
        Step early = SlotStep("a crate opened early", 3);
        early.paid = {{"PR", SlotWidget(3)->ExpectedPremiumCost()}};
        co_await Press("CrateUnlock/Confirm");
        co_await Finish(early, before);
    }
    {
        Mark before;
        co_await Press("Slot2");
        co_await WaitUntilShown("CrateUnlock/Confirm");
        Step step = waited;
        // The price falls by the second, and the press takes its own second's.
        const int price = SlotWidget(2)->ExpectedPremiumCost();
        co_await Press("CrateUnlock/Confirm");
        const int paid = before.held["PR"] - Me().PremiumCurrency().Value();
        Expect(paid <= price && paid >= price - 1 && paid > 0,
               "the shown " + std::to_string(price) + " gems to be paid, not " + std::to_string(paid));
        step.paid = {{"PR", paid}};
        co_await Finish(step, before);
    }
    for (int slot = 1; slot <= 4; ++slot) {
        Expect(SlotWidget(slot)->State() == CrateSlotState::Empty, "every slot to be empty");
    }

    // The shop's crates, its monthly crate and its daily crate.
    co_await ShowTab("Shop");
    co_await ExpectTheScreenToShowTheState("the slots' crates, in the shop");
    co_await ShowShopSection("Crates");
    for (const char* crate : {"GoldCrate", "NebulaCrate"}) co_await BuyCrate(crate);
    {
        co_await WaitUntilShown("MonthlyBundle");
        Mark before;
        const int price = static_cast<int>(Find("MonthlyBundle")->GetComponent<ShopCard>()->PurchasableItem.ItemCost);
        co_await Press("MonthlyBundle");
        co_await Finish({.what = "the monthly crate", .paid = {{"PR", price}}}, before);
    }
    {
        co_await ShowShopSection("Deals");
        Mark before;
        co_await Press("DailyCrate");
        co_await Finish({.what = "the daily crate"}, before);
    }

    // Gold for gems, and a deal for gold.
    {
        co_await ShowShopSection("Gold");
        co_await WaitUntilShown("GoldPouch");
        Mark before;
        const CatalogItem& pouch = Find("GoldPouch")->GetComponent<ShopCard>()->PurchasableItem.CatalogItem;
        const Step step{
            .what = "a pouch of gold",
            .paid = {{"PR", AmountOf(pouch.VirtualCurrencyPrices, "PR")}, {"SO", -BundledAmount(pouch, "SO")}},
            .reveals = false};
        co_await Press("GoldPouch");
        co_await Press("GoldPurchase/Buy");
        co_await Finish(step, before);
    }
    {
        co_await ShowShopSection("Deals");
        co_await WaitUntilShown("Deal1");
        Mark before;
        const PurchasableItem& deal = Find("Deal1")->GetComponent<ShopCard>()->PurchasableItem;
        Step step{.what = "a deal", .paid = {{"SO", static_cast<int>(deal.ItemCost)}}, .reveals = false};
        for (const std::string& card : deal.CatalogItem.Bundle.value().BundledItems) --step.paid[card];
        co_await Press("Deal1");
        co_await Press("Deal/Buy");
        co_await WaitUntilShown("Deal1/Bought");
        co_await WaitUntilGone("Deal/Body");
        co_await Finish(step, before);
    }

    // The backend holds the same, and a new session shows it.
    const int vault = Vault().GetTotalCardGrants();
    co_await ExpectBackendAgrees();
    Expect(Vault().GetTotalCardGrants() == vault, "the backend's vault to hold " + std::to_string(vault) +
                                                      " cards, not " + std::to_string(Vault().GetTotalCardGrants()));
    co_await ShowTab("Shop");
    co_await ExpectTheScreenToShowTheState("a new session");
}

}  // namespace
}  // namespace tarnex::journey
