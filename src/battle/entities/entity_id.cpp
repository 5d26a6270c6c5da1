/*
 * Lists the fields of a card kind's asset by name, checks the asset, and chooses which icon and
 * which stat rows a card shows. A quick stat is looked up in statsToDisplay, so it is meant to
 * appear there too; the check on that list's length backs the fallback for when it doesn't.
 */
#include "battle/entities/entity_id.h"

#include "battle/match/stats/stat.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "utilities/scene_components.h"

namespace tarnex {

TARNEX_REGISTER(EntityId);

void DisplayStatEntry::Describe(Type<DisplayStatEntry>& type) {
    type.Field<&DisplayStatEntry::Stat>("Stat")
        .Field<&DisplayStatEntry::NameForStat>("NameForStat")
        .Field<&DisplayStatEntry::statIconOverride>("statIconOverride");
}

Ref<Sprite> DisplayStatEntry::Icon() const {
    if (statIconOverride) return statIconOverride;
    // A row without an override must have its Stat set, because it is read here.
    if (Stat->Icon()) return Stat->Icon();
    return Globals::Graphics.StatIconDefault;
}

void EntityId::Describe(Type<EntityId>& type) {
    type.Field<&EntityId::classification>("classification")
        .Field<&EntityId::cardIcon>("cardIcon")
        .Field<&EntityId::opponentCardIcon>("opponentCardIcon")
        .Field<&EntityId::range>("range")
        .Field<&EntityId::artifactType>("artifactType")
        .Field<&EntityId::playfabId>("playfabId")
        .Field<&EntityId::quickStat1>("quickStat1")
        .Field<&EntityId::quickStat2>("quickStat2")
        .Field<&EntityId::statsToDisplay>("statsToDisplay");
}

void EntityId::OnValidate() {
    Check(cardIcon, "A card needs an icon.");
    // QuickStat falls back to the first or second row, so both must exist.
    Check(statsToDisplay.size() >= 2, "A card needs at least two stats to display.");
}

const DisplayStatEntry& EntityId::QuickStat(const Ref<Stat>& stat, int number) const {
    if (stat) {
        const auto found = std::ranges::find(statsToDisplay, stat, &DisplayStatEntry::Stat);
        if (found != statsToDisplay.end()) return *found;
        ZBLog::LogWarning("Couldn't find entry for quick stat % (%) on % in StatsToDisplay.", number, stat->Name(),
                          Name());
    } else {
        ZBLog::LogWarning("Quick Stat % not set for %.", number, Name());
    }
    // Quick stat 1 takes row 0 and quick stat 2 takes row 1, whatever stat those rows show, so the
    // caller still gets a row after the warning.
    return At(statsToDisplay, number - 1);
}

}  // namespace tarnex
