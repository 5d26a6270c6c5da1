/*
 * Sells catalog items and daily deals to players, and lists both. Deals aren't stored anywhere:
 * DealsOf works them out again from the day and the league each time, so the catalog, the store
 * and a purchase agree on them without sharing state. Only their sales are kept, one row per
 * player and position in deal_purchases. A purchase finds the item, takes the payment, grants the
 * contents and then saves the player, in that order.
 */
#include "backend/calls.h"
#include "backend/loot.h"
#include "base/json_record.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

using enum PlayFabErrorCode;

// Handled apart from the stores in the content, because what it holds depends on the day and the
// player's league.
constexpr std::string_view kDealStore = "DailyDeals";

/// One league's deals of one day, by position. The same arguments always give the same cards.
std::vector<CatalogItem> DealsOf(const BackendContent& content, int day, int league) {
    // The league fills the low 8 bits, so each pair of day and league has its own seed as long as
    // leagues stay below 256. Day 20000 in league 3 gives 20000 * 256 + 3 = 5120003.
    RandomSource random(static_cast<std::uint64_t>(day) << 8 | static_cast<std::uint64_t>(league));
    LootRoller roller(content, league, random);
    std::vector<CatalogItem> deals;
    // All slots draw from one random source in turn, so their order matters to the cards as well
    // as to the positions.
    for (const DealSlot& slot : content.shop.deals) {
        const int position = static_cast<int>(deals.size());
        const std::string& card = roller.Pick(slot.lootTable).Entry;
        // The id carries everything that tells deals apart, such as Deal_20000_3_0, so yesterday's
        // id matches nothing today. A slot with 3 copies puts the same card into the bundle three
        // times.
        deals.push_back({.ItemId = Printf("Deal_%d_%d_%d", day, league, position),
                         .ItemClass = "Deal",
                         .CatalogVersion = content.shop.catalogVersion,
                         .CustomData = Json::Object({{"ID", std::to_string(day)}, {"Index", position}}).Dump(),
                         .Bundle = {{.BundledItems = std::vector(static_cast<std::size_t>(slot.copies), card)}},
                         .VirtualCurrencyPrices = {{slot.currency, slot.price}}});
    }
    return deals;
}

int LeagueOf(const BackendContent& content, const rules::Player& player) {
    // Keeps the result usable as a league index: with 5 leagues, a statistic of 7 gives 4 and a
    // negative one gives 0. The content must have at least one league.
    return std::clamp(player.Statistic("Planet").Value(), 0, content.LeagueCount() - 1);
}

/// The shop on a player's screen may date from before a demotion, so the deals of every league reached are for sale.
int BestLeagueOf(const BackendContent& content, const rules::Player& player) {
    const int record = player.Statistic("Skill Record High").Value();
    // Counts the requirements met by the player's record. With requirements 0, 400 and 1000, a
    // record of 650 meets two, which makes league 1. If it meets none, the -1 loses to the current
    // league in the max below.
    const auto reached = std::ranges::count_if(content.title.Config.PlanetInfo.PlanetTrophyRequirements,
                                               [&](int requirement) { return requirement <= record; });
    return std::max(LeagueOf(content, player), static_cast<int>(reached) - 1);
}

/// Finds the deal among today's and records its sale.
CatalogItem ClaimDeal(World& world, const Account& account, const std::string& itemId) {
    const int day = world.Today().day;
    // The league is part of the id, so at most one round finds the deal. An id from a league above
    // the player's best falls through to the refusal at the end.
    for (int league = BestLeagueOf(world.content, *account.player); league >= 0; --league) {
        const std::vector<CatalogItem> deals = DealsOf(world.content, day, league);
        const auto deal = std::ranges::find(deals, itemId, &CatalogItem::ItemId);
        if (deal == deals.end()) continue;

        const std::int64_t position = deal - deals.begin();
        // DealsOf makes one deal per slot in order, so the deal's position is also the index of
        // its slot.
        Require(account->Statistic("Level").Value() >= At(world.content.shop.deals, position).level, ItemNotAvailable,
                "This deal is for a higher level");
        // Writes one row when the player has none for this position or an older day's, and none
        // when today's is there. The key leaves out the league, so buying position 0 of one league
        // uses up position 0 of the others for the day. The row comes before the payment; a
        // refusal there undoes it with the rest of the request.
        const int recorded = world.database.Run(
            "INSERT INTO deal_purchases VALUES (?1, ?2, ?3) ON CONFLICT DO UPDATE SET day = ?3 WHERE day < ?3",
            account.Id(), position, day);
        Require(recorded == 1, ItemNotAvailable, "This deal has been bought today");
        return *deal;
    }
    throw Refusal(NotFound, "That item is not on sale");
}

// A request that names no version accepts the current one.
void RequireCatalogVersion(const World& world, const std::string& version) {
    Require(version.empty() || version == world.content.shop.catalogVersion, NotFound, "There is no such catalog");
}

