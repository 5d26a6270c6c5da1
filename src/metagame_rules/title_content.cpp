/*
 * Builds the title data and the new account from a folder of JSON files. Simple tables go from
 * file to field through Load, which refuses unknown members and puts the file's name on a failure.
 * A card file is split in two, its definition going to Entities and its level tables to
 * EntityStats under the same id. Cards are loaded and sorted before the skins join them in
 * Entities.
 */
#include "metagame_rules/title_content.h"

#include "base/files.h"
#include "base/json_record.h"

namespace tarnex::TarnexMetagame {
namespace {

template <class T>
T Load(const std::filesystem::path& file) {
    T value;
    const Json json = ReadJsonFile(file);
    json_record::Within(file.string(),
                        [&] { json_record::ReadInto(json, value, json_record::UnknownMembers::Refuse); });
    return value;
}

struct CardFile {
    EntityDefinition Definition;
    OrderedMap<std::string, Json> Stats;

    void Fields(auto&& field) { field("Definition", Definition)("Stats", Stats); }
};

void LoadCard(const std::filesystem::path& file, TitleData& title) {
    const auto card = Load<CardFile>(file);
    // The file's name gives the id: cards/ship-building.json becomes "ship-building", so renaming
    // a file renames the card.
    const std::string id = file.stem().string();
    title.Entities.Add(id, card.Definition);
    for (const auto& [stat, levels] : card.Stats) {
        // A stat that is the same at every level may be a bare number.
        json_record::Within(file.string() + ": Stats: " + stat, [&] {
            // A bare 5 is read as [5]. The indexing makes the card's and the stat's entries on
            // first use.
            json_record::ReadInto(levels.IsNumber() ? Json::Array({levels}) : levels, title.EntityStats[id][stat]);
        });
    }
}

void LoadEntities(const std::filesystem::path& folder, TitleData& title) {
    for (const auto& file : ListFiles(folder / "cards", ".json")) LoadCard(file, title);
    // Screens list the cards in this order.
    std::ranges::stable_sort(title.Entities, {}, [](const auto& entry) {
        // League comes first, then rarity; cards equal in both keep the order of their files,
        // because the sort is stable. The skins are added afterwards and so stay behind the cards.
        return std::pair(entry.second.MinimumLeague, entry.second.Rarity);
    });
    const auto file = folder / "skins.json";
    const auto skins = Load<OrderedMap<std::string, EntityDefinition>>(file);
    json_record::Within(file.string(), [&] {
        for (const auto& [id, skin] : skins) title.Entities.Add(id, skin);
    });
}

void LoadCrates(const std::filesystem::path& folder, TitleData& title) {
    for (const auto& file : ListFiles(folder / "crates", ".json")) {
        for (const CrateDefinition& crate : Load<std::vector<CrateDefinition>>(file)) {
            json_record::Within(file.string(), [&] { title.Crates.Add(crate.Key(), crate); });
        }
    }
}

/// The file holds each user-data value as plain JSON, where the stored form has it in a text.
Json LoadNewAccount(const std::filesystem::path& file) {
    Json account = ReadJsonFile(file);
    json_record::Within(file.string(), [&] {
        for (auto& [key, value] : account.At("UserReadOnlyData").Members()) {
            // A value of 3 becomes {"Value": "3"}.
            value = Json::Object({{"Value", value.Dump()}});
        }
    });
    return account;
}

}  // namespace

TitleContent LoadTitleContent(const std::filesystem::path& folder) {
    TitleData title;
    // The target field's type decides how the file is read, so a new table needs just a field and
    // a line here.
    const auto load = [&]<class T>(const char* name, T& value) { value = Load<T>(folder / name); };
    load("config.json", title.Config);
    load("ai_decks.json", title.AIDecks);
    load("ai_difficulties.json", title.AIDifficulties);
    load("player_levels.json", title.PlayerLevels);
    load("ship_levels.json", title.ShipLevels);
    load("crate_slots.json", title.CrateSlots);
    load("crate_cycle.json", title.CrateCycle);
    load("loot_tables.json", title.LootTables);
    load("social_rewards.json", title.SocialMediaRewards);
    load("vault.json", title.PiggybankConfiguration);
    load("tournaments.json", title.TournamentConfiguration);
    LoadEntities(folder, title);
    LoadCrates(folder, title);
    return {std::move(title), LoadNewAccount(folder / "new_account.json")};
}

}  // namespace tarnex::TarnexMetagame
