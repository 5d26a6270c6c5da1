/*
 * Checks loaded title content against what the rules and screens rely on, and gathers a line of
 * text for each breach instead of stopping at the first. Validator::Run goes through the checks in
 * turn, from the configuration to the new account, and they share one list of problems. Expect
 * adds to that list and hands its condition back, so a check can return or skip where the next
 * step would use something that isn't there. The checks read across tables, so a change to one
 * content file may be reported under another.
 */
#include <algorithm>
#include <set>

#include "metagame_rules/model/player.h"
#include "metagame_rules/title_content.h"

namespace tarnex::TarnexMetagame {
namespace {

using std::to_string;

/// The reveal screen has layouts for this many.
constexpr std::size_t kMostGrantsPerCrate = 6;
// Both the least number of slots that CrateSlots must provide for and the exact number that a new
// account holds.
constexpr int kCrateSlotCount = 4;
/// 2038, when the 32-bit clock ends.
constexpr std::int64_t kNever = std::numeric_limits<int>::max();

// Joined to "Month:" these make the tags of the monthly crates, so the spelling and the capital
// must match the content.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
/// Screens tell a crate's rarities from these names, so crates use no other tables directly.
constexpr std::string_view kLootTables[] = {"CommonItems", "RareItems", "EpicItems", "SkinsA", "SkinsB"};
// Cards that a new account must own from the start.
constexpr const char* kEssentialCards[] = {"ship-building", "lantern-building", "basic-turret-building"};
// Looked up by exact name in the new account. The levelling rules use "XP" and "Level" under these
// same names.
constexpr const char* kStatistics[] = {"Games Played",
                                       "Wins",
                                       "Losses",
                                       "Skill Rating",
                                       "MMR",
                                       "Weekly Skill Delta",
                                       "Skill Record High",
                                       "3 Star Victories",
                                       "Win Streak",
                                       "Record Win Streak",
                                       "Level",
                                       "XP",
                                       "Planet",
                                       "TournamentPoints"};

// The currencies that crates and vault levels may grant.
bool IsCrateCurrency(std::string_view code) { return code == "PR" || code == "SO"; }

// Takes null, so that the result of a Find can be passed straight in; an unknown id then counts as
// no deck card.
bool IsDeckCard(const EntityDefinition* card) {
    return card && card->Class == EntityClassDefinition::Unit && card->Enabled && !card->ComingSoon &&
           !card->IncludedAutomatically && !card->HiddenFromRoster;
}

class Validator {
public:
    // Members are set up in the order of their declaration, so title must stay declared before
    // leagueCount, which reads it.
    explicit Validator(const TitleContent& content)
        : title(content.title),
          account(content.newAccount),
          leagueCount(static_cast<int>(title.Config.PlanetInfo.PlanetTrophyRequirements.size())) {}

    // Good for one call, since the list of problems is moved out at the end.
    std::vector<std::string> Run(std::span<const std::string> campaignCrates) {
        CheckConfig();
        CheckLevels();
        for (const auto& [id, definition] : title.Entities) CheckEntity(id, definition);
        CheckLootTables();
        for (const auto& [key, crate] : title.Crates) CheckCrate(key, crate);
        CheckCrateKinds(campaignCrates);
        CheckMonthlyCrates();
        CheckVault();
        CheckTournaments();
        CheckComputerOpponents();
        // Building a player from a broken account can throw. Caught here, the failure becomes one
        // more line, and the problems found so far are still returned.
        try {
            CheckNewAccount();
        } catch (const Failure& failure) {
            Expect(false, "New account", failure.what());
        }
        return std::move(problems);
    }

private:
    // Both texts are built even when the condition holds, so an argument must not read through a
    // pointer that the condition is testing.
    bool Expect(bool condition, const std::string& place, const std::string& problem) {
        if (!condition) problems.push_back(place + ": " + problem);
        return condition;
    }

