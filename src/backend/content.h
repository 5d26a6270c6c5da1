#pragma once

#include <filesystem>
#include <set>

#include "metagame_rules/protocol/backend_records.h"
#include "metagame_rules/title_content.h"

namespace tarnex::backend {

namespace rules = TarnexMetagame;

/// content/backend/settings.json
struct Settings {
    Json versions;
    bool globalVerboseLogs = false;
    int tournamentEveryHours = 0;
    int tournamentPauseHours = 0;
    bool crateAdBonus = false;
    std::vector<std::string> blockedNameWords;

    void Fields(auto&& field) {
        field("Versions", versions)("GlobalVerboseLogs", globalVerboseLogs);
        field("TournamentEveryHours", tournamentEveryHours)("TournamentPauseHours", tournamentPauseHours);
        field("CrateAdBonus", crateAdBonus)("BlockedNameWords", blockedNameWords);
    }
};

/// One position of the daily deals.
struct DealSlot {
    std::string lootTable;
    int copies = 0;
    std::string currency;
    int price = 0;
    int level = 0;

    void Fields(auto&& field) {
        field("LootTable", lootTable)("Copies", copies)("Currency", currency)("Price", price)("Level", level);
    }
};

/// content/backend/shop.json
struct Shop {
    std::string catalogVersion;
    std::vector<CatalogItem> catalog;
    OrderedMap<std::string, std::vector<std::string>> stores;
    std::vector<DealSlot> deals;

    [[nodiscard]] const CatalogItem* Find(std::string_view itemId) const;

    void Fields(auto&& field) {
        field("CatalogVersion", catalogVersion)("Catalog", catalog)("Stores", stores)("Deals", deals);
    }
};

/// Everything that the backend reads from the content folder.
struct BackendContent : rules::TitleContent {
    /// Throws, naming the file, when it can't be read or has any of the `Problems`.
    static BackendContent Load(const std::filesystem::path& contentFolder);

    /// One line for each thing that would break the rules, the shop or a crate opening.
    [[nodiscard]] std::vector<std::string> Problems() const;
    [[nodiscard]] bool IsCrateKind(std::string_view itemId) const;
    [[nodiscard]] int LeagueCount() const;

    Settings settings;
    Shop shop;
    /// The ids of the game's modes, from assets/GameModes.json.
    std::set<std::string> gameModes;
};

}  // namespace tarnex::backend
