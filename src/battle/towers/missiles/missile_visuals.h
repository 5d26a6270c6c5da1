#pragma once

#include "battle/entities/bootstrapper.h"
#include "battle/towers/missiles/missile_reaction.h"

namespace tarnex {

class Movement;
class SpineAnimationState;
class SpineSequencer;
class SpriteWrapper;

enum class ProjectileRotationBehaviour { RotateTowardsMoveDirection = 0, FaceMoveDirectionX = 1 };
TARNEX_ENUM(ProjectileRotationBehaviour, RotateTowardsMoveDirection, FaceMoveDirectionX);

/// Turns a missile's picture the way it flies.
class ProjectileRotation : public ZBBehaviour {
public:
    static void Describe(Type<ProjectileRotation>& type);

private:
    void OnLateFrame() override;

    bool rotateSpine = false;
    ProjectileRotationBehaviour behaviour = ProjectileRotationBehaviour::RotateTowardsMoveDirection;
    Ref<SpriteWrapper> sprite;
    Ref<Movement> movement;
};

/// Spins the whole missile, clockwise.
class RotateVisualInCircle : public ZBBehaviour {
public:
    static void Describe(Type<RotateVisualInCircle>& type);

private:
    void OnCreate() override;
    void OnFrame() override;

    /// Radians a second.
    float rotationSpeed = 1;
    Ref<BootstrapId> visualId;
    Ref<Bootstrapper> boot;
    Ref<Object> visual;
};

/// Hangs a trail of one colour on the missile's visual.
class MissileTrail : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<MissileTrail>& type);

    void Bootstrap(Bootstrapper& boot) override;

private:
    Ref<BootstrapId> visualId;
    Ref<BootstrapId> trailId;
    Ref<Object> trailPrefab;
    /// The trail keeps its own alpha.
    Color trailColor = Color::White();
};

/// Starts a live missile's animation.
class MissileSpineSequencer : public MissileComponent {
public:
    static void Describe(Type<MissileSpineSequencer>& type);

    void BeginFlight() override;

private:
    Ref<SpineAnimationState> startingSequence;
    Ref<SpineSequencer> sequencer;
};

}  // namespace tarnex
