/*
 * Opens all of a player's crates at once and turns them into grants. OpenCrates takes the crates
 * out of the inventory, finds an override or a definition for each, and lets one LootRoller gather
 * the loot, which is then granted in a single action. In the roller, Give and Draw call each
 * other, since a drawn entry may be a further table. Its avoided set lasts for the whole opening,
 * so that a later crate is steered away from items drawn for an earlier one.
 */
#include "backend/loot.h"

#include "base/clock.h"
#include "metagame_rules/actions/reward_actions.h"

namespace tarnex::backend {
namespace {

using rules::CrateDefinition;
using rules::LootEntryDefinition;
using rules::LootType;

// Depths 0 to 7 are allowed, so a table that leads back to itself fails instead of recursing
// without end.
constexpr int kMaxTableDepth = 8;
constexpr std::string_view kOverriddenVariant = "Overriden";

bool IsSkin(const rules::TitleData& title, const std::string& itemId) {
    const rules::EntityDefinition* entity = title.Entities.Find(itemId);
    return entity && entity->Class == rules::EntityClassDefinition::Skin;
}

// A crate without a variant gets a random one of those that GetVariants offers the player, else
// one tagged with the current month. A named variant is looked up directly. Both fall back to
// variant 1.
const CrateDefinition& DefinitionOf(const rules::EntityItem& crate, const rules::Player& player, std::int64_t now) {
    const auto& crates = player.TitleData->Crates;
    const std::string& variant = crate.CustomData.Variant.Value();
    if (variant.empty()) {
        const auto forLeague = CrateDefinition::GetVariants(player, crate.ItemId);
        if (!forLeague.empty()) return *Random::Pick(forLeague);

        // The clock class takes milliseconds here, while now is in seconds.
        const std::string month = CalendarTime::Utc(now * 1000).Format("Month:%B");
        for (const auto& [key, definition] : crates) {
            if (definition.Type == crate.ItemId && definition.HasTag(month)) return definition;
        }
    }
    const CrateDefinition* exact = crates.Find(CrateDefinition::CreateKey(crate.ItemId, variant));
    return exact ? *exact : crates.At(CrateDefinition::CreateKey(crate.ItemId, "1"));
}

/// False when there is no override, as for the second of two vault crates.
bool TakeOverride(rules::CrateOverrideState& contents, LootRoller& roller) {
    const bool any = contents.OverridenCurrencies.Count() + contents.OverridenItems.Count() > 0;
    for (const auto& grant : contents.OverridenCurrencies.GetAll()) {
        roller.loot.AddCurrency(grant->ID.Value(), grant->Count.Value());
    }
    // The ID of an overridden item names a loot table to draw from, while currencies are given as
    // they stand.
    for (const auto& grant : contents.OverridenItems.GetAll()) roller.Draw(grant->ID.Value(), grant->Count.Value());
    contents.OverridenCurrencies.Clear();
    contents.OverridenItems.Clear();
    return any;
}

/// Removes the crates from the inventory and returns them.
std::vector<std::shared_ptr<rules::EntityItem>> TakeCrates(const BackendContent& content, rules::Player& player) {
    // Collected first and removed afterwards, so that the inventory isn't changed while it is
    // walked.
    std::vector<std::shared_ptr<rules::EntityItem>> crates;
    std::ranges::copy_if(player.UserInventory.GetAll(), std::back_inserter(crates),
                         [&](const auto& item) { return content.IsCrateKind(item->ItemId); });
    for (const auto& crate : crates) player.UserInventory.Remove(crate);
    return crates;
}

void OfferForBonus(const rules::RewardGrants& grants, rules::DirtyArray<rules::CrateRewardGrant>& offer) {
    for (const auto& [id, grant] : grants) offer.Add(std::make_shared<rules::CrateRewardGrant>(id, grant.count));
}

}  // namespace

void LootRoller::Open(const CrateDefinition& crate) {
    for (const LootEntryDefinition& entry : crate.Contents) Give(entry, random.Range(entry.Min, entry.Max));
}

void LootRoller::Draw(const std::string& table, int count) {
    if (count <= 0) return;
    const LootEntryDefinition& entry = Pick(table);
    // One pick serves the whole count: a count of 3 and a roll of 2 give 6 of the same entry. The
    // max makes a drawn entry give at least one per count, even when its range yields 0.
    Give(entry, count * std::max(random.Range(entry.Min, entry.Max), 1));
}

void LootRoller::Give(const LootEntryDefinition& entry, int count) {
    if (count <= 0) return;
    switch (entry.Type) {
        case LootType::LootTable: return Draw(entry.Entry, count);
        case LootType::Item: return loot.AddItem(entry.Entry, count);
        case LootType::Currency: return loot.AddCurrency(entry.Entry, count);
        case LootType::Bundle: break;
    }
    // Only a bundle gets here. Its contents are multiplied: 2 of a bundle with 100 of a currency
    // give 200, and 2 of each listed item.
    const CatalogItem* item = content.shop.Find(entry.Entry);
    Check(item && item->Bundle, "The catalog has no bundle " + entry.Entry);
    for (const auto& [code, amount] : item->Bundle->BundledVirtualCurrencies) loot.AddCurrency(code, amount * count);
    for (const std::string& itemId : item->Bundle->BundledItems) loot.AddItem(itemId, count);
}

const LootEntryDefinition& LootRoller::Pick(const std::string& table) {
    auto offered = Offered(table, league);
    for (int higher = league + 1; offered.empty() && higher < content.LeagueCount(); ++higher) {
        offered = Offered(table, higher);
    }
    Check(!offered.empty(), "Nothing can be drawn from " + table);

    const auto isAvoided = [&](const LootEntryDefinition* entry) { return avoided.contains(entry->Entry); };
    // When everything on offer is to be avoided, the list stays whole, so that a repeat is drawn
    // rather than nothing.
    if (!std::ranges::all_of(offered, isAvoided)) std::erase_if(offered, isAvoided);

    int total = 0;
    for (const LootEntryDefinition* entry : offered) total += entry->Weight;
    auto picked = offered.begin();
    // Weights 5, 3 and 2 total 10; a roll of 6 passes the first, leaves 1 and picks the second.
    // The roll must stay below the total, or the loop would run past the end.
    for (int roll = random.Range(0, total); roll >= (*picked)->Weight; ++picked) roll -= (*picked)->Weight;
    if ((*picked)->Type == LootType::Item) Avoid((*picked)->Entry);
    return **picked;
}

std::vector<const LootEntryDefinition*> LootRoller::Offered(const std::string& table, int inLeague, int depth) const {
    Check(depth < kMaxTableDepth, "The loot table " + table + " holds itself");
    std::vector<const LootEntryDefinition*> offered;
    for (const LootEntryDefinition& entry : content.title.LootTables.At(table)) {
        if (entry.Weight <= 0) continue;
        // A nested table is on offer only if something in it can be drawn in this league, so that
        // a draw doesn't end in an empty branch.
        if (entry.Type == LootType::LootTable && Offered(entry.Entry, inLeague, depth + 1).empty()) continue;
        if (entry.Type == LootType::Item) {
            const rules::EntityDefinition& card = content.title.Entities.At(entry.Entry);
            if (!card.Enabled || card.ComingSoon || card.MinimumLeague > inLeague) continue;
        }
        offered.push_back(&entry);
    }
    return offered;
}

rules::LootGrants OpenCrates(const BackendContent& content, rules::Player& player, std::int64_t now) {
    const auto crates = TakeCrates(content, player);
    if (crates.empty()) return {};

    LootRoller roller(content, player.Statistic("Planet").Value(), Random::Source());
    // Of what the player owns, only skins are avoided from the start; other items may be drawn
    // again.
    for (const auto& item : player.UserInventory.GetAll()) {
        if (IsSkin(content.title, item->ItemId)) roller.Avoid(item->ItemId);
    }
    bool overridden = false;
    for (const auto& crate : crates) {
        // TakeOverride empties the stored override, so it may run only for a crate that is marked
        // for it. A marked crate that finds nothing there is opened by its definition.
        if (crate->CustomData.Variant.Value() == kOverriddenVariant &&
            TakeOverride(player.UserReadOnlyData.CurrentCrateOverride.Value, roller)) {
            overridden = true;
        } else {
            roller.Open(DefinitionOf(*crate, player, now));
        }
        roller.loot.OpenedCrates.push_back(crate->ItemId);
    }

    rules::LootGrants& loot = roller.loot;
    rules::GrantRewardsAction(loot.ItemGrants, loot.CurrencyGrants, "OpenCrate", crates.front()->ItemId)
        .Execute(player);

    // Doubling is meant for one ordinary crate: not for a hoard of them, the vault, or a skin.
    const auto holdsSkin = [&](const auto& grant) { return IsSkin(content.title, grant.first); };
    loot.AdBonusEnabled = content.settings.crateAdBonus && crates.size() == 1 && !overridden &&
                          std::ranges::none_of(loot.ItemGrants, holdsSkin);
    rules::LatestCrateRewards& latest = player.UserReadOnlyData.LatestCrate.Value;
    // Emptied even when there is no bonus, so that the offer of an earlier opening doesn't stay.
    latest.CurrencyGrants.Clear();
    latest.ItemGrants.Clear();
    if (loot.AdBonusEnabled) {
        OfferForBonus(loot.CurrencyGrants, latest.CurrencyGrants);
        OfferForBonus(loot.ItemGrants, latest.ItemGrants);
    }
    return loot;
}

}  // namespace tarnex::backend
