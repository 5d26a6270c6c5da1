/*
 * Reads the title rules, the settings and the shop from the content folder, and hands them out
 * only once they pass inspection. Load fills in what is derived from the files, then asks
 * Problems, which runs the rules' own checks first and the backend's after them. The backend's
 * checks compare shop, settings and title with each other, and try out each loot table and crate
 * by rolling it. All that they find is gathered into one message.
 */
#include "backend/content.h"

#include "backend/loot.h"
#include "base/files.h"
#include "base/json_record.h"
#include "base/strings.h"
#include "metagame_rules/model/player.h"

namespace tarnex::backend {
namespace {

template <class Record>
Record ReadRecordFile(const std::filesystem::path& file) {
    const Json json = ReadJsonFile(file);
    try {
        // A member that the record doesn't know is an error, so a misspelt key is reported and not
        // passed over.
        return json_record::Read<Record>(json, json_record::UnknownMembers::Refuse);
    } catch (const JsonError& error) {
        // The JSON error doesn't say which file was being read, so the path is put in front.
        Fail(file.string() + ": " + error.what());
    }
}

// Does all its work in the constructor and leaves the findings in `problems`. A failed check is
// noted and the next one runs, so one start of the backend shows everything there is to mend. It
// keeps a reference to the content, which must outlive it.
class Inspection {
public:
    explicit Inspection(const BackendContent& content) : content(content) {
        InspectSettings(content.settings);
        InspectShop(content.shop);
        InspectLoot();
    }

    std::vector<std::string> problems;

private:
    void Expect(bool holds, const std::string& problem) {
        if (!holds) problems.push_back(problem);
    }

    // A currency is known when a new account's balances have an entry for it, whatever the amount.
    // One that is new to the shop must therefore be added there as well.
    bool IsCurrency(const std::string& code) const { return content.newAccount.Get("UserVirtualCurrency").Has(code); }

    void InspectSettings(const Settings& settings) {
        Expect(!settings.versions.Get("entries").Empty(), "backend/settings.json: Versions has no entries");
        // Together the two bounds force TournamentEveryHours to be at least 1, which Calendar
        // relies on when it divides by it. A pause as long as the whole period would leave no time
        // in which a tournament runs.
        Expect(settings.tournamentPauseHours >= 0 && settings.tournamentPauseHours < settings.tournamentEveryHours,
               "backend/settings.json: TournamentPauseHours must be from 0 to below TournamentEveryHours");
        for (const std::string& word : settings.blockedNameWords) {
            Expect(!word.empty() && word == ToLower(word), "backend/settings.json: blocked words are in lower case");
        }
    }

    void InspectShop(const Shop& shop) {
        const std::string file = "backend/shop.json: ";
        for (const CatalogItem& item : shop.catalog) InspectItem(item, file + item.ItemId);
        for (const auto& [store, itemIds] : shop.stores) {
            for (const std::string& id : itemIds) Expect(shop.Find(id), file + id + " is not in the catalog");
        }
        Expect(std::ssize(shop.deals) <= rules::DailyDealAvailability::kDealCount, file + "there are too many deals");
        for (const DealSlot& deal : shop.deals) {
            const auto* table = content.title.LootTables.Find(deal.lootTable);
            const auto isCard = [](const auto& entry) { return entry.Type == rules::LootType::Item; };
            // `table` is null for an unknown name, so it has to be tested before it is followed.
            Expect(table && std::ranges::all_of(*table, isCard), file + deal.lootTable + " is no loot table of cards");
            Expect(deal.copies > 0 && deal.price > 0 && IsCurrency(deal.currency),
                   file + "a deal needs copies, a price and a currency that players hold");
        }
    }

    void InspectItem(const CatalogItem& item, const std::string& where) {
        // Find returns the first item with this id, so a later one with the same id has another
        // address: of A, B, A only the last is reported. This works only while `item` refers to
        // the catalog's own element; a copy would fail every time.
        Expect(content.shop.Find(item.ItemId) == &item, where + " is in the catalog twice");
        Expect(item.CustomData.empty() || Json::TryParse(item.CustomData), where + ": CustomData is not JSON");
        // The client takes every listed price off its own copy of the balances.
        Expect(item.VirtualCurrencyPrices.size() <= 1, where + " has more than one price");
        InspectAmounts(item.VirtualCurrencyPrices, where);
        // What has to exist is what a purchase hands out: a bundle's contents, or else the priced
        // item itself. An item with neither a bundle nor a price may have an id that is no card or
        // crate.
        if (item.Bundle) {
            InspectAmounts(item.Bundle->BundledVirtualCurrencies, where);
            for (const std::string& id : item.Bundle->BundledItems) InspectGrant(id, where);
        } else if (!item.VirtualCurrencyPrices.empty()) {
            InspectGrant(item.ItemId, where);
        }
    }

