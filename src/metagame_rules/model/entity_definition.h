#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"

namespace tarnex::TarnexMetagame {

enum class EntityClassDefinition { Unit = 0, Skin = 1 };
enum class EntityRarityDefinition { Undefined = -1, Common = 0, Rare = 1, Epic = 2, Skin = 3 };

struct AssetDefinition {
    int Crc = 0;
    int Version = 0;
    /// The template that a battle spawns for the card.
    std::string Link;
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