void Pay(rules::Player& player, const CatalogItem& item, const PurchaseItemRequest& request) {
    // Null when the item isn't sold for that currency, which is refused like a wrong amount. The
    // client must send the price it showed, so a price that has changed since is never charged
    // unseen.
    const int* price = item.VirtualCurrencyPrices.Find(request.VirtualCurrency);
    Require(price && *price == request.Price, WrongPrice, "That is not the item's price");
    rules::DInt& balance = player.UserVirtualCurrency.Get(request.VirtualCurrency);
    // The last check before the balance changes, so a refused payment leaves the player in memory
    // untouched.
    Require(balance.Value() >= *price, InsufficientFunds, "The player can't afford the item");
    balance.Subtract(*price, "PurchaseItem");
}

std::shared_ptr<rules::EntityItem> Grant(const BackendContent& content, rules::Player& player, const std::string& id) {
    if (!content.IsCrateKind(id)) {
        player.GrantItem(id, 1, "Purchase");
        return player.FindItem(id);
    }
    // Crates don't stack, and one without a variant gets it when it is opened.
    player.GrantCrate(id, "", "Purchase");
    // Relies on GrantCrate adding the new crate at the end of the inventory, so nothing may be
    // granted between the two lines.
    return player.UserInventory.GetAll().back();
}

PurchaseItemResult Purchase(World& world, const Caller& caller, const PurchaseItemRequest& request) {
    RequireCatalogVersion(world, request.CatalogVersion);
    Account account = world.Load(caller.playerId);
    const CatalogItem* listed = world.content.shop.Find(request.ItemId);
    // Listed items come first and leave no row in deal_purchases, so they can be bought
    // repeatedly. Only an id that the catalog lacks is tried as a deal.
    const CatalogItem item = listed ? *listed : ClaimDeal(world, account, request.ItemId);
    Pay(*account.player, item, request);

    PurchaseItemResult result;
    std::vector<std::shared_ptr<rules::EntityItem>> granted;
    if (item.Bundle) {
        result.Items.push_back({item.ItemId, NewUuid()});  // unpacked at once, so no inventory item stands for it
        for (const auto& [code, amount] : item.Bundle->BundledVirtualCurrencies) {
            account->UserVirtualCurrency.Get(code).Add(amount, "PurchaseItem");
        }
    }
    // An item without a bundle is granted as itself.
    for (const std::string& id : item.Bundle ? item.Bundle->BundledItems : std::vector{item.ItemId}) {
        const auto instance = Grant(world.content, *account.player, id);
        // Copies that stack can come back as the same instance, which the answer should name once;
        // crates are separate instances and are each named.
        if (std::ranges::find(granted, instance) == granted.end()) granted.push_back(instance);
    }
    world.Save(account);
    for (const auto& instance : granted) result.Items.push_back({instance->ItemId, instance->ItemInstanceId});
    return result;
}

}  // namespace

GetCatalogItemsResult Handle(World& world, const Caller& /*caller*/, const GetCatalogItemsRequest& request) {
    RequireCatalogVersion(world, request.CatalogVersion);
    GetCatalogItemsResult result{.Catalog = world.content.shop.catalog};
    // A client fetches the catalog once but the stores after every match, by when its league or the day may differ.
    for (const int day : {world.Today().day, world.Today().day + 1}) {
        for (int league = 0; league < world.content.LeagueCount(); ++league) {
            std::ranges::move(DealsOf(world.content, day, league), std::back_inserter(result.Catalog));
        }
    }
    return result;
}

GetStoreItemsResult Handle(World& world, const Caller& caller, const GetStoreItemsRequest& request) {
    RequireCatalogVersion(world, request.CatalogVersion);
    GetStoreItemsResult result;
    const auto list = [&](const CatalogItem& item) {
        // The size is read before the item is added, so positions count from 0.
        result.Store.push_back({.ItemId = item.ItemId,
                                .VirtualCurrencyPrices = item.VirtualCurrencyPrices,
                                .DisplayPosition = static_cast<int>(result.Store.size())});
    };
    if (request.StoreId == kDealStore) {
        // Shows the deals of the current league only, although ClaimDeal also sells those of the
        // other leagues up to the best one reached.
        const int league = LeagueOf(world.content, *world.Load(caller.playerId).player);
        std::ranges::for_each(DealsOf(world.content, world.Today().day, league), list);
    } else {
        const auto* itemIds = world.content.shop.stores.Find(request.StoreId);
        Require(itemIds, NotFound, "There is no such store");
        // The ids in a store must name items of the catalog, as the result of Find is used
        // directly.
        for (const std::string& id : *itemIds) list(*world.content.shop.Find(id));
    }
    return result;
}

PurchaseItemResult Handle(World& world, const Caller& caller, const PurchaseItemRequest& request) {
    // The result passes through JSON even on the first run, so a first and a repeated answer are
    // read the same way.
    return json_record::Read<PurchaseItemResult>(OncePerRequest(
        world, caller, "purchase", [&] { return json_record::Write(Purchase(world, caller, request)); }));
}

}  // namespace tarnex::backend
