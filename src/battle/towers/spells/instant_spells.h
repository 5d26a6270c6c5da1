#pragma once

// Spells that act once, at their start on the server, on every collider within a radius.

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class AddEffectToGameObject;
class Stat;
class StatLoader;
class Team;
class TeamProxy;

/// Damages the other side.
class DamageSpell : public ZBNetworkBehaviour {
public:
    static void Describe(Type<DamageSpell>& type);

private:
    void OnStart() override;

    Ref<Team> team;
    Ref<StatLoader> stats;
    LayerMask collisionMask;
    Ref<Stat> damageRadiusStat;
    Ref<Stat> spellDamageStat;
};

/// Heals the caster's side.
class HealSpell : public ZBNetworkBehaviour {
public:
    static void Describe(Type<HealSpell>& type);

private:
    void OnStart() override;

    Ref<Team> team;
    Ref<StatLoader> stats;
    LayerMask collisionMask;
    Ref<Stat> healRadiusStat;
    Ref<Stat> healAmountStat;
};

/// Freezes the other side.
class FreezeSpell : public ZBBehaviour {
public:
    static void Describe(Type<FreezeSpell>& type);

private:
    void OnStart() override;

    LayerMask turretMask;
    Ref<Stat> radiusStat;
    Ref<Stat> durationStat;
    Ref<TeamProxy> team;
    Ref<StatLoader> loader;
};

/// Puts an effect on everything that earns the caster energy, wherever it is, when a wired event says so.
class IncomeSpellVisual : public ZBBehaviour {
public:
    static void Describe(Type<IncomeSpellVisual>& type);

    void ShowIndicators();

private:
    Ref<AddEffectToGameObject> effectAdder;
    Ref<TeamProxy> team;
};

}  // namespace tarnex
