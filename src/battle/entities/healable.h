#pragma once

#include "base/curve.h"
#include "battle/entities/health.h"

namespace tarnex {

class SpriteRenderer;

/// Healing, and damage, spread over time.
class Healable : public ZBBehaviour {
public:
    static void Describe(Type<Healable>& type);

    /// Server. A negative amount hurts; a positive one first ends every running heal and burn.
    void Heal(float amount, float duration, bool oneAtATime);

private:
    SyncEarners::EarnerPtr healer;
    Ref<SyncHealFloat> healFloat;
};

/// Adds a stat to the health every second, for good. To decay, the stat is negative.
class HealthDecay : public ZBBehaviour {
public:
    static void Describe(Type<HealthDecay>& type);

    /// Server. While held the health keeps its value, from now or, before the start, from the start: a training holds
    /// the lanterns that a lesson asks the player to shoot, which would otherwise go out while the player reads.
    void SetHeld(bool held);

private:
    void OnStart() override;
    void OnDestroy() override;
    void Apply();

    Ref<Stat> damagePerSecond;
    Ref<SyncHealFloat> syncHealth;
    Ref<StatLoader> statLoader;
    SyncEarners::EarnerPtr damage;
    bool started = false;
    bool held = false;
};

/// Fades a sprite as the health falls.
class HealthSpriteTransparency : public ZBBehaviour {
public:
    static void Describe(Type<HealthSpriteTransparency>& type);

private:
    void OnStart() override;
    void OnHealthChanged(float value);

    Ref<SpriteRenderer> sprite;
    Curve alphaCurve;
    Ref<HealthProxy> health;
};

}  // namespace tarnex
