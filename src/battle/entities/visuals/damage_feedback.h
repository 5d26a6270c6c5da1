#pragma once

#include "base/curve.h"
#include "battle/entities/bootstrapper.h"

namespace tarnex {

class BuildingOffset;
class HealthProxy;
class ParticleSystem;
class WorldSkeleton;

/// Tints its sprite by whose the entity above it is.
class ColourSprite : public ZBBehaviour {
public:
    static void Describe(Type<ColourSprite>& type);

private:
    void OnCreate() override;

    Color friendlyColour = Color::White();
    Color enemyColour = Color::White();
};

/// Shakes a visual along each hit, harder for bigger ones.
class DamageWiggle : public ZBBehaviour {
public:
    static void Describe(Type<DamageWiggle>& type);

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDamage(float damage, Vec2 direction);
    Sequence Wiggle(Vec2 offset);

    float wiggleModifier = 0;
    Ref<BootstrapId> visualId;
    float lerpSpeed = 1;
    Curve wiggleCurve;
    /// The least and the greatest displacement.
    Vec2 wiggleClamp{0.2f, 0.7f};
    Ref<HealthProxy> health;
    Ref<Bootstrapper> boot;
    Ref<Object> visual;
    SequenceHandle wiggle;
};

/// Throws debris off a tower that is hit.
class DamageParticles : public ZBBehaviour {
public:
    static void Describe(Type<DamageParticles>& type);

    void DoParticles(Vec2 direction);

private:
    void OnStart() override;

    Ref<Object> spineEffect;
    Ref<Object> debrisParticlePrefab;
    Ref<BootstrapId> visualId;
    Ref<Bootstrapper> boot;
    Ref<BuildingOffset> offset;
    Ref<ParticleSystem> particle;
    std::string hitName = "Hit";
    Ref<WorldSkeleton> skeletonAnimation;
};

}  // namespace tarnex
