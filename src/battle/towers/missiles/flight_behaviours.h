#pragma once

// What steers a missile, and what ends it or sets it off without a hit.

#include <vector>

#include "battle/match/stats/stat_value.h"
#include "battle/towers/missiles/missile_reaction.h"
#include "utilities/component_filters.h"

namespace tarnex {

class DamageReaction;
class DestructionHandler;
class MissileCollision;
class Movement;
class SpawnReaction;
class SpineAnimationState;
class StatLoader;
class VisualSpine;

/// Flies straight at its target, for as long as that is active.
class HomingMissile : public ZBNetworkBehaviour {
public:
    static void Describe(Type<HomingMissile>& type);

    /// The server sets it.
    Ref<Object> Target;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void Steer();

    /// Must be there, but limits nothing.
    Ref<Stat> homingRadiusStat;
    /// The speed.
    Ref<Stat> homingStrengthStat;
    Ref<StatLoader> stats;
    Ref<Movement> movement;
    StatValuePtr homingStrength;
};

/// Flies out for a while, then curves back to where it started and ends there.
class SawBladeBehaviour : public MissileComponent {
public:
    static void Describe(Type<SawBladeBehaviour>& type);

    void BeginFlight() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Steer(float dt);
    void TurnBack();
    [[nodiscard]] bool IsShown() const;
    void AnimateTower(const Ref<SpineAnimationState>& state) const;

    float timeToGoStraight = 0;
    float strengthOfPull = 0;
    float lerpTSpeed = 1;
    float maxSpeed = 0;
    Ref<SpineAnimationState> cooledDownLoopMagnetSequence;
    Ref<SpineAnimationState> sawReturnedSequence;
    Ref<Movement> movement;
    Ref<VisualSpine> spine;
    Ref<MissileCollision> collision;
    Ref<DestructionHandler> destructionHandler;

    float curTime = 0;
    bool didSavePosition = false;
    /// The point that pulls starts this far beside the origin, and slides home.
    Vec2 savedCardinalPosition;
    Vec2 origin;
    float lerpT = 0;
};

enum class VelocityType { None = 0, CopyParent = 1 };
TARNEX_ENUM(VelocityType, None, CopyParent);

/// On the server, launches what one of the missile's spawn reactions makes.
class SetVelocityOnSpawn : public ZBBehaviour {
public:
    static void Describe(Type<SetVelocityOnSpawn>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnSpawn(Ref<Object> instance);

    Ref<SpawnReaction> reaction;
    VelocityType velocityType = VelocityType::None;
    Vec2 defaultDirection;
    /// Degrees, clockwise.
    float velocityOffset = 0;
    Ref<Stat> velocityStat;
    Ref<StatLoader> stats;
    Ref<Movement> movement;
};

class DestroyOverTime : public Stepped<MissileComponent> {
    using Filters = ComponentFilters<UtilityTag>;

public:
    static void Describe(Type<DestroyOverTime>& type);

    void BeginFlight() override;

private:
    void OnPhysicsStep(float dt) override;

    float timeBeforeDestruction = 0;
    Ref<DestructionHandler> destructionHandler;
    bool done = false;
    float currentTime = 0;
};

/// Ends the missile once it points low enough: with a threshold of 0, at the top of its arc.
class DestroyOnYVelocityLess : public Stepped<MissileComponent> {
public:
    static void Describe(Type<DestroyOnYVelocityLess>& type);

    void BeginFlight() override { curTime = 0; }
    /// The upward part of the missile's unit direction below which it ends.
    [[nodiscard]] float NormalizedYVelocity() const { return normalizedYVelocity; }

private:
    void OnPhysicsStep(float dt) override;

    float normalizedYVelocity = 0;
    float minimumTime = 0;
    Ref<DestructionHandler> destructionHandler;
    Ref<Movement> movement;
    float curTime = 0;
};

/// Puts a missile to rest once it has been slow for a while. Nothing wakes it again, so it can't be previewed.
class MinimumSpeed : public Stepped<ZBNetworkBehaviour> {
public:
    static void Describe(Type<MinimumSpeed>& type);

private:
    void OnPhysicsStep(float dt) override;

    float minimumSpeed = 0;
    float minimumSpeedTime = 0;
    std::vector<Ref<Managed>> disableOnSleep;
    Ref<Movement> movement;
    float currentTimer = 0;
};

/// Runs its reactions in every step from a time on, until one of them ends the missile.
class CallReactionsAfterTime : public Stepped<MissileComponent> {
public:
    static void Describe(Type<CallReactionsAfterTime>& type);

    void BeginFlight() override { currentTime = 0; }

private:
    void OnPhysicsStep(float dt) override;

    float time = 0;
    MissileReactions reactions;
    float currentTime = 0;
};

struct TimedModifier {
    static void Describe(Type<TimedModifier>& type);

    /// Since the launch.
    float delay = 0;
    Ref<Stat> modifierValue;
};

/// Multiplies the missile's damage by one factor after another as it flies.
class DamageDecay : public Stepped<MissileComponent> {
public:
    static void Describe(Type<DamageDecay>& type);

    void BeginFlight() override;

private:
    void OnPhysicsStep(float dt) override;

    std::vector<TimedModifier> decay;
    Ref<StatLoader> stats;
    Ref<DamageReaction> damageReaction;
    float totalTime = 0;
    std::size_t currentModifier = 0;
};

}  // namespace tarnex
