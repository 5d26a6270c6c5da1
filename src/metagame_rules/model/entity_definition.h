#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"

namespace tarnex::TarnexMetagame {

enum class EntityClassDefinition { Unit = 0, Skin = 1 };

inline auto NamesOf(EntityClassDefinition) {
    using enum EntityClassDefinition;
    return std::to_array<std::pair<EntityClassDefinition, const char*>>({{Unit, "Unit"}, {Skin, "Skin"}});
}

enum class EntityRarityDefinition { Undefined = -1, Common = 0, Rare = 1, Epic = 2, Skin = 3 };

inline auto NamesOf(EntityRarityDefinition) {
    using enum EntityRarityDefinition;
    return std::to_array<std::pair<EntityRarityDefinition, const char*>>(
        {{Undefined, "Undefined"}, {Common, "Common"}, {Rare, "Rare"}, {Epic, "Epic"}, {Skin, "Skin"}});
}

struct AssetDefinition {
    int Crc = 0;
    int Version = 0;
    /// The template that a battle spawns for the card.
    std::string Link;

    void Fields(auto&& field) { field("Crc", Crc)("Version", Version)("Link", Link); }
};

struct EntityDefinition {
    EntityClassDefinition Class = EntityClassDefinition::Unit;
    bool Stackable = false;
    AssetDefinition Asset;
    int MinimumLeague = 0;
    bool Enabled = false;
    /// Joins every battle deck and can't be put into one by hand.
    bool IncludedAutomatically = false;
    bool HiddenFromRoster = false;
    EntityRarityDefinition Rarity = EntityRarityDefinition::Common;
    bool ComingSoon = false;

    void Fields(auto&& field) {
        field("Class", Class)("Stackable", Stackable)("Asset", Asset)("MinimumLeague", MinimumLeague);
        field("Enabled", Enabled)("IncludedAutomatically", IncludedAutomatically);
        field("HiddenFromRoster", HiddenFromRoster)("Rarity", Rarity)("ComingSoon", ComingSoon);
    }
};

struct EntityStatsUtil {
    /// The last value stands in for an index past the end. A negative index or an empty list throws.
    static float Evaluate(std::string_view debugID, std::span<const float> values, int index);
};

/// One stat's values by level. It views them, so the title data must outlive it.
class StatsWrapper {
public:
    StatsWrapper(std::string debugID, std::span<const float> values);

    /// Levels count from 1.
    [[nodiscard]] float ByLevel(int level) const;
    [[nodiscard]] float ByIndex(int index) const { return Evaluate(index); }
    [[nodiscard]] float Evaluate(int index) const;

    std::span<const float> Values;
    int Length;
    /// The last value.
    float Max;

private:
    std::string debugID;
};

/// A card's stats by name. Asking for one that it lacks throws.
struct StringEntityStats : OrderedMap<std::string, std::vector<float>> {
    [[nodiscard]] StatsWrapper Get(const std::string& stat) const;
    [[nodiscard]] float ByLevel(const std::string& stat, int level) const { return Get(stat).ByLevel(level); }
    [[nodiscard]] float ByIndex(const std::string& stat, int index) const { return Get(stat).ByIndex(index); }
};

}  // namespace tarnex::TarnexMetagame