    void CheckConfig() {
        const MetagameConfig& config = title.Config;
        Expect(config.TimeBuyInterval > 0, "Config", "TimeBuyInterval must be positive");
        Expect(config.TimeBuyPremiumPerInterval > 0, "Config", "TimeBuyPremiumPerInterval must be positive");
        Expect(config.ActionSendInterval > 0, "Config", "ActionSendInterval must be positive");

        // A first requirement of 0 gives a rating of 0 a league. The test for an empty list must
        // come first, because front() on one is undefined.
        const auto& ratings = config.PlanetInfo.PlanetTrophyRequirements;
        Expect(!ratings.empty() && ratings.front() == 0, "Config", "the first league's requirement must be 0");
        Expect(std::ranges::is_sorted(ratings), "Config", "the leagues' requirements must ascend");

        const auto* gold = config.ConversionRate.Find("SO");
        if (Expect(gold && config.ConversionRate.size() == 1, "ConversionRate", "must have \"SO\" only")) {
            const auto& tiers = gold->CurrencyDefinitions;
            Expect(!tiers.empty() && std::ranges::is_sorted(tiers, {}, &ConversionTier::Max) &&
                       std::ranges::all_of(tiers, [](const auto& tier) { return tier.Rate > 0; }),
                   "ConversionRate", "needs tiers in ascending order, with positive rates");
        }

        const auto& ranks = config.RankConfiguration.Ranks;
        Expect(std::ranges::count(ranks, "vip", &RankTier::RankName) > 0, "Ranks", "there is no tier \"vip\"");
        // The largest of the general limit, the four basic slots and the rank overrides. With a
        // general limit of 4 and a rank that allows 6, CrateSlots needs 6 entries; a rank with a
        // lower override changes nothing.
        int mostSlots = std::max(config.MaxCrateSlots, kCrateSlotCount);
        for (const RankTier& rank : ranks) mostSlots = std::max(mostSlots, rank.MaxCrateSlotsOverride);
        Expect(mostSlots <= std::ssize(title.CrateSlots), "CrateSlots", "needs " + to_string(mostSlots) + " entries");
    }

    void CheckLevels() {
        // Equal neighbours pass, here and in the other order checks, since is_sorted rejects just
        // a fall.
        Expect(std::ranges::is_sorted(title.PlayerLevels, {}, &PlayerLevelDefinition::MinimumXP), "PlayerLevels",
               "MinimumXP must ascend");
        const auto* ship = title.EntityStats.Find(kShipId);
        const auto* costs = ship ? ship->Find("UpgradeCost") : nullptr;
        if (!Expect(costs, "Entities", "the ship needs upgrade tables")) return;
        // PlayerLevelingSystem stops one level short of the row count. A ship with 10 upgrade
        // costs has top level 10, so 11 rows are needed: the last step, from 9 to 10, passes
        // because 9 + 1 < 11.
        Expect(title.PlayerLevels.size() > costs->size(), "PlayerLevels",
               "needs a row for each level of the ship and one spare row");
        Expect(title.ShipLevels.size() >= costs->size(), "ShipLevels", "needs a row for each level of the ship");
    }

    void CheckEntity(const std::string& id, const EntityDefinition& definition) {
        // A league is an index into the trophy requirements, so with 3 of them 0 to 2 are allowed.
        Expect(definition.MinimumLeague >= 0 && definition.MinimumLeague < leagueCount, id,
               "MinimumLeague is no league");
        // Skins and other entities that aren't units need no level tables, and neither does a unit
        // that is still to come.
        if (definition.Class != EntityClassDefinition::Unit || definition.ComingSoon) return;
        const auto* stats = title.EntityStats.Find(id);
        if (!Expect(stats, id, "has no stats")) return;
        for (const auto& [stat, values] : *stats) Expect(!values.empty(), id, stat + " has no level entries");

        // Collects the result over the four tables, so that a card lacking several gets a line for
        // each. The size comparison below needs them to be there.
        bool complete = true;
        for (const std::string stat : {"UpgradeCost", "UpgradeCardCost", "MinimumShipLevel", "UpgradeXP"}) {
            complete &= Expect(stats->Contains(stat), id, "has no " + stat);
            Expect(std::ranges::none_of(stats->OrderedMap::Get(stat), [](float value) { return value < 0; }), id,
                   stat + " has a negative entry");
        }
        if (!complete) return;
        for (const std::string stat : {"UpgradeCardCost", "UpgradeXP"}) {
            // With 9 entries in UpgradeCost, the other two need 10. The ship shows why: its level
            // can reach the length of UpgradeCost, and the XP is looked up by the level reached. A
            // bare number, which loads as one entry, can't serve here, as it would need an empty
            // UpgradeCost.
            Expect(stats->At(stat).size() == stats->At("UpgradeCost").size() + 1, id,
                   stat + " must be one entry longer than UpgradeCost");
        }
    }

