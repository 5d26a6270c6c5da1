#pragma once

#include <string>

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class Sprite;

/// The key of one tunable number. Its name is its id in backend data.
class Stat : public ZBScriptableObject {
public:
    static void Describe(Type<Stat>& type);

    [[nodiscard]] const Ref<Sprite>& Icon() const { return icon; }

private:
    Ref<Sprite> icon;
};

/// A key that carries its own number, which every peer knows without being told.
class HardCodedStat : public Stat {
public:
    static void Describe(Type<HardCodedStat>& type);

    [[nodiscard]] float Value() const { return value; }

private:
    float value = 0;
};

using StatNumbers = OrderedMap<Ref<Stat>, float>;

/// Numbers by stat, written in content as `{"values": {"GameLength": 180}}`.
class StatTable : public ZBScriptableObject {
public:
    static void Describe(Type<StatTable>& type);

    [[nodiscard]] const StatNumbers& Values() const { return values.numbers; }

private:
    struct Entries {
        void LoadContent(const Json& json, const LoadContext& context);

        StatNumbers numbers;
    };

    Entries values;
};

/// One stat to modify, and the stat whose number is the relative change.
struct StatChangeEntry {
    static void Describe(Type<StatChangeEntry>& type);

    Ref<Stat> StatToChange;
    Ref<Stat> ModifierStat;
};

class StatNotFoundException : public Failure {
public:
    StatNotFoundException(const Ref<Stat>& stat, std::string_view asked);
};

/// Fills a class's well-known asset references by their ids.
class ResourceAttribute {
public:
    template <class T>
    struct Property {
        std::string_view Id;
        Ref<T>* target;
    };

    /// Stops at the first id for which `callback` has nothing.
    template <class T, class Lookup>
    static void LoadResources(std::string_view type, std::initializer_list<Property<T>> properties, Lookup callback) {
        for (const auto& [id, target] : properties) {
            const Ref<T> value = callback(id);
            ZBLog::Assert(value, "Cannot set resource value to null for property: %.%. Id was %", type, id, id);
            *target = value;
        }
    }
};

/// Turns the stat names of backend data into keys. It survives scene loads.
class StatRegistry : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<StatRegistry>& type);

    /// Fails for an unknown name, quoting `context`.
    [[nodiscard]] Ref<Stat> GetStat(std::string_view statName, std::string_view context) const;

    static inline Ref<Stat> UpgradeCost;
    static inline Ref<Stat> UpgradeCardCost;
    static inline Ref<Stat> UpgradeXP;

private:
    void OnCreate() override;

    std::string folder = "Data/Stats";
    OrderedMap<std::string, Ref<Stat>> stats;
};

}  // namespace tarnex
