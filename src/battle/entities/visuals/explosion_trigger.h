#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class Health;
class SkeletonData;
class Team;

/// Leaves an explosion where its object dies.
class ExplosionTrigger : public ZBBehaviour {
public:
    static void Describe(Type<ExplosionTrigger>& type);

private:
    void OnCreate() override;
    void TriggerExplosion();

    Ref<Object> explosion;
    float size = 1;
    Ref<Health> health;
    bool triggered = false;
};

/// Blows a ship up in its side's colour, at full speed through the slow motion of the match's end.
class TriggerShipExplosion : public ZBBehaviour {
public:
    static void Describe(Type<TriggerShipExplosion>& type);

private:
    void OnCreate() override;
    void TriggerExplosion();

    Ref<Object> explosionPrefab;
    float scale = 1;
    Ref<SkeletonData> explosionAsset;
    std::string animationSequence;
    Ref<Health> health;
    Ref<Team> team;
};

}  // namespace tarnex