    // Shared by loot tables and crates. The entry's type decides where its name must be found;
    // Weight is left to CheckLootTables, because crates give their whole contents.
    void CheckLootEntry(const std::string& place, const LootEntryDefinition& entry) {
        const std::string name = "\"" + entry.Entry + "\"";
        Expect(entry.Min > 0 && entry.Min <= entry.Max, place, name + " needs 0 < Min <= Max");
        switch (entry.Type) {
            case LootType::LootTable:
                // That the table exists is enough here, since CheckLootTables goes through its
                // entries.
                Expect(title.LootTables.Contains(entry.Entry), place, name + " is no loot table");
                break;
            case LootType::Item:
                Expect(title.Entities.Contains(entry.Entry), place, name + " is no card or skin");
                break;
            case LootType::Currency: Expect(IsCrateCurrency(entry.Entry), place, name + " is neither PR nor SO"); break;
            case LootType::Bundle: Expect(false, place, name + " is a bundle, which screens can't show"); break;
        }
    }

    void CheckLootTables() {
        for (const std::string_view name : kLootTables) {
            Expect(title.LootTables.Contains(name), "LootTables", std::string(name) + " is missing");
        }
        for (const auto& [name, entries] : title.LootTables) {
            // Set once an entry can be given to a player in the first league. Currencies and
            // nested tables count, as they are no entities; a card or skin counts if it is
            // enabled, released and of league 0. A table holding just cards of league 2 fails, and
            // so does an empty one.
            bool hasLootForEveryone = false;
            for (const LootEntryDefinition& entry : entries) {
                CheckLootEntry(name, entry);
                Expect(entry.Weight > 0, name, "\"" + entry.Entry + "\" needs a positive Weight");
                const auto* card = title.Entities.Find(entry.Entry);
                // A misspelled id isn't found and so counts too, but CheckLootEntry has reported
                // it by then.
                hasLootForEveryone |= !card || (card->Enabled && !card->ComingSoon && card->MinimumLeague == 0);
            }
            Expect(hasLootForEveryone, name, "holds nothing for the first league");
        }
    }

    void CheckCrate(const std::string& key, const CrateDefinition& crate) {
        Expect(!crate.Contents.empty() && crate.Contents.size() <= kMostGrantsPerCrate, key,
               "must give one to six grants");
        // Variant "1" is what a kind falls back on, so a kind with just a variant "2" is reported.
        Expect(title.Crates.Contains(CrateDefinition::CreateKey(crate.Type, "1")), key,
               "has no fallback variant \"1\"");
        for (const LootEntryDefinition& entry : crate.Contents) {
            CheckLootEntry(key, entry);
            // Cards and currencies may give a varying amount; the fixed count below concerns
            // tables.
            if (entry.Type != LootType::LootTable) continue;
            // Client and backend each roll this count for the vault.
            Expect(entry.Min == entry.Max, key, "\"" + entry.Entry + "\" needs Min equal to Max");
            Expect(std::ranges::count(kLootTables, entry.Entry) > 0, key, "\"" + entry.Entry + "\" names no rarity");
        }
    }

