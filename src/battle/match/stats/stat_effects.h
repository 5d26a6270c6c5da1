#pragma once

#include "battle/match/stats/stat_value.h"

namespace tarnex {

class RoundTimer;
class StatLoader;

/// Modifies its object's numbers once the match has run for a while.
class MidGameStatEffector : public ZBBehaviour {
public:
    static void Describe(Type<MidGameStatEffector>& type);

    void ActivateStatChanges();

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<StatLoader> loader;
    Ref<RoundTimer> roundTimer;
    std::vector<StatChangeEntry> statChanges;
    float desiredTriggerTime = 0;
};

/// Marks a collider inside which placed entities take their buffs.
class BuffZone : public ZBBehaviour {
public:
    static void Describe(Type<BuffZone>& type);

    [[nodiscard]] float Multiplier() const { return multiplier; }

private:
    /// Tweaks the effectiveness of the stat mods. 1 is no change.
    float multiplier = 1;
};

struct ZoneBuff {
    static void Describe(Type<ZoneBuff>& type);

    Ref<Stat> stat;
    float change = 0;
};

/// Takes its buffs if it starts inside a `BuffZone`. Moving in or out later changes nothing.
class BuffZoneUser : public ZBBehaviour {
public:
    static void Describe(Type<BuffZoneUser>& type);

    void Apply(float multiplier);
    [[nodiscard]] bool Buffed() const { return buffed; }

private:
    void OnStart() override;

    float checkRadius = 0;
    LayerMask layerMask;
    std::vector<ZoneBuff> buffs;
    Ref<StatLoader> stats;
    bool buffed = false;
};

/// Sizes its object by a stat, once.
class SetScaleToStat : public ZBBehaviour {
public:
    static void Describe(Type<SetScaleToStat>& type);

private:
    void OnStart() override;

    Ref<StatLoader> stats;
    Ref<Stat> scalingStat;
};

}  // namespace tarnex
