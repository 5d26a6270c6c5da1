#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"

namespace tarnex::TarnexMetagame {

class Player;

enum class LootType { LootTable = 0, Item = 1, Bundle = 2, Currency = 3 };

inline auto NamesOf(LootType) {
    using enum LootType;
    return std::to_array<std::pair<LootType, const char*>>(
        {{LootTable, "LootTable"}, {Item, "Item"}, {Bundle, "Bundle"}, {Currency, "Currency"}});
}

struct LootEntryDefinition {
    LootType Type = LootType::LootTable;
    /// A loot table's name, an item id, a bundle id or a currency code, according to `Type`.
    std::string Entry;
    int Min = 0;
    int Max = 0;
    int Weight = 0;

    void Fields(auto&& field) { field("Type", Type)("Entry", Entry)("Min", Min)("Max", Max)("Weight", Weight); }
};

struct CrateDefinition {
    static std::string CreateKey(std::string_view type, std::string_view variant);
    /// The tag of the variants that a league offers.
    static std::string LeagueTag(int league);
    /// The variants of a kind for the player's league.
    static std::vector<const CrateDefinition*> GetVariants(const Player& player, std::string_view type);
    /// One of those at random. Throws when there is none.
    static const CrateDefinition& PickVariant(const Player& player, std::string_view type);

    [[nodiscard]] std::string Key() const { return CreateKey(Type, Variant); }
    [[nodiscard]] bool HasTag(std::string_view tag) const;

    std::string Type;
    std::string Variant;
    std::vector<std::string> Tags;
    /// Seconds in a slot.
    int UnlockTime = 0;
    std::vector<LootEntryDefinition> Contents;

    void Fields(auto&& field) {
        field("Type", Type)("Variant", Variant)("Tags", Tags)("UnlockTime", UnlockTime)("Contents", Contents);
    }
};

struct CrateSlotDefinition {
    int ID = 0;
    int UnlockLevel = 0;

    void Fields(auto&& field) { field("ID", ID)("UnlockLevel", UnlockLevel); }
};

struct RewardGrant {
    std::string id;
    int count = 0;

    void Fields(auto&& field) { field("id", id)("count", count); }
};

using RewardGrants = OrderedMap<std::string, RewardGrant>;

/// The answer of "openCrates".
struct LootGrants {
    static LootGrants FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
    /// The two lists of grants alone.
    [[nodiscard]] Json Serializable() const;

    void AddCurrency(const std::string& id, int count);
    void AddItem(const std::string& id, int count);

    RewardGrants CurrencyGrants;
    RewardGrants ItemGrants;
    std::vector<std::string> OpenedCrates;
    bool AdBonusEnabled = false;

    void Fields(auto&& field) {
        field("CurrencyGrants", CurrencyGrants)("ItemGrants", ItemGrants)("OpenedCrates", OpenedCrates);
        field("AdBonusEnabled", AdBonusEnabled);
    }
};

struct PiggybankLevel {
    [[nodiscard]] int GetCurrencyGrant(std::string_view id) const;

    int MaxCards = 0;
    std::vector<RewardGrant> CurrencyGrants;
    int UnlockCost = 0;

    void Fields(auto&& field) {
        field("MaxCards", MaxCards)("CurrencyGrants", CurrencyGrants)("UnlockCost", UnlockCost);
    }
};

struct PiggybankConfiguration {
    /// Seconds that a full vault stays on offer.
    int ExpirationTime = 0;
    std::vector<PiggybankLevel> Levels;

    void Fields(auto&& field) { field("ExpirationTime", ExpirationTime)("Levels", Levels); }
};

}  // namespace tarnex::TarnexMetagame