    void CheckCrateKinds(std::span<const std::string> campaignCrates) {
        Expect(!title.CrateCycle.empty(), "CrateCycle", "is empty");
        // These kinds need their variant "1" and no league tags, unless they are also among the
        // kinds gathered below.
        for (const std::string& kind : {title.Config.DailyFreeCrateType, std::string("VaultCrate")}) {
            Expect(title.Crates.Contains(CrateDefinition::CreateKey(kind, "1")), "Crates", kind + "_1 is missing");
        }

        // Gathers the kinds that are chosen by league. Being a set, it checks a kind once even
        // when the cycle, a rank and a tournament all name it.
        std::set<std::string> byLeague = {"PlanetCrate", "VideoCrate"};
        byLeague.insert(title.CrateCycle.begin(), title.CrateCycle.end());
        byLeague.insert(campaignCrates.begin(), campaignCrates.end());
        for (const RankTier& rank : title.Config.RankConfiguration.Ranks) byLeague.insert(rank.RewardCrate);
        for (const EventReward& reward : title.TournamentConfiguration.EventRewards) byLeague.insert(reward.Reward);
        for (const TournamentDefinition& tournament : title.TournamentConfiguration.Tournaments) {
            for (const WinStreakTier& tier : tournament.Tiers) {
                // An empty name stands for a tier without a chest and must not be looked up as a
                // kind.
                if (!tier.ChestReward.empty()) byLeague.insert(tier.ChestReward);
            }
        }
        // Client and backend each pick a variant, so there must be no choice. A campaign battle names its variant,
        // which a player in the training finds among those of the first league; elsewhere one is the fallback.
        for (const std::string& kind : byLeague) {
            // For a campaign kind, two variants tagged for league 0 pass, while two tagged for
            // league 1 are reported. For other kinds a second variant is reported in league 0 as
            // well.
            const bool named = std::ranges::count(campaignCrates, kind) > 0;
            // Without leagues this loop does nothing; CheckConfig reports that case.
            for (int league = 0; league < leagueCount; ++league) {
                const std::string tag = CrateDefinition::LeagueTag(league);
                const auto variants = std::ranges::count_if(title.Crates, [&](const auto& entry) {
                    return entry.second.Type == kind && entry.second.HasTag(tag);
                });
                if (named && league == 0) {
                    Expect(variants >= 1, kind, "needs a variant tagged " + tag);
                } else {
                    Expect(variants == 1, kind, "needs exactly one variant tagged " + tag);
                }
            }
        }
    }

    void CheckMonthlyCrates() {
        const auto* first = title.Crates.Find("QuorvicCrate_1");
        const auto* second = title.Crates.Find("QuorvicCrate_2");
        if (!Expect(first && second, "Crates", "QuorvicCrate needs the variants 1 and 2")) return;
        for (const char* month : kMonths) {
            const std::string tag = std::string("Month:") + month;
            // The two variants cover the year between them, and a month may be tagged on both.
            Expect(first->HasTag(tag) || second->HasTag(tag), "QuorvicCrate", "no variant is tagged " + tag);
        }
        for (const CrateDefinition* crate : {first, second}) {
            // "SkinsA" passes as the first entry and "EpicItems" fails. The order of the contents
            // therefore matters in these two crates.
            Expect(!crate->Contents.empty() && crate->Contents.front().Entry.starts_with("Skins"), crate->Key(),
                   "its first entry must be a table of skins");
        }
    }

    void CheckVault() {
        Expect(!title.PiggybankConfiguration.Levels.empty(), "Vault", "has no levels");
        for (const PiggybankLevel& level : title.PiggybankConfiguration.Levels) {
            // A level may be free to unlock, but it must hold at least one card.
            Expect(level.MaxCards > 0 && level.UnlockCost >= 0, "Vault", "a level needs a positive size and a price");
            for (const RewardGrant& grant : level.CurrencyGrants) {
                Expect(IsCrateCurrency(grant.id), "Vault", "\"" + grant.id + "\" is neither PR nor SO");
            }
        }
    }

    void CheckTournaments() {
        for (const TournamentDefinition& tournament : title.TournamentConfiguration.Tournaments) {
            Expect(tournament.Tiers.size() >= 2, tournament.DisplayName, "needs two tiers or more");
            Expect(tournament.EntryGemCost >= 0, tournament.DisplayName, "has a negative entry cost");
        }
    }

