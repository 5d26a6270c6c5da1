/*
 * Handles how a missile looks in flight: it turns or mirrors the picture along the movement, spins
 * the object, attaches a tinted trail and starts the Spine animation. Visuals that are created
 * separately arrive through bootstrapper callbacks, so the code that uses them waits until they
 * exist.
 */
#include "battle/towers/missiles/missile_visuals.h"

#include "battle/entities/movement.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/entities/visuals/visual.h"
#include "battle/presentation/camera_flip.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_manager.h"
#include "services/animation/spine_animation_state.h"

namespace tarnex {

TARNEX_REGISTER(ProjectileRotation);
TARNEX_REGISTER(RotateVisualInCircle);
TARNEX_REGISTER(MissileTrail);
TARNEX_REGISTER(MissileSpineSequencer);

void ProjectileRotation::Describe(Type<ProjectileRotation>& type) {
    type.Field<&ProjectileRotation::rotateSpine>("rotateSpine")
        .Field<&ProjectileRotation::behaviour>("behaviour")
        .ComponentRef<&ProjectileRotation::sprite>("sprite")
        .ComponentRef<&ProjectileRotation::movement>("movement");
}

// Runs only where a client is active, and reads the direction after the frame's regular updates.
void ProjectileRotation::OnLateFrame() {
    if (!NetClient::Active()) return;
    Ref<Object> turned = sprite->Spine;
    if (!rotateSpine) turned = sprite->Sprite ? &sprite->Sprite->GetObject() : nullptr;
    if (!turned) return;

    const Vec2 velocity = movement->MoveDirection;
    if (behaviour == ProjectileRotationBehaviour::RotateTowardsMoveDirection) {
        turned->SetEulerAngles({0, 0, velocity.Angle()});
    } else {
        // Only the sign of x matters, and y and z keep their scale. Flying left without a camera
        // flip gives -1 * -1 = 1; with the flip it gives -1.
        turned->SetLocalScale(turned->LocalScale().WithX(Sign(velocity.x) * (CameraFlipSetting::Flip ? 1.0f : -1.0f)));
    }
}

void RotateVisualInCircle::Describe(Type<RotateVisualInCircle>& type) {
    type.Field<&RotateVisualInCircle::rotationSpeed>("rotationSpeed")
        .Field<&RotateVisualInCircle::visualId>("visualId")
        .ComponentRef<&RotateVisualInCircle::boot>("boot");
}

void RotateVisualInCircle::OnCreate() {
    ZBBehaviour::OnCreate();
    boot->Depend(visualId, {this, [this](Ref<Object> child) { visual = child; }});
}

void RotateVisualInCircle::OnFrame() {
    // The angle comes from the clock instead of being added up, so frame rate doesn't affect it:
    // at speed 1 it is about -115 degrees after 2 seconds. Until the visual has arrived, nothing
    // turns.
    if (visual) GetObject().SetEulerAngles({0, 0, -Time::Now() * rotationSpeed * kRadToDeg});
}

void MissileTrail::Describe(Type<MissileTrail>& type) {
    type.Field<&MissileTrail::visualId>("visualId")
        .Field<&MissileTrail::trailId>("trailId")
        .Field<&MissileTrail::trailPrefab>("trailPrefab")
        .Field<&MissileTrail::trailColor>("trailColor");
}

void MissileTrail::Bootstrap(Bootstrapper& boot) {
    if (!trailId->IsValidPlatform()) return;
    const auto attach = [this, registry = Ref<Bootstrapper>(boot)](Ref<Object> visual) {
        const Ref<Object> trail = Instantiate(trailPrefab, visual);
        Gradient& gradient = trail->GetComponent<TrailRenderer>()->colorOverLength;
        std::vector<Gradient::Key> keys = gradient.Keys();
        // Each key takes the new colour but its own old alpha, so a fade along the trail survives
        // the tinting.
        for (Gradient::Key& key : keys) key.color = trailColor.WithAlpha(key.color.a);
        gradient = Gradient(std::move(keys));
        // Registering the trail under its id lets others that depend on that id receive it, as
        // MissileCollision does with its own trailId.
        registry->Register(trailId, trail);
    };
    boot.Depend(visualId, {this, attach});
}

void MissileSpineSequencer::Describe(Type<MissileSpineSequencer>& type) {
    type.Field<&MissileSpineSequencer::startingSequence>("startingSequence")
        .ComponentRef<&MissileSpineSequencer::sequencer>("sequencer");
}

void MissileSpineSequencer::BeginFlight() {
    // A preview calls this before each run, and the check keeps those runs from restarting the
    // animation.
    if (!IsSimulating()) sequencer->SetState(startingSequence);
}

}  // namespace tarnex
