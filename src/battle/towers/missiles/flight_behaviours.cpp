/*
 * Steers missiles, launches spawned ones and ends or weakens them as time passes, all without
 * needing a collision. Homing and the saw blade hook into `OnMovementStep` while enabled and
 * rewrite `MoveDirection` there, whereas the timed behaviours count in `OnPhysicsStep`.
 * `SetVelocityOnSpawn` waits for another reaction's spawn signal and works on the server. Endings
 * go through `DestructionHandler::MissileDestroy`, and `DamageDecay` acts only by adding factors
 * to the `DamageReaction` beside it. Several classes restart their clocks in `BeginFlight`, so new
 * state that belongs to one flight must be reset there as well.
 */
#include "battle/towers/missiles/flight_behaviours.h"

#include "battle/entities/movement.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/entities/visuals/visual_spine.h"
#include "battle/match/app.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/missiles/damage_reactions.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/missiles/spawn_reactions.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/debug_draw.h"
#include "engine/net/net_manager.h"
#include "services/animation/spine_animation_state.h"
#include "utilities/activator.h"

namespace tarnex {

namespace {

/// A saw blade is home within the root of this.
constexpr float kSawCatchDistanceSquared = 0.5f;

}  // namespace

TARNEX_REGISTER(HomingMissile);
TARNEX_REGISTER(SawBladeBehaviour);
TARNEX_REGISTER(SetVelocityOnSpawn);
TARNEX_REGISTER(DestroyOverTime);
TARNEX_REGISTER(DestroyOnYVelocityLess);
TARNEX_REGISTER(MinimumSpeed);
TARNEX_REGISTER(CallReactionsAfterTime);
TARNEX_REGISTER(DamageDecay);

void HomingMissile::Describe(Type<HomingMissile>& type) {
    type.Field<&HomingMissile::homingRadiusStat>("homingRadiusStat")
        .Field<&HomingMissile::homingStrengthStat>("homingStrengthStat")
        .ComponentRef<&HomingMissile::stats>("stats")
        .ComponentRef<&HomingMissile::movement>("movement");
    // The target is synced because `Steer` computes the velocity on each peer and needs the same
    // target there.
    Networked(type).Synced<&HomingMissile::Target>();
}

void HomingMissile::OnStart() {
    stats->MultiDepend({this, [this] { homingStrength = stats->Get(homingStrengthStat); }},
                       {homingRadiusStat, homingStrengthStat});
}

void HomingMissile::OnEnable() { movement->OnMovementStep += {this, &HomingMissile::Steer}; }

void HomingMissile::OnDisable() { movement->OnMovementStep -= {this, &HomingMissile::Steer}; }

void HomingMissile::Steer() {
    // Until the strength has loaded, or once the target is gone or inactive, the missile keeps its
    // last velocity.
    if (!homingStrength || !Target || !Target->ActiveSelf()) return;
    // Replaces the whole velocity, so the turn is immediate and the stat is the speed. Strength 8
    // and a target at an offset of (3, 4) give (4.8, 6.4).
    movement->MoveDirection = (Target->Position() - GetObject().Position()).XY().Normalized() * homingStrength->Value();
}

void SawBladeBehaviour::Describe(Type<SawBladeBehaviour>& type) {
    type.Field<&SawBladeBehaviour::timeToGoStraight>("timeToGoStraight")
        .Field<&SawBladeBehaviour::strengthOfPull>("strengthOfPull")
        .Field<&SawBladeBehaviour::lerpTSpeed>("lerpTSpeed")
        .Field<&SawBladeBehaviour::maxSpeed>("maxSpeed")
        .Field<&SawBladeBehaviour::cooledDownLoopMagnetSequence>("cooledDownLoopMagnetSequence")
        .Field<&SawBladeBehaviour::sawReturnedSequence>("sawReturnedSequence")
        .ComponentRef<&SawBladeBehaviour::movement>("movement")
        .ComponentRef<&SawBladeBehaviour::spine>("spine")
        .ComponentRef<&SawBladeBehaviour::collision>("collision")
        .ComponentRef<&SawBladeBehaviour::destructionHandler>("destructionHandler");
}

void SawBladeBehaviour::BeginFlight() {
    // The place to return to, so the missile must already stand at its launch point when the
    // flight begins.
    origin = Position();
    curTime = 0;
    lerpT = 0;
    didSavePosition = false;
}

void SawBladeBehaviour::OnEnable() { movement->OnMovementStep += {this, &SawBladeBehaviour::Steer}; }

void SawBladeBehaviour::OnDisable() { movement->OnMovementStep -= {this, &SawBladeBehaviour::Steer}; }

void SawBladeBehaviour::Steer(float dt) {
    DebugDraw::Line(Position(), origin);
    curTime += dt;
    // Also guards the catch test below: the blade starts at `origin` and would otherwise be caught
    // in its first steps.
    if (curTime <= timeToGoStraight) return;
    if (!didSavePosition) TurnBack();

    if ((Position() - origin).LengthSquared() <= kSawCatchDistanceSquared) {
        // The tower is animated before the blade is destroyed, since it is reached through the
        // blade's own `collision`.
        AnimateTower(sawReturnedSequence);
        destructionHandler->MissileDestroy(HitAt(GetObject()), true);
        return;
    }
    lerpT = std::min(1.0f, lerpT + lerpTSpeed * dt);
    // The pull point slides from below or above the turning point, at the height of `origin`, back
    // to `origin` itself. With `origin` (0, 0) and a turn at (6, 2) it starts at (6, 0) and is at
    // (3, 0) when `lerpT` is 0.5. A `lerpTSpeed` of 0.5 brings it home in two seconds.
    const Vec2 pullPoint = origin + savedCardinalPosition * (1 - lerpT);
    const Vec2 pull = (pullPoint - Position()).Normalized() * strengthOfPull * dt;
    // The pull is an acceleration added to the present velocity, so the blade curves round instead
    // of snapping back. The clamp keeps the added pulls from exceeding `maxSpeed`.
    movement->MoveDirection = ClampLength(movement->MoveDirection + pull, maxSpeed);
}

// Runs once in a flight, in the first step after `timeToGoStraight`. `didSavePosition` keeps later
// steps from moving the saved point.
void SawBladeBehaviour::TurnBack() {
    didSavePosition = true;
    savedCardinalPosition = (Position() - origin).WithY(0);
    if (IsShown() && spine->SkelAnimation()) spine->SkelAnimation()->SetAnimation("IdleLoopMagnet", true);
    AnimateTower(cooledDownLoopMagnetSequence);
}

// Animations play only on a client and not for the previewed blade, though the steering runs for
// both.
bool SawBladeBehaviour::IsShown() const { return NetClient::Active() && !IsSimulating(); }

void SawBladeBehaviour::AnimateTower(const Ref<SpineAnimationState>& state) const {
    const Ref<Object>& tower = collision->ParentTower();
    // The tower may be gone before its blade returns.
    if (IsShown() && tower) tower->GetComponent<SpineSequencer>()->SetState(state);
}

void SetVelocityOnSpawn::Describe(Type<SetVelocityOnSpawn>& type) {
    type.Field<&SetVelocityOnSpawn::reaction>("reaction")
        .Field<&SetVelocityOnSpawn::velocityType>("velocityType")
        .Field<&SetVelocityOnSpawn::defaultDirection>("defaultDirection")
        .Field<&SetVelocityOnSpawn::velocityOffset>("velocityOffset")
        .Field<&SetVelocityOnSpawn::velocityStat>("velocityStat")
        .ComponentRef<&SetVelocityOnSpawn::stats>("stats")
        .ComponentRef<&SetVelocityOnSpawn::movement>("movement");
}

void SetVelocityOnSpawn::OnEnable() {
    // Only the server picks the velocity. Clients receive it through the RPC in `OnSpawn`.
    if (NetServer::Active()) reaction->OnSpawn += {this, &SetVelocityOnSpawn::OnSpawn};
}

void SetVelocityOnSpawn::OnDisable() { reaction->OnSpawn -= {this, &SetVelocityOnSpawn::OnSpawn}; }

void SetVelocityOnSpawn::OnSpawn(Ref<Object> instance) {
    const Vec2 direction =
        velocityType == VelocityType::CopyParent ? movement->MoveDirection.Normalized() : defaultDirection;
    const Ref<Movement> launched = instance->GetComponent<Movement>();
    launched->MoveDirection = Aimer::GetOffsetDirection(direction, velocityOffset) * stats->GetValue(velocityStat);
    // Sends the finished velocity, so clients don't have to work out the offset or the stat
    // themselves.
    launched->Send<&Movement::RpcSetMoveDirection>(launched->MoveDirection);
}

void DestroyOverTime::Describe(Type<DestroyOverTime>& type) {
    type.Field<&DestroyOverTime::timeBeforeDestruction>("timeBeforeDestruction")
        .ComponentRef<&DestroyOverTime::destructionHandler>("destructionHandler");
}

void DestroyOverTime::BeginFlight() {
    done = false;
    currentTime = 0;
}

void DestroyOverTime::OnPhysicsStep(float dt) {
    if (done) return;
    currentTime += dt;
    // Set before the call and tested at the top, so the missile is destroyed once in a flight.
    // `BeginFlight` has to clear it, or a second flight would have no time limit.
    done = currentTime >= timeBeforeDestruction;
    if (done) destructionHandler->MissileDestroy(HitAt(GetObject()), true);
}

void DestroyOnYVelocityLess::Describe(Type<DestroyOnYVelocityLess>& type) {
    type.Field<&DestroyOnYVelocityLess::normalizedYVelocity>("normalizedYVelocity")
        .Field<&DestroyOnYVelocityLess::minimumTime>("minimumTime")
        .ComponentRef<&DestroyOnYVelocityLess::destructionHandler>("destructionHandler")
        .ComponentRef<&DestroyOnYVelocityLess::movement>("movement");
}

void DestroyOnYVelocityLess::OnPhysicsStep(float dt) {
    curTime += dt;
    // Compares the heading, not the speed: the normalized y runs from -1, straight down, to 1,
    // straight up. A limit of -0.5 is passed once the missile dives more than 30 degrees below
    // level.
    if (curTime > minimumTime && movement->MoveDirection.Normalized().y < normalizedYVelocity) {
        destructionHandler->MissileDestroy(HitAt(GetObject()), true);
    }
}

void MinimumSpeed::Describe(Type<MinimumSpeed>& type) {
    type.Field<&MinimumSpeed::minimumSpeed>("minimumSpeed")
        .Field<&MinimumSpeed::minimumSpeedTime>("minimumSpeedTime")
        .Field<&MinimumSpeed::disableOnSleep>("disableOnSleep")
        .ComponentRef<&MinimumSpeed::movement>("movement");
}

void MinimumSpeed::OnPhysicsStep(float dt) {
    // A single step at or above the minimum starts the count again, so only an unbroken slow spell
    // longer than `minimumSpeedTime` gets past the next line.
    currentTimer = movement->MoveDirection.Length() < minimumSpeed ? currentTimer + dt : 0;
    if (currentTimer <= minimumSpeedTime) return;
    // Turned off first, so that no further step repeats the request.
    SetEnabled(false);
    Activator::Request(this, disableOnSleep, false);
}

void CallReactionsAfterTime::Describe(Type<CallReactionsAfterTime>& type) {
    type.Field<&CallReactionsAfterTime::time>("time").Field<&CallReactionsAfterTime::reactions>("reactions");
}

void CallReactionsAfterTime::OnPhysicsStep(float dt) {
    currentTime += dt;
    if (currentTime < time) return;
    // Nothing was struck, so the hit is made from the missile's own object. `false` marks it as no
    // area hit.
    const CastHit hit = HitAt(GetObject());
    for (const Ref<MissileReaction>& reaction : reactions) {
        if (reaction) reaction->TryReact(hit, false);
    }
}

void TimedModifier::Describe(Type<TimedModifier>& type) {
    type.Field<&TimedModifier::delay>("delay").Field<&TimedModifier::modifierValue>("modifierValue");
}

void DamageDecay::Describe(Type<DamageDecay>& type) {
    type.Field<&DamageDecay::decay>("decay")
        .ComponentRef<&DamageDecay::stats>("stats")
        .ComponentRef<&DamageDecay::damageReaction>("damageReaction");
}

void DamageDecay::BeginFlight() {
    totalTime = 0;
    currentModifier = 0;
    // Only reserves room. `DamageReaction::BeginFlight` empties the same vector, and as `clear`
    // keeps the capacity, the two may run in either order.
    damageReaction->DamageModifiers.reserve(decay.size());
}

void DamageDecay::OnPhysicsStep(float dt) {
    // Damage is dealt on the server alone, so clients need no factors.
    if (!App::IsServer() || currentModifier >= decay.size()) return;
    totalTime += dt;
    // Delays count from the start of the flight, not from the entry before, so `decay` should be
    // sorted by delay: an early entry behind a late one waits for it.
    if (totalTime < decay[currentModifier].delay) return;
    // Factors multiply with the earlier ones. With 0.8 after 1 second and 0.5 after 2.5, a damage
    // of 100 falls to 80 and then to 40. One entry at most is added in a step.
    damageReaction->DamageModifiers.push_back(stats->GetValue(decay[currentModifier].modifierValue));
    ++currentModifier;
}

}  // namespace tarnex
