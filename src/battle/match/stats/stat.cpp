/*
 * Loads stats and tables of numbers from content, and finds a stat by its name. StatTable turns
 * JSON names into stat references while loading. StatRegistry indexes the stats of one folder,
 * fills the shared upgrade references from that index and only then registers itself, so nobody
 * gets it from the singletons with an empty index that is still to be filled.
 */
#include "battle/match/stats/stat.h"

#include "engine/graphics/texture.h"

namespace tarnex {

TARNEX_REGISTER(Stat);
TARNEX_REGISTER(HardCodedStat);
TARNEX_REGISTER(StatTable);
TARNEX_REGISTER(StatRegistry);

void Stat::Describe(Type<Stat>& type) { type.Field<&Stat::icon>("icon"); }

void HardCodedStat::Describe(Type<HardCodedStat>& type) { type.Field<&HardCodedStat::value>("value"); }

void StatTable::Describe(Type<StatTable>& type) { type.Field<&StatTable::values>("values"); }

void StatTable::Entries::LoadContent(const Json& json, const LoadContext& context) {
    numbers.Clear();
    for (const auto& [name, number] : json.Members()) {
        Ref<Stat> stat;
        // The name is wrapped as a JSON value so that it loads like any other reference. For
        // GameLength with 180, the stat of that name becomes the key and 180 its number.
        LoadValue(stat, Json(name), context);
        LoadValue(numbers[stat], number, context);
    }
}

void StatChangeEntry::Describe(Type<StatChangeEntry>& type) {
    type.Field<&StatChangeEntry::StatToChange>("StatToChange").Field<&StatChangeEntry::ModifierStat>("ModifierStat");
}

StatNotFoundException::StatNotFoundException(const Ref<Stat>& stat, std::string_view asked)
    : Failure(LogFormatter::Format("Unable to find stat % on %", stat ? stat->Name() : "NULL", asked)) {}

void StatRegistry::Describe(Type<StatRegistry>& type) { type.Field<&StatRegistry::folder>("folder"); }

void StatRegistry::OnCreate() {
    ZBBehaviour::OnCreate();
    for (const Ref<Stat>& stat : Assets::LoadAll<Stat>(folder)) stats.Set(stat->Name(), stat);

    // A missing stat is logged here, and LoadResources then fails on the empty result, before the
    // registry is registered.
    const auto find = [this](std::string_view id) {
        const Ref<Stat> stat = stats.Get(id);
        if (!stat) LogError("Couldn't find stat for property %. It will be null and will likely break things.", id);
        return stat;
    };
    ResourceAttribute::LoadResources<Stat>(
        "StatRegistry",
        {{"UpgradeCost", &UpgradeCost}, {"UpgradeCardCost", &UpgradeCardCost}, {"UpgradeXP", &UpgradeXP}}, find);

    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
}

Ref<Stat> StatRegistry::GetStat(std::string_view statName, std::string_view context) const {
    // Tells an empty registry apart from an unknown name, which fails below with the number of
    // stats and the context.
    Check(!stats.empty(), "Stats not loaded!");
    const Ref<Stat> stat = stats.Get(statName);
    Assert(stat, "No stat registered under name '%'. There are currently % stats registered. Context: %", statName,
           stats.size(), context);
    return stat;
}

}  // namespace tarnex
