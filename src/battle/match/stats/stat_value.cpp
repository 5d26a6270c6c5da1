/*
 * Computes stats through a chain of levels. A value takes its base from its parent or from its own
 * override, adds its modifications and fires `OnChange`, on which its children compute themselves
 * anew, so a change on an upper level runs down to the objects. Collections hold the values of one
 * level and make missing ones on request. Fake values stand outside this and take numbers through
 * `SetClientValue`. After `Destroy` a value can be read but no longer changed.
 */
#include "battle/match/stats/stat_value.h"

namespace tarnex {
namespace {

StatNumbers StringToStat(const OrderedMap<std::string, float>& named) {
    StatNumbers numbers;
    for (const auto& [name, number] : named) {
        numbers.Add(Singletons::MainInstance().Get<StatRegistry>()->GetStat(name, "StatCollection .ctor"), number);
    }
    return numbers;
}

}  // namespace

StatValuePtr StatValue::Root(Ref<Stat> stat, float number) {
    StatValuePtr made(new StatValue(std::move(stat)));
    made->value = made->overridingValue = number;
    return made;
}

StatValuePtr StatValue::Child(const StatValuePtr& parent) {
    StatValuePtr made(new StatValue(parent->stat));
    made->parent = parent;
    made->CalculateValue();
    // The child owns a share of its parent, but the parent knows the child only through this
    // signal and doesn't keep it alive.
    parent->OnChange += {made.get(), &StatValue::CalculateValue};
    return made;
}

StatValuePtr StatValue::Overriding(const StatValuePtr& parent, float number) {
    // Built as a child although it has its own base: it must still hear from the parent, whose
    // modifications count in its sum.
    StatValuePtr made = Child(parent);
    made->overridingValue = number;
    made->overriding = true;
    made->CalculateValue();
    return made;
}

StatValuePtr StatValue::Fake(Ref<Stat> stat) {
    StatValuePtr made(new StatValue(std::move(stat)));
    made->fake = true;
    return made;
}

void StatValue::AddModification(const StatModificationPtr& modification) { ReplaceModification(nullptr, modification); }

StatModificationPtr StatValue::AddModification(float change) {
    auto modification = std::make_shared<StatModification>(change);
    AddModification(modification);
    return modification;
}

void StatValue::RemoveModification(const StatModificationPtr& modification) {
    Erase(modification);
    CalculateValue();
}

// Swaps both before one computation, so listeners never see a number with neither of them. With a
// base of 100, trading 0.25 for 0.5 goes from 125 to 150 and reports 25. An `oldMod` that is null
// or not in the list removes nothing, which is how a plain addition works.
void StatValue::ReplaceModification(const StatModificationPtr& oldMod, const StatModificationPtr& newMod) {
    Check(newMod, "A stat modification is missing.");
    const float before = value;
    Erase(oldMod);
    modifications.push_back(newMod);
    CalculateValue();
    OnModify.Fire(newMod, value - before);
}

float StatValue::SumModHierarchy() const { return SumOwnMods() + (parent ? parent->SumModHierarchy() : 0); }

void StatValue::SetClientValue(float number, bool isDefault) {
    CheckAlive();
    Check(fake, "This is only allowed on fake stat values!");
    value = number;
    defaulted = isDefault;
    OnChange.Fire(value);
}

void StatValue::Destroy() {
    CheckAlive();
    // Cuts off the listeners below, children included, before leaving the parent's signal. A
    // second call fails the check above.
    OnChange.Clear();
    if (parent) parent->OnChange -= {this, &StatValue::CalculateValue};
    destroyed = true;
}

void StatValue::CheckAlive() const { Check(!destroyed, "Stat has been destroyed! Don't touch it!"); }

void StatValue::Erase(const StatModificationPtr& modification) {
    CheckAlive();
    Check(!fake, "A fake stat value takes no modifications.");
    if (const auto found = std::ranges::find(modifications, modification); found != modifications.end()) {
        modifications.erase(found);
    }
}

float StatValue::SumOwnMods() const {
    float sum = 0;
    for (const StatModificationPtr& modification : modifications) sum += modification->Change;
    return sum;
}

void StatValue::CalculateValue() {
    CheckAlive();
    const float base = overriding || !parent ? overridingValue : parent->value;
    // A root of 100 with a change of 0.1 is 110, and its child with 0.2 is 110 + 22 = 132. An
    // overriding value of 50 in the child's place adds both changes to its own base: 50 + 0.3 * 50
    // = 65. An ordinary child must not sum the chain, as its base already contains the changes
    // above.
    value = base + (overriding ? SumModHierarchy() : SumOwnMods()) * base;
    OnChange.Fire(value);
}

StatCollection::StatCollection(const StatNumbers& numbers, StatCollectionPtr above) : parent(std::move(above)) {
    for (const auto& [stat, number] : numbers) {
        const StatValuePtr inherited = parent ? parent->Get(stat) : nullptr;
        stats.Add(stat, inherited ? StatValue::Overriding(inherited, number) : StatValue::Root(stat, number));
    }
}

StatCollection::StatCollection(const OrderedMap<std::string, float>& numbers, StatCollectionPtr above)
    : StatCollection(StringToStat(numbers), std::move(above)) {}

StatCollection::StatCollection(const StatValues& values, StatCollectionPtr above) : parent(std::move(above)) {
    // The modified number becomes the new base, and a root has no parent, so later changes of the
    // source don't reach it.
    for (const auto& [stat, value] : values) stats.Add(stat, StatValue::Root(stat, value->Value()));
}

StatValuePtr StatCollection::Get(const Ref<Stat>& stat) {
    if (const StatValuePtr* own = stats.Find(stat)) return *own;
    const StatValuePtr inherited = parent ? parent->Get(stat) : nullptr;
    // The request climbs until a level has the stat, and each level passed on the way gets a
    // child. A later modification on any of these levels therefore reaches this one. A stat that
    // no level has leaves no entry behind.
    return inherited ? stats.Add(stat, StatValue::Child(inherited)) : nullptr;
}

void StatCollection::Destroy() {
    for (const auto& [stat, value] : stats) value->Destroy();
}

}  // namespace tarnex
