#pragma once

#include <optional>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class Health;
class SpineAnimationState;
class SpineSequencer;
class Stat;
class StatLoader;

/// Makes a lantern flicker during the last seconds of its decay.
class LanternFlicker : public ZBNetworkBehaviour {
public:
    static void Describe(Type<LanternFlicker>& type);

private:
    void OnStart() override;
    void OnFrame() override;
    void RpcSetUpClient(float dps) { lifeLeftWhenShouldFlash = -timeLeftForFlicker * dps; }

    /// Negative.
    Ref<Stat> damagePersecondStat;
    Ref<SpineAnimationState> normalState;
    Ref<SpineAnimationState> deathState;
    float timeLeftForFlicker = 5;
    Ref<SpineSequencer> sequencer;
    Ref<StatLoader> statLoader;
    Ref<Health> health;
    bool isFlickering = false;
    std::optional<float> lifeLeftWhenShouldFlash;
};

/// Leaves an explosion and a crater where its object dies.
class DeathExplosion : public ZBNetworkBehaviour {
public:
    static void Describe(Type<DeathExplosion>& type);

    void Explode(Vec2 position);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDeath();
    void RpcExplode(Vec2 position) { Explode(position); }

    Ref<Object> explosionPrefab;
    /// Of the crater.
    float explosionSize = 0;
    float visualSize = 1;
    float timeBeforeDestruction = 5;
    Ref<Health> health;
};

/// Reports that a missile glanced off its object. A client hears of the server's bounce and of its own.
class Deflector : public ZBNetworkBehaviour {
public:
    static void Describe(Type<Deflector>& type);

    void RaiseOnDeflect();

    Signal<> OnDeflect;

private:
    void RpcRaiseOnDeflect() { RaiseOnDeflect(); }
};

}  // namespace tarnex
