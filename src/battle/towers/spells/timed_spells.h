#pragma once

#include <vector>

#include "battle/match/stats/stat_value.h"
#include "battle/match/sync_earners.h"
#include "battle/towers/spells/active_spell.h"

namespace tarnex {

class StatLoader;

/// A timed effect with an amount and a duration from the spell's stats.
class TimedSpell : public ActiveSpell {
public:
    static void Describe(Type<TimedSpell>& type);

    void StartSpell() final;

protected:
    void OnStart() override;
    virtual void Apply(float amount, float duration) = 0;

    Ref<StatLoader> loader;

private:
    Ref<Stat> amountStat;
    Ref<Stat> durationStat;
};

/// A timed effect on what is around the spell when it starts.
class AoeSpell : public TimedSpell {
public:
    static void Describe(Type<AoeSpell>& type);

    GameObjectEvent OnEntityAffected;

protected:
    /// False for a target that has nothing to affect.
    virtual bool Affect(Object& target, float amount, float duration) = 0;

private:
    void OnValidate() override;
    void Apply(float amount, float duration) final;

    TeamFilter teamFilter = TeamFilter::None;
    LayerMask turretMask;
    Ref<Stat> radiusStat;
    /// At least one.
    std::vector<Ref<Tag>> exlusionTags;
};

/// Changes one stat of each target by a fraction.
class AoeStatModifierSpell : public AoeSpell {
public:
    static void Describe(Type<AoeStatModifierSpell>& type);

    void EndSpell() override;

private:
    struct ModificationPair {
        StatValuePtr Target;
        StatModificationPtr Modification;
    };

    bool Affect(Object& target, float amount, float duration) override;

    Ref<Stat> statToModify;
    StatModificationPtr shared;
    std::vector<ModificationPair> modifications;
};

/// Restores its amount of health to each target, spread over the duration.
class AoeHealthRegenerationSpell : public AoeSpell {
public:
    void EndSpell() override;

private:
    bool Affect(Object& target, float amount, float duration) override;

    std::vector<SyncEarners::EarnerPtr> earners;
};

/// Changes a stat of the caster, and so of all the caster's cards, by a fraction.
class PlayerStatModifierSpell : public TimedSpell {
public:
    static void Describe(Type<PlayerStatModifierSpell>& type);

    void EndSpell() override;

private:
    void Apply(float amount, float duration) override;

    Ref<Stat> statToModify;
    StatValuePtr target;
    StatModificationPtr mod;
};

}  // namespace tarnex