    void InspectAmounts(const CurrencyAmounts& amounts, const std::string& where) {
        for (const auto& [code, amount] : amounts) {
            Expect(IsCurrency(code) && amount > 0, where + ": " + code + " must be a currency, with an amount above 0");
        }
    }

    void InspectGrant(const std::string& id, const std::string& where) {
        Expect(content.IsCrateKind(id) || content.title.Entities.Contains(id), where + ": no card or crate is " + id);
    }

    void InspectLoot() {
        const auto tryOut = [&](const std::string& name, auto roll) {
            RandomSource random;
            // A new roller for each name, so that IsEmpty speaks of this one trial alone.
            LootRoller roller(content, 0, random);
            try {
                roll(roller);
                Expect(!roller.IsEmpty(), name + " gives nothing");
            } catch (const Failure& failure) {
                // Caught for each trial, so that one broken table doesn't keep the rest from being
                // tried.
                problems.push_back(name + ": " + failure.what());
            }
        };
        for (const auto& [name, table] : content.title.LootTables) {
            tryOut("The loot table " + name, [&](LootRoller& roller) { roller.Draw(name, 1); });
        }
        for (const auto& [key, crate] : content.title.Crates) {
            tryOut("The crate " + key, [&](LootRoller& roller) { roller.Open(crate); });
        }
    }

    const BackendContent& content;
};

}  // namespace

// Gives null for an unknown id. The pointer leads into `catalog` and holds only until that vector
// is changed.
const CatalogItem* Shop::Find(std::string_view itemId) const {
    const auto item = std::ranges::find(catalog, itemId, &CatalogItem::ItemId);
    return item == catalog.end() ? nullptr : &*item;
}

BackendContent BackendContent::Load(const std::filesystem::path& contentFolder) {
    // The braces follow the order of declaration: the base, then the settings, then the shop.
    // `gameModes` starts out empty and is filled below.
    BackendContent content{rules::LoadTitleContent(contentFolder / "title"),
                           ReadRecordFile<Settings>(contentFolder / "backend/settings.json"),
                           ReadRecordFile<Shop>(contentFolder / "backend/shop.json")};
    // The version stands once in the file, for the whole shop, and is copied to each item before
    // the checks see it.
    for (CatalogItem& item : content.shop.catalog) item.CatalogVersion = content.shop.catalogVersion;
    const Json modes = ReadJsonFile(contentFolder / "assets/GameModes.json");
    // A mode is known by its "Id" member, not by the name it is listed under.
    for (const auto& [name, mode] : modes.At("assets").Members()) content.gameModes.insert(mode.GetString("Id"));

    const std::vector<std::string> problems = content.Problems();
    Check(problems.empty(), "The content in " + contentFolder.string() + " is unsound: " + Join(problems, "; "));
    return content;
}

std::vector<std::string> BackendContent::Problems() const {
    std::vector<std::string> problems = rules::ValidateTitleContent(*this);
    // The backend's own checks roll loot from the title content, so they run only when the rules
    // find no fault with it. Problems in the shop or settings therefore show up only after those
    // in the title are gone.
    return problems.empty() ? Inspection(*this).problems : problems;
}

bool BackendContent::IsCrateKind(std::string_view itemId) const {
    // An item is matched with a crate's Type, not with the key that the crate is listed under, so
    // several crates can share one kind of item.
    return std::ranges::any_of(title.Crates, [&](const auto& entry) { return entry.second.Type == itemId; });
}

int BackendContent::LeagueCount() const {
    // There is one league for each trophy requirement, so a new entry in that list adds a league.
    return static_cast<int>(title.Config.PlanetInfo.PlanetTrophyRequirements.size());
}

}  // namespace tarnex::backend
