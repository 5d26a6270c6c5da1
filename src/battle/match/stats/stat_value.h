#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/match/stats/stat.h"

namespace tarnex {

/// A relative change: 0.25 adds a quarter of the base. It is removed or replaced by handing the same one back.
struct StatModification {
    float Change = 0;
};
using StatModificationPtr = std::shared_ptr<StatModification>;

class StatValue;
class StatCollection;
// Shared, because a missile reads its tower's numbers after the tower is gone.
using StatValuePtr = std::shared_ptr<StatValue>;
using StatCollectionPtr = std::shared_ptr<StatCollection>;

/// The live number of a stat on one level: the match, a participant, a card or an object.
class StatValue : public Referable {
public:
    [[nodiscard]] static StatValuePtr Root(Ref<Stat> stat, float number);
    /// Its base is the parent's modified number, so modifications of different levels multiply.
    [[nodiscard]] static StatValuePtr Child(const StatValuePtr& parent);
    /// It has its own base, to which the modifications of the whole chain are added.
    [[nodiscard]] static StatValuePtr Overriding(const StatValuePtr& parent, float number);
    /// Set from outside and never computed: a client's mirror of the server's number.
    [[nodiscard]] static StatValuePtr Fake(Ref<Stat> stat);

    /// A destroyed value still tells its last number.
    [[nodiscard]] float Value() const { return value; }
    [[nodiscard]] int IntValue() const { return static_cast<int>(value + 0.5F); }
    /// Whether this holds a caller's default, for want of the server's number.
    [[nodiscard]] bool Defaulted() const { return defaulted; }
    [[nodiscard]] bool Destroyed() const { return destroyed; }

    void AddModification(const StatModificationPtr& modification);
    /// Makes the modification and gives it back, for a later removal.
    StatModificationPtr AddModification(float change);
    void RemoveModification(const StatModificationPtr& modification);
    void ReplaceModification(const StatModificationPtr& oldMod, const StatModificationPtr& newMod);
    [[nodiscard]] float SumModHierarchy() const;

    void SetClientValue(float number, bool isDefault);
    void Destroy();

    /// After every computation, also one that changed nothing.
    Signal<float> OnChange;
    /// With the change of `Value` that a new modification caused.
    Signal<const StatModificationPtr&, float> OnModify;

private:
    explicit StatValue(Ref<Stat> stat) : stat(std::move(stat)) {}

    void CheckAlive() const;
    void Erase(const StatModificationPtr& modification);
    [[nodiscard]] float SumOwnMods() const;
    void CalculateValue();

    float value = 0;
    bool defaulted = false;
    bool destroyed = false;
    StatValuePtr parent;
    std::vector<StatModificationPtr> modifications;
    Ref<Stat> stat;
    bool overriding = false;
    float overridingValue = 0;
    bool fake = false;
};

using StatValues = OrderedMap<Ref<Stat>, StatValuePtr>;

/// The values of one level, under those of the level above.
class StatCollection {
public:
    explicit StatCollection(StatCollectionPtr parent = nullptr) : parent(std::move(parent)) {}
    /// A number for a stat that the parent has overrides it.
    StatCollection(const StatNumbers& numbers, StatCollectionPtr parent);
    /// The same by name, through the `StatRegistry`.
    StatCollection(const OrderedMap<std::string, float>& numbers, StatCollectionPtr parent);
    /// Freezes the present numbers of these values.
    StatCollection(const StatValues& values, StatCollectionPtr parent);

    /// This level's value, made on first request for a stat that only a level above has. None when no level has it.
    [[nodiscard]] StatValuePtr Get(const Ref<Stat>& stat);
    [[nodiscard]] const StatValues& Stats() const { return stats; }
    void Destroy();

private:
    StatCollectionPtr parent;
    StatValues stats;
};

}  // namespace tarnex
