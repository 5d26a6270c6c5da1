/*
 * Works out what each kind of crate is sure to contain and which entities each league unlocks.
 * OnCreate does this once from the player's title data, for all crates together and then for each
 * league's own. GenerateMetas merges the variants of a type into one record, with WidenRange for
 * the currencies and CountCards for the cards. ContentsOf answers from these records, or builds
 * one on the spot when a variant is given.
 */
#include "metagame/player_league.h"

#include "battle/entities/entity_db.h"
#include "metagame/client_player_loader.h"
#include "metagame/playfab_item.h"

namespace tarnex {
namespace {

using TarnexMetagame::CrateDefinition;
using TarnexMetagame::LootEntryDefinition;
using TarnexMetagame::LootType;
using Rarity = TarnexMetagame::EntityRarityDefinition;

// Merges one variant into the range so far: 10 to 20 followed by 5 to 30 gives 5 to 30. A variant
// without the currency guarantees nothing, so the minimum drops to 0 and the maximum stays. If a
// currency is listed twice, the first entry counts.
void WidenRange(const CrateDefinition& crate, std::string_view currency, int& min, int& max) {
    const auto entry = std::ranges::find(crate.Contents, currency, &LootEntryDefinition::Entry);
    if (entry == crate.Contents.end()) {
        min = 0;
    } else {
        min = std::min(min, entry->Min);
        max = std::max(max, entry->Max);
    }
}

Rarity RarityNamed(std::string_view name) {
    for (const auto& [rarity, rarityName] : NamesOf(Rarity())) {
        if (name == rarityName) return rarity;
    }
    return Rarity::Undefined;
}

}  // namespace

TARNEX_REGISTER(PlayerLeague);

void PlayerLeague::Describe(Type<PlayerLeague>& type) {
    type.SingletonRef<&PlayerLeague::entityDb>("entityDb")
        .Field<&PlayerLeague::leagueCollection>("leagueCollection")
        .Field<&PlayerLeague::playFabItems>("playFabItems");
}

void PlayerLeague::OnCreate() {
    ZBBehaviour::OnCreate();
    // The player must be loaded before this behaviour is created, since the pointer is
    // dereferenced unchecked.
    const TarnexMetagame::Player& player = *ClientPlayerLoader::Player();
    Crates all;
    for (const auto& [key, crate] : player.TitleData->Crates) all.push_back(&crate);
    allCrateMetas = GenerateMetas(all);

    for (const Ref<LeagueDefinition>& definition : leagueCollection->Leagues) {
        // The position in the collection, from 0, is the league's number throughout: it picks the
        // crate tag and the trophy requirement, and is compared with an entity's MinimumLeague.
        // Reordering the collection changes all three.
        const int index = static_cast<int>(leagues.size());
        Crates own = all;
        std::erase_if(own, [&](const CrateDefinition* crate) { return !crate->HasTag(crate->LeagueTag(index)); });
        leagues.push_back({definition, At(player.TitleData->Config.PlanetInfo.PlanetTrophyRequirements, index), index,
                           GenerateMetas(own), GetUnlockedEntities(index)});
    }
    planetIndex = player.Statistic("Planet").Value();
    // Comes last, so that whoever obtains the singleton finds the leagues already filled.
    Singletons().Register(this);
}

void PlayerLeague::OnDestroy() { Singletons().Withdraw(this); }

std::optional<CrateDisplayMetadata> PlayerLeague::ContentsOf(const std::string& type,
                                                             const std::string& variant) const {
    const CrateDisplayMetadata* meta = nullptr;
    // Declared outside the branch because meta may point into it until the record is copied at the
    // end.
    CrateMetaMap own;
    if (variant.empty()) {
        // The current league's record is narrower than the one over all crates, which serves only
        // if the league has no crate of this type.
        meta = CurrentLeague().CrateMetas.Find(type);
        if (!meta) meta = allCrateMetas.Find(type);
    } else {
        // An unknown variant opens as the first, as the rules and the backend have it.
        const auto& crates = ClientPlayerLoader::Player()->TitleData->Crates;
        const CrateDefinition* crate = crates.Find(CrateDefinition::CreateKey(type, variant));
        if (!crate) crate = crates.Find(CrateDefinition::CreateKey(type, "1"));
        if (crate) own = GenerateMetas({crate});
        meta = own.Find(type);
    }
    if (!meta) return std::nullopt;
    return *meta;
}

CrateMetaMap PlayerLeague::GenerateMetas(const Crates& crates) const {
    CrateMetaMap metas;
    for (const CrateDefinition* crate : crates) {
        const Ref<PlayfabItem> item = playFabItems->FindByName(crate->Type);
        // A type without an item gets no record at all, so a later Find for it returns null.
        if (!item) {
            LogError("Couldn't find PlayFabItem ScriptableObject for %", crate->Type);
            continue;
        }
        CrateDisplayMetadata& meta = metas[crate->Type];
        meta.Item = item;
        WidenRange(*crate, TarnexMetagame::CurrencyConstants::GoldCurrencyCurrencyCode, meta.GoldMin, meta.GoldMax);
        WidenRange(*crate, TarnexMetagame::CurrencyConstants::GemCurrencyCurrencyCode, meta.GemsMin, meta.GemsMax);
        RarityCounts counts = CountCards(*crate);
        for (const auto& [rarity, name] : NamesOf(Rarity())) {
            // The first variant replaces INT_MAX, and later ones can only lower the count. A
            // rarity that a variant lacks reads as 0, so variants with 2 and 0 rares guarantee 0.
            int& least = meta.MinCounts.try_emplace(rarity, INT_MAX).first->second;
            least = std::min(least, counts[rarity]);
        }
    }
    return metas;
}

// Adds up the minimum amounts only, since the result is what a crate is sure to hold. Entries that
// can't be resolved are logged and add nothing.
PlayerLeague::RarityCounts PlayerLeague::CountCards(const CrateDefinition& crate) const {
    RarityCounts counts;
    for (const LootEntryDefinition& loot : crate.Contents) {
        switch (loot.Type) {
            case LootType::LootTable: {
                // An entry "RareItems" becomes "Rare", which RarityNamed finds among the enum's
                // names. The two skin tables match no such name and are mapped by hand.
                const std::string name = ReplaceAll(loot.Entry, "Items", "");
                const Rarity rarity = name == "SkinsA" || name == "SkinsB" ? Rarity::Skin : RarityNamed(name);
                if (rarity == Rarity::Undefined) {
                    LogError("Couldn't find rarity definition for % in LootTable entry on crate %", name, crate.Key());
                } else {
                    counts[rarity] += loot.Min;
                }
                break;
            }
            case LootType::Item:
                if (const EntityPtr* entity = entityDb->All().Find(loot.Entry)) {
                    counts[(*entity)->Definition().Rarity] += loot.Min;
                } else {
                    LogError("Couldn't find entity % in Item entry for crate %", loot.Entry, crate.Key());
                }
                break;
            case LootType::Bundle:
                LogWarning("Bundle loot types aren't supported right now. Found in %", crate.Key());
                break;
            // Currencies are no cards; WidenRange handles them.
            case LootType::Currency: break;
        }
    }
    return counts;
}

std::vector<EntityPtr> PlayerLeague::GetUnlockedEntities(int index) const {
    std::vector<EntityPtr> unlocked;
    for (const auto& [id, entity] : entityDb->All()) {
        // Equality, not "at most": a league lists what it adds, without the entities of the
        // leagues before it.
        if (entity->Definition().MinimumLeague == index) unlocked.push_back(entity);
    }
    return unlocked;
}

const LeagueUserData* PlayerLeague::GetFirstLeagueForUnit(const Entity& entity) const {
    for (const LeagueUserData& league : leagues) {
        for (const EntityPtr& unlocked : league.UnlockedEntities) {
            if (unlocked->ID() == entity.ID()) return &league;
        }
    }
    return nullptr;
}

// Sums all entries of that name, whatever their type: minimums of 3 and 2 give 5, and no match
// gives 0.
int PlayerLeague::GetMinLootCount(const CrateDefinition& crate, std::string_view lootType) {
    int count = 0;
    for (const LootEntryDefinition& loot : crate.Contents) count += loot.Entry == lootType ? loot.Min : 0;
    return count;
}

}  // namespace tarnex
