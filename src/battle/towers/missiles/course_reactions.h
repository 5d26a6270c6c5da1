#pragma once

// Reactions that change the flight. Every peer works them out for itself, and they act in the preview too.

#include "battle/towers/missiles/missile_reaction.h"

namespace tarnex {

class DestructionHandler;
class MissileCollision;
class Movement;
class SpineAnimationState;
class SpineSequencer;
class Team;

/// Bounces once off all that one step hit. It belongs in both `reactors` and `endReactors`.
class BounceReaction : public Stepped<CollisionReaction> {
public:
    static void Describe(Type<BounceReaction>& type);

    void BeginFlight() override;
    void EndHits() override;

private:
    /// What the present step has hit so far.
    struct Contacts {
        int count = 0;
        float bounciness = 0;
        Vec2 normal;
    };

    void OnPhysicsStep(float dt) override { curBounceCooldown -= dt; }
    bool IsValid(const CastHit& hit) override;
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    float bounce = 1;
    /// Time to get clear of the surface.
    float bounceCooldown = 0.05f;
    /// The last of them ends the missile.
    int maxBounces = 3;
    Ref<SpineAnimationState> spineSequenceOnBounce;
    Ref<SpineSequencer> sequencer;
    Ref<Movement> movement;
    Ref<MissileCollision> collision;
    Ref<DestructionHandler> destructionHandler;

    float curBounceCooldown = 0;
    Contacts contacts;
    int currentBounceCount = 0;
};

/// Lets a fan push the missile while it touches the fan's cone.
class WindReaction : public CollisionReaction {
public:
    static void Describe(Type<WindReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Ref<Movement> movement;
};

/// Draws the missile towards the owner of a `PullCollider` that it touches.
class PullColliderReaction : public MissileReaction {
public:
    static void Describe(Type<PullColliderReaction>& type);

private:
    bool IsValid(const CastHit& hit) override;
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    /// Velocity added in each step.
    float pull = 0;
    bool doToFriendlies = false;
    bool doToEnemies = false;
    Ref<Movement> movement;
    Ref<Team> team;
};

/// Moves the missile from a gate to its exit, at the same velocity.
class PortalReaction : public Stepped<CollisionReaction> {
public:
    static void Describe(Type<PortalReaction>& type);

    void BeginFlight() override { curCooldown = -1; }

private:
    void OnPhysicsStep(float dt) override;
    bool IsValid(const CastHit& hit) override;
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Ref<MissileCollision> missile;
    float portalCooldown = 0.25f;
    float curCooldown = 0;
    /// A verdict holds until another object is judged, beyond the cooldown and the flight.
    Ref<Object> lazyGo;
    bool lazyResult = false;
};

}  // namespace tarnex
