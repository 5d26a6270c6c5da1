#pragma once

#include <array>
#include <optional>

#include "battle/match/stats/stat_value.h"
#include "engine/physics/physics.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class BuildingOffset;
class GameLifeCycle;
class Gravity;
class GroundChecker;
class Health;
class StatLoader;

/// Hurts an entity when it lands, by how long it fell.
class FallDamage : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<MotionTag>;

public:
    static void Describe(Type<FallDamage>& type);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnFallStarted();
    void OnFallEnded();

    Ref<Stat> damageFactorStat;
    /// Shorter falls do no damage.
    float falseFallThreshold = 0.1f;
    Ref<GroundChecker> groundChecker;
    Ref<Health> health;
    Ref<StatLoader> stats;
    Ref<Gravity> gravity;
    std::optional<float> timeFallOccured;
};

/// Destroys whatever a falling entity comes down on.
class FallCrush : public ZBBehaviour {
public:
    static void Describe(Type<FallCrush>& type);

private:
    static constexpr int kAllocSize = 10;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnFallStarted() { doCrush = true; }
    void OnFallEnded() { doCrush = false; }

    LayerMask buildingMask;
    Ref<GroundChecker> groundChecker;
    Ref<Collider> coll;
    std::array<CastHit, kAllocSize> collisions;
    bool doCrush = false;
};

/// Makes whatever stood on an entity look for the ground again when that entity goes.
class DestructionCleanUp : public ZBBehaviour {
public:
    static void Describe(Type<DestructionCleanUp>& type);

private:
    void OnDestroy() override;

    Ref<BuildingOffset> offset;
    Ref<GameLifeCycle> lifeCycle;
};

}  // namespace tarnex
