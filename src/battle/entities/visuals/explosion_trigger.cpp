/*
 * Spawns an explosion at an object's position when its health reports death. Both behaviours
 * subscribe to OnDeathEvt in OnCreate, through the health reference bound in Describe. One only
 * scales the spawned prefab, while the other also loads a skeleton into it, picks a skin by side
 * and plays an animation once.
 */
#include "battle/entities/visuals/explosion_trigger.h"

#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "engine/animation/world_skeleton.h"

namespace tarnex {

TARNEX_REGISTER(ExplosionTrigger);
TARNEX_REGISTER(TriggerShipExplosion);

void ExplosionTrigger::Describe(Type<ExplosionTrigger>& type) {
    type.Field<&ExplosionTrigger::explosion>("explosion")
        .Field<&ExplosionTrigger::size>("size")
        .ComponentRef<&ExplosionTrigger::health>("health");
}

void ExplosionTrigger::OnCreate() {
    ZBBehaviour::OnCreate();
    health->OnDeathEvt += {this, &ExplosionTrigger::TriggerExplosion};
}

void ExplosionTrigger::TriggerExplosion() {
    // std::exchange sets the flag and returns its old value: the first death sees false and
    // spawns, a repeated one sees true and does nothing.
    if (!std::exchange(triggered, true))
        Instantiate(explosion, GetObject().Position())->SetLocalScale({size, size, size});
}

void TriggerShipExplosion::Describe(Type<TriggerShipExplosion>& type) {
    type.Field<&TriggerShipExplosion::explosionPrefab>("explosionPrefab")
        .Field<&TriggerShipExplosion::scale>("scale")
        .Field<&TriggerShipExplosion::explosionAsset>("explosionAsset")
        .Field<&TriggerShipExplosion::animationSequence>("animationSequence")
        .ComponentRef<&TriggerShipExplosion::health>("health")
        .ComponentRef<&TriggerShipExplosion::team>("team");
}

void TriggerShipExplosion::OnCreate() {
    ZBBehaviour::OnCreate();
    health->OnDeathEvt += {this, &TriggerShipExplosion::TriggerExplosion};
}

void TriggerShipExplosion::TriggerExplosion() {
    const Ref<Object> blast = Instantiate(explosionPrefab, GetObject().Position());
    blast->SetLocalScale({scale, scale, scale});
    const auto skeleton = blast->GetComponent<WorldSkeleton>();
    skeleton->skeletonData = explosionAsset;
    skeleton->ignoreTimeScale = true;
    // Builds the skeleton from the data assigned above, so the skin and the animation have to
    // follow it.
    skeleton->Initialize(true);
    skeleton->SetSkin(team->Mine() ? "Blue" : "Red");
    skeleton->SetAnimation(animationSequence, false);
}

}  // namespace tarnex
