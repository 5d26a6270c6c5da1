#pragma once

#include "battle/entities/bootstrapper.h"
#include "battle/match/stats/stat_value.h"

namespace tarnex {

class BuildTimer;
class Health;
class StatLoader;

/// Gives a tower the disc inside which its side may place cards.
class AreaOfInfluence : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<AreaOfInfluence>& type);

    void Bootstrap(Bootstrapper& boot) override;

private:
    void OnStart() override;
    void OnRadiusKnown(const StatValuePtr& radius);

    Ref<Stat> radiusStat;
    Ref<Object> visualPrefab;
    Ref<BootstrapId> aoiId;
    Ref<Object> lanternBlockerPrefab;
    /// How much smaller than the disc the part is that takes no lantern.
    float lanternBlockerBuffer = 2;
    Ref<Health> health;
    Ref<BuildTimer> timer;
    Ref<StatLoader> stats;
    Ref<Object> visual;
};

}  // namespace tarnex
