/*
 * Spawns a marker for each reported hit and keeps it near the view's border, turned towards the
 * hit. SpawnDamageIndicator fixes its colour and size once, then Point places it anew each frame,
 * as the camera may move, and destroys it at the end.
 */
#include "battle/presentation/damage_indicator.h"

#include "battle/entities/child_handles.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(DamageIndicator);

void DamageIndicator::Describe(Type<DamageIndicator>& type) {
    using Self = DamageIndicator;
    type.Field<&Self::indicatorPrefab>("indicatorPrefab")
        .Field<&Self::damageGradient>("damageGradient")
        .Field<&Self::criticalColor>("criticalColor")
        .Field<&Self::maxDamage>("maxDamage")
        .Field<&Self::minScale>("minScale")
        .Field<&Self::maxScale>("maxScale")
        .Field<&Self::indicatorLifetime>("indicatorLifetime")
        .Field<&Self::outlineCollider>("outlineCollider");
}

void DamageIndicator::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void DamageIndicator::SpawnDamageIndicator(Vec2 position, float damage, bool critical) {
    const Ref<Object> indicator = Instantiate(indicatorPrefab);
    const Ref<SpriteRenderer> sprite = indicator->GetComponent<SpriteObject>()->Renderer;
    // With a maxDamage of 100, a hit of 25 gives 0.25, and one of 250 is held at 1. A critical hit
    // ignores the fraction for both size and colour.
    const float fraction = Clamp01(damage / static_cast<float>(maxDamage));
    const float scale = critical ? maxScale : Lerp(minScale, maxScale, fraction);
    sprite->SetColor(critical ? criticalColor : damageGradient.Evaluate(fraction));
    sprite->GetObject().SetLocalScale({scale, scale, 1});
    StartSequence(Point(indicator, position));
}

Sequence DamageIndicator::Point(Ref<Object> indicator, Vec2 target) {
    // The camera is tested on every pass because it can go away between frames. The loop then ends
    // early and the marker is still destroyed.
    for (float time = 0; time <= indicatorLifetime && Camera::Main(); time += Time::Delta()) {
        const Vec2 cornerA = Camera::Main()->ViewportToWorld({0, 0, 0}).XY();
        const Vec2 cornerB = Camera::Main()->ViewportToWorld({1, 1, 0}).XY();
        // In a mirrored view the viewport's left corner has the larger world x, so the corners are
        // sorted before they make a rectangle.
        const Rect view = Rect::FromMinMax(Min(cornerA, cornerB), Max(cornerA, cornerB));
        // For a view of 32 by 18 and a share of 0.9, the margin is 18 * 0.1 / 2 = 0.9 on every
        // side.
        const float margin = std::min(view.width, view.height) * (1 - outlineCollider) / 2;
        indicator->SetActive(!view.Contains(target));
        indicator->SetPosition(view.Expanded(-margin).ClosestPoint(target));
        indicator->SetEulerAngles({0, 0, (target - view.Center()).Angle()});
        co_await NextFrame();
    }
    Destroy(indicator);
}

}  // namespace tarnex
