/*
 * Holds a tower's direction and power, passes changes from the server to the clients and raises
 * the events that previews and animations follow. Local changes enter through `UpdateAim`, which
 * takes a player's input and maps it to a launch power. Received ones enter through `Adopt`, which
 * takes a finished launch power and works back to the input. Both store direction, power and input
 * together. Full power comes from a stat that may load after the first aim has been received, so
 * `OnVelocityLoaded` either sets the starting aim or completes the received one.
 */
#include "battle/towers/aiming/aimer.h"

#include "battle/entities/child_handles.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/player_spawner.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/world_skeleton.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "foundation/extensions.h"

namespace tarnex {

TARNEX_REGISTER(Aimer);

void Aimer::Describe(Type<Aimer>& type) {
    type.Field<&Aimer::startingAim>("startingAim")
        .Field<&Aimer::minimumPower01>("minimumPower01")
        .Field<&Aimer::alwaysMaxPower>("alwaysMaxPower")
        .Field<&Aimer::unaimable>("unaimable")
        .Field<&Aimer::rotateVisualToAim>("rotateVisualToAim")
        .Field<&Aimer::startOffset>("startOffset")
        .Field<&Aimer::visualId>("visualId")
        .Field<&Aimer::aimerId>("aimerId")
        .Field<&Aimer::aimerPrefab>("aimerPrefab")
        .Field<&Aimer::velocityStat>("velocityStat")
        .ComponentRef<&Aimer::statLoader>("statLoader")
        .ComponentRef<&Aimer::ability>("ability")
        .ComponentRef<&Aimer::health>("health")
        .ComponentRef<&Aimer::buildTimer>("buildTimer")
        .ComponentRef<&Aimer::team>("team")
        .ComponentRef<&Aimer::spineController>("spineController");
    Networked(type)
        .Rpc<&Aimer::RpcUpdateAimReliable>("RpcUpdateAimReliable")
        .Rpc<&Aimer::RpcUpdateAimUnreliable>("RpcUpdateAimUnreliable", Channel::Unreliable)
        .Rpc<&Aimer::RpcSetAimOnReconnect>("RpcSetAimOnReconnect")
        .Synced<&Aimer::locked>();
}

void Aimer::Bootstrap(Bootstrapper& boot) {
    boot.Depend(visualId, {this, [this, &boot](const Ref<Object>& child) {
                               visual = child;
                               skeletonChild = child->GetComponent<SkeletonObject>()->SkeletonChildObject;
                               Assert(skeletonChild, "Skeleton was null");
                               // Registered under `aimerId`, by which `ArcDrawer` waits for the
                               // indicator to switch it on for the owner.
                               if (aimerPrefab) boot.Register(aimerId, Instantiate(aimerPrefab, child));
                           }});
}

void Aimer::OnStart() {
    if (NetServer::Active()) {
        doLerp = true;
        Singletons().Depend<PlayerSpawner>(this, [this](Ref<PlayerSpawner> spawner) {
            spawner->OnPlayerReconnected += {this, &Aimer::OnPlayerReconnected};
        });
    } else {
        // The owner's visual follows its own aim without delay; another player's tower turns
        // smoothly between the updates that arrive.
        team->Origin()->OnOwnershipSet.Add(this, [this](Ownership owner) { doLerp = owner != Ownership::Mine; });
        Singletons().Depend<GameLifeCycle>(this, [this](Ref<GameLifeCycle> match) {
            match->OnMatchEnd.Add(this, [this](TeamID) { OnShowArc.Fire(false); });
        });
        // Death releases the press, which also hides the arc unless `HardShowArc` holds it.
        health->OnDeathEvt += {this, [this] { Press(false); }};
    }
    statLoader->Depend(velocityStat, {this, &Aimer::OnVelocityLoaded});
}

void Aimer::OnVelocityLoaded(const StatValuePtr& value) {
    velocity = value;
    const TeamID side = team->Origin()->TeamIdentifier();
    Assert(side != TeamID::None, "A tower needs its team before its stats.");
    // `Adopt` ran while full power was still 0 and so got an input of 0. The input can be worked
    // out now, and the starting aim must not replace the received one.
    if (aimReceived) {
        // A client that rejoins may hear of the aim before it has the stat.
        inputPower = InputFor(power);
    } else {
        // A start of (1, 1) becomes (-1, 1) for the other side. It is normalized because
        // `UpdateAim` demands unit length.
        const Vec2 start = side == TeamID::TeamOne ? startingAim : startingAim.WithX(-startingAim.x);
        // Forced, so that a lock can't keep the tower from getting its first aim.
        UpdateAim(start.Normalized(), Velocity(), false, false, true, Channel::Reliable);
    }
    if (!NetServer::Active()) Press(false);
}

// Sends the launch power, which the receiver must not constrain again. Unlike the usual update,
// this one is adopted by the owner too, whose client has lost its aim.
void Aimer::OnPlayerReconnected(const Ref<Object>&) { Send<&Aimer::RpcSetAimOnReconnect>(direction, power); }

void Aimer::UpdateAim(Vec2 newDirection, float newPower, bool fireEvent, bool canceling, bool force, Channel channel) {
    Assert(std::abs(newDirection.LengthSquared() - 1) < 0.001f,
           "UpdateAim() direction was not a unit length vector. Vector %, length: %", newDirection,
           newDirection.Length());
    Assert(std::isfinite(newPower), "UpdateAim() power was not a finite number: %", newPower);
    if (locked && !force) return;

    // A client without the stat keeps the raw input, because constraining it against a full power
    // of 0 would turn it into 0.
    const float launchPower = NetServer::Active() || velocity ? ConstrainPower(newPower) : newPower;
    if (NetServer::Active() && channel == Channel::Reliable) {
        Send<&Aimer::RpcUpdateAimReliable>(newDirection, launchPower, fireEvent, canceling);
    } else if (NetServer::Active()) {
        Assert(channel == Channel::Unreliable, "Channel should have been unreliable but it was %",
               static_cast<int>(channel));
        // An update on this channel may get lost, so an aim that has to arrive needs the reliable
        // one.
        Send<&Aimer::RpcUpdateAimUnreliable>(newDirection, launchPower, fireEvent, canceling);
    }
    direction = newDirection;
    power = launchPower;
    // The raw input is kept so that the aim can be repeated unchanged. With full power 20 and a
    // minimum of 0.25, input 10 gives power 12.5; feeding 12.5 back in would give 14.375.
    inputPower = newPower;
    RaiseAimEvents(fireEvent, canceling);
}

void Aimer::Adopt(Vec2 newDirection, float launchPower) {
    direction = newDirection;
    power = launchPower;
    inputPower = InputFor(launchPower);
    // Keeps `OnVelocityLoaded` from overwriting this aim with the starting one.
    aimReceived = true;
}

void Aimer::RaiseAimEvents(bool fireEvent, bool canceling) {
    // Only the animations and `OnCancel` depend on a built tower that isn't cooling down.
    // Canceling wins over charging when both are asked for, and a tower that is already charging
    // doesn't start the animation again.
    if (!ability->IsOnCooldown() && buildTimer->FinishedBuilding()) {
        if (canceling) {
            OnCancel.Fire();
            spineController->SetIdleAnimation();
        } else if (fireEvent && !spineController->IsInChargeState()) {
            spineController->SetChargeAnimation();
        }
    }
    // Outside the check above, so previews follow the aim during building and cooldown as well.
    if (fireEvent) OnUpdateAim.Fire();
}

void Aimer::RpcUpdateAimReliable(Vec2 newDirection, float launchPower, bool fireEvent, bool canceling) {
    // The owner has already applied this change, and the echo may be older than its present aim,
    // which it would pull back.
    if (team->Origin()->Mine()) return;
    Adopt(newDirection, launchPower);
    RaiseAimEvents(fireEvent, canceling);
}

void Aimer::RpcUpdateAimUnreliable(Vec2 newDirection, float launchPower, bool fireEvent, bool canceling) {
    // The channel belongs to the registered RPC, so each channel needs its own method even though
    // the handling is the same.
    RpcUpdateAimReliable(newDirection, launchPower, fireEvent, canceling);
}

// Maps input from 0 to full onto the range from the minimum share to full: with full 20 and a
// minimum of 0.25, input 10 becomes 20 * 0.625 = 12.5. Before the stat has loaded the result is 0.
float Aimer::ConstrainPower(float input) const {
    const float full = Velocity();
    return alwaysMaxPower ? full : full * Lerp(minimumPower01, 1, DivideOrZero(input, full));
}

// Reverses `ConstrainPower`: 12.5 of 20 is 0.625, halfway between 0.25 and 1, which gives 10. With
// `alwaysMaxPower` the original input can't be recovered, and full power stands for it.
float Aimer::InputFor(float launchPower) const {
    const float full = Velocity();
    return alwaysMaxPower ? full : full * InverseLerp(minimumPower01, 1, DivideOrZero(launchPower, full));
}

void Aimer::Press(bool isPressed) {
    pressed = isPressed;
    if (NetServer::Active()) return;
    // Recorded before `OnPressed` fires, so its listeners read the value of this press.
    if (pressed) velocityWhenStartedAiming = Velocity();
    OnPressed.Fire(pressed);
    if (!showingArc) OnShowArc.Fire(pressed);
}

void Aimer::HardShowArc() {
    showingArc = true;
    OnShowArc.Fire(true);
}

void Aimer::HardHideArc() {
    showingArc = false;
    OnShowArc.Fire(false);
}

Vec2 Aimer::GetStartingPosition(Vec2 towards) const { return GetObject().Position().XY() + towards * startOffset; }

bool Aimer::Ready() const { return ability->Ready(); }

Vec2 Aimer::GetOffsetDirection(Vec2 direction, float angleOffset) {
    // The swapped arguments measure the angle clockwise from up. Up, (0, 1), with an offset of 90
    // gives (1, 0). The result has length 1 whatever the length of the input.
    const float angle = std::atan2(direction.x, direction.y) + angleOffset * kDegToRad;
    return {std::sin(angle), std::cos(angle)};
}

void Aimer::OnFrame() {
    if (!rotateVisualToAim || !visual) return;
    // At 60 frames a second the factor is 20 / 60, so the visual covers a third of the remaining
    // way each frame. The blend isn't of unit length, but only its angle and sign are used.
    const Vec2 right = doLerp ? Lerp(visual->Right().XY(), direction, Time::Delta() * kEnemyAimLerpSpeed) : direction;
    visual->SetEulerAngles({0, 0, right.Angle()});
    // Keeps the head's top side up when it points left.
    skeletonChild->flipY = right.x < 0;
}

}  // namespace tarnex