    void CheckComputerOpponents() {
        // Decks may come in any order, so that new ones go at the end and the developer's picker keeps its indices.
        Expect(std::ranges::any_of(title.AIDecks, [](const AIDeck& deck) { return deck.MinimumMmr <= 0; }), "AIDecks",
               "needs a deck from a rating of 0");
        // The first band must take in a rating of 0, and the rest must follow in order. As above,
        // the test for an empty list guards front().
        Expect(!title.AIDifficulties.empty() && title.AIDifficulties.front().MmrMinimum <= 0 &&
                   std::ranges::is_sorted(title.AIDifficulties, {}, &AIDifficulty::MmrMinimum),
               "AIDifficulties", "must ascend from a rating of 0");
        // A band's lowest rating lies in the lowest league the band reaches, so its decks hold only what a player
        // there can have unlocked.
        const auto& requirements = title.Config.PlanetInfo.PlanetTrophyRequirements;
        for (const AIDeck& deck : title.AIDecks) {
            // Counts the requirements at or below the band's rating; the last one counted is its
            // league. With requirements 0, 400 and 1000, a band from 500 reaches two and lies in
            // league 1. A band below 0 reaches none, and the result is raised from -1 to 0.
            const auto reached = std::ranges::count_if(requirements, [&](int at) { return at <= deck.MinimumMmr; });
            const int league = std::max(static_cast<int>(reached) - 1, 0);
            for (const std::string& id : deck.Towers) {
                const EntityDefinition* card = title.Entities.Find(id);
                // Skips the league test for a card that failed, because the pointer may be null.
                if (!Expect(IsDeckCard(card), "AIDecks", "\"" + id + "\" can't be in a deck")) continue;
                Expect(card->MinimumLeague <= league, "AIDecks",
                       "the band from " + to_string(deck.MinimumMmr) + " holds \"" + id +
                           "\", which unlocks in league " + to_string(card->MinimumLeague) + ", above its league " +
                           to_string(league));
            }
        }
    }

    // Makes a real player from the stored form and inspects that, so the account is tested by the
    // same reading that the game uses.
    void CheckNewAccount() {
        const std::string place = "New account";
        // The player wants shared ownership of the title data, which this class just borrows, so
        // it gets a copy.
        const auto player = Player::New(account, std::make_shared<TitleData>(title));
        const PlayerData& data = player->UserReadOnlyData;
        // What the player would write out is compared with what the account holds. A record that
        // the player fills in by itself, though the file lacks it, is found this way.
        const Json records = data.AsSerializable();
        for (const auto& [key, record] : records.Members()) {
            Expect(account.Get("UserReadOnlyData").Has(key), place, "the record " + key + " is missing");
        }
        for (const std::string name : kStatistics) {
            Expect(StatGetter::GetByName(player->PlayerStatistics, name), place,
                   "the statistic " + name + " is missing");
        }
        for (const std::string id : kEssentialCards)
            Expect(player->FindItem(id) != nullptr, place, "doesn't own " + id);
        for (const auto& item : player->UserInventory.GetAll()) {
            Expect(title.Entities.Contains(item->ItemId), place, "\"" + item->ItemId + "\" is no card or skin");
        }

        const auto& slots = data.CrateSlots.Value.Slots;
        Expect(slots.Count() == kCrateSlotCount, place, "needs four crate slots");
        // The first slot must have ID 0, the second 1 and so on, so slots can't be reordered in
        // the file without new IDs.
        for (int i = 0; i < slots.Count(); ++i) Expect(slots.Get(i).ID == i, place, "a slot's ID must be its position");
        // Otherwise every load of the menu tries to redeem a rank crate, and fails.
        Expect(data.RankStatus.Value.NextCrateRedeem.Value() >= kNever, place,
               "NextCrateRedeem must lie far in the future");

        const int selected = data.SelectedDeck.Value.Value();
        // The range is tested before Get, so a selection outside the list is reported and not
        // looked up. An empty selected deck fails too.
        Expect(selected >= 0 && selected < data.Decks.Value.Count() && data.Decks.Value.Get(selected).Count() > 0,
               place, "needs a starter deck");
        // Goes through the other decks as well as the selected one. An empty position is allowed;
        // a filled one must hold a card that the account owns and that may be in a deck.
        for (const auto& deck : data.Decks.Value.GetAll()) {
            for (const auto& position : deck->All()) {
                const std::string& id = position->Value();
                Expect(id.empty() || (player->FindItem(id) && IsDeckCard(title.Entities.Find(id))), place,
                       "\"" + id + "\" can't be in its deck");
            }
        }
        const int level = player->Statistic("Level").Value();
        // With 11 rows, levels 1 to 10 pass. That is the range in which the levelling rules find a
        // row for the current level and stop short of the last.
        Expect(level >= 1 && level < std::ssize(title.PlayerLevels), place, "Level is no player level");
    }

    // The content is borrowed, so it must outlive the validator.
    const TitleData& title;
    const Json& account;
    const int leagueCount;
    std::vector<std::string> problems;
};

}  // namespace

std::vector<std::string> ValidateTitleContent(const TitleContent& content,
                                              std::span<const std::string> campaignCrates) {
    return Validator(content).Run(campaignCrates);
}

}  // namespace tarnex::TarnexMetagame
