#pragma once

#include "base/curve.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Points from the edge of the view towards hits that the player can't see.
class DamageIndicator : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<DamageIndicator>& type);

    void SpawnDamageIndicator(Vec2 position, float damage, bool critical);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence Point(Ref<Object> indicator, Vec2 target);

    Ref<Object> indicatorPrefab;
    Gradient damageGradient;
    Color criticalColor = Color::Red();
    /// The damage at which an indicator is at its largest.
    int maxDamage = 100;
    float minScale = 1;
    float maxScale = 1;
    float indicatorLifetime = 1;
    /// The share of the view's shorter side inside which indicators stay.
    float outlineCollider = 1;
};

}  // namespace tarnex
