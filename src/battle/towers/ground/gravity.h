#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class LocalPhysicsStep;
class Movement;
class ScriptableLayerMask;
class Stat;
class StatLoader;

/// Accelerates its object's `Movement`, until the object dies.
class Gravity : public ZBBehaviour {
    using Filters = ComponentFilters<MotionTag>;

public:
    static void Describe(Type<Gravity>& type);

    /// What is subtracted from the velocity each second. Until it is set, it is the stat along +y.
    [[nodiscard]] Vec2 Force() const;
    void SetForce(Vec2 value) { force = value; }
    void ApplyGravity(float dt);

    Signal<> OnEnabled;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Stat> gravityStat;
    Ref<Movement> movement;
    Ref<StatLoader> stats;
    /// Read at its first use, because a previewed missile flies before its start.
    mutable std::optional<Vec2> force;
};

/// Holds its object still for as long as there is land around it.
class GravityIfNoLand : public ZBBehaviour {
public:
    static void Describe(Type<GravityIfNoLand>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStep(float dt);

    float radius = 0;
    Ref<ScriptableLayerMask> hitMask;
    Ref<Movement> movement;
    Ref<Gravity> gravity;
    Ref<LocalPhysicsStep> physics;
};

/// Marks a collider that pulls passing missiles towards itself.
class PullCollider : public ZBBehaviour {};

}  // namespace tarnex
