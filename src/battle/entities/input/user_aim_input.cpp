/*
 * Turns a drag on a tower into aim, and letting go into a shot or a cancel. The tower input's
 * press starts the hold, each frame then follows the pointer, and the release settles it in
 * StopAiming, which fires or puts the first aim back. Each aim goes to the local aimer at once
 * and, less often, to the server by a command, where CommandedPart looks up the named tower before
 * it is touched. Both classes share one UserInputState: CanActivate reads the CurrentAimer that
 * UserAimInput sets, so it has to be asked before that is cleared.
 */
#include "battle/entities/input/user_aim_input.h"

#include "battle/entities/health.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/match/app.h"
#include "battle/match/battle_watchers.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/camera_manager.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/net/net_manager.h"
#include "engine/net/networked.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

using Mode = UserInputState::Mode;

TARNEX_REGISTER(UserAbilityInput);

void UserAbilityInput::Describe(Type<UserAbilityInput>& type) {
    type.Field<&UserAbilityInput::edgeSlideDetectDistance>("edgeSlideDetectDistance")
        .Field<&UserAbilityInput::edgeSlideDetectSpeed>("edgeSlideDetectSpeed")
        .ComponentRef<&UserAbilityInput::state>("state")
        .ComponentRef<&UserAbilityInput::towerInfo>("towerInfo")
        .ComponentRef<&UserAbilityInput::apmTracker>("apmTracker");
    Networked(type)
        .Command<&UserAbilityInput::CmdActivate>("CmdActivate")
        .Rpc<&UserAbilityInput::RpcUnqueue>("RpcUnqueue");
}

// A pull in the world isn't enough by itself, as a camera that zooms moves the world under a
// resting pointer. Either the pointer has crossed the screen as well, or AllowedToCancel holds.
bool UserAbilityInput::CanActivate() const {
    return state->CurrentAimer && towerInfo->WorldSpaceMoved() &&
           (towerInfo->ScreenSpaceMoved() || towerInfo->AllowedToCancel()) && !IsSlidingOffEdge();
}

bool UserAbilityInput::IsSlidingOffEdge() const {
    if (!Engine::Flags().phone) return false;
    // A negative amount shrinks the rectangle. The width measures the margin on both axes: with
    // 1000 pixels and a fraction of 0.05 it is 50 pixels, at the top and bottom too.
    const Rect inner = Rect({}, Screen::Size()).Expanded(-Screen::Size().x * edgeSlideDetectDistance);
    return !inner.Contains(Input::PointerPosition()) && towerInfo->CursorVelocity.Length() > edgeSlideDetectSpeed;
}

void UserAbilityInput::Activate(const Ref<Object>& go) {
    const auto ability = go->GetComponent<AbilityManager>();
    const auto queueing = go->GetComponent<ShotQueueing>();
    // Shown before the server has answered; when its TryActivate fails, RpcUnqueue takes the mark
    // back. A tower without either component gets no mark, but its command still goes out.
    if (ability && queueing && ability->IsOnCooldown()) queueing->IsQueued = true;
    Send<&UserAbilityInput::CmdActivate>(go);
}

void UserAbilityInput::CmdActivate(const Ref<Object>& tower) {
    const auto ability = CommandedPart<AbilityManager>(GetObject(), tower);
    if (!ability) return;
    if (ability->TryActivate()) return apmTracker->Action("ActivateUnit");
    Send<&UserAbilityInput::RpcUnqueue>(tower);
    apmTracker->Action("FailedActivateUnit");
}

void UserAbilityInput::RpcUnqueue(const Ref<Object>& go) {
    // The object may be null by the time the call arrives, and then nothing happens.
    if (const auto queueing = go ? go->GetComponent<ShotQueueing>() : nullptr) queueing->IsQueued = false;
}

TARNEX_REGISTER(UserAimInput);

void UserAimInput::Describe(Type<UserAimInput>& type) {
    type.Field<&UserAimInput::maxPowerDistance>("maxPowerDistance")
        .Field<&UserAimInput::cancelIndicator>("cancelIndicator")
        .ComponentRef<&UserAimInput::state>("state")
        .ComponentRef<&UserAimInput::towerInput>("towerInput")
        .ComponentRef<&UserAimInput::towerInfo>("towerInfo")
        .ComponentRef<&UserAimInput::abilityInput>("abilityInput");
    // CmdUpdateAimReliable and CmdPress take the default channel, as UserAbilityInput's
    // CmdActivate does. StopAiming counts on this to get the final aim to the server ahead of the
    // shot.
    Networked(type)
        .Command<&UserAimInput::CmdUpdateAimUnreliable>("CmdUpdateAimUnreliable", Channel::Unreliable)
        .Command<&UserAimInput::CmdUpdateAimReliable>("CmdUpdateAimReliable")
        .Command<&UserAimInput::CmdPress>("CmdPress");
}

void UserAimInput::OnStart() {
    // Returns before anything is subscribed, so on the server no gesture reaches this component;
    // its part there is in the Cmd methods.
    if (App::IsServer()) return SetEnabled(false);
    // Until the camera manager exists cameraZoom is null, which is why its uses test it first.
    Singletons().Depend<CameraManager>(this, [this](const Ref<CameraManager>& rig) { cameraZoom = rig->CameraZoom; });
    Singletons().Depend<GameLifeCycle>(
        this, [this](const Ref<GameLifeCycle>& match) { match->OnMatchEnd += {this, &UserAimInput::OnMatchEnd}; });
    towerInput->OnTowerPressed += {this, &UserAimInput::TowerPressed};
    towerInput->OnTowerReleased.Add(this, [this](const Ref<Object>&) { LetGo(); });
    towerInput->OnOtherReleased += {this, &UserAimInput::LetGo};
}

bool UserAimInput::IsHolding() const { return state->State() == Mode::Aiming || state->State() == Mode::Canceling; }

void UserAimInput::TowerPressed(const Ref<Object>& tower) {
    if (state->State() != Mode::Idle || state->PressingUI) return;
    const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
    // Cleared before the checks below, so a press on a tower that can't be aimed leaves no earlier
    // aimer behind.
    state->CurrentAimer = nullptr;
    if (!aimer || aimer->Unaimable() || aimer->Locked()) return;

    // Read before the first UpdateAim, since a cancel restores exactly these two values.
    originalDirection = aimer->Direction();
    originalPower = aimer->InputPower();
    // The press position, not the current one: when press and release share a frame at different
    // places, LetGo sees the difference and follows the pull first.
    followedAt = Input::PressPosition();
    Press(*aimer, true);
    RepeatAim(*aimer);
    state->CurrentAimer = aimer;
    // A hold begins as a cancel and turns into Aiming once it is pulled far enough, so a plain tap
    // doesn't fire.
    state->SetState(Mode::Canceling);
    tower->GetComponent<Health>()->OnDeathEvt += {this, &UserAimInput::OnTowerDeath};
}

void UserAimInput::OnFrame() {
    if (IsHolding()) FollowHold();
}

void UserAimInput::FollowHold() {
    followedAt = Input::PointerPosition();
    // A failed check has already set the state to Idle and cleared CurrentAimer, so StopAiming
    // would return early; the indicator and the camera are put right here instead.
    if (!state->AimerIsValid()) {
        cancelIndicator->SetActive(false);
        return UnlockCamera();
    }

    Aimer& aimer = *state->CurrentAimer;
    // Pulled back into the tower: the aim from before the press returns, on both sides, and
    // letting go now cancels.
    if (state->State() == Mode::Aiming && towerInfo->AllowedToCancel() && !towerInfo->WorldSpaceMoved()) {
        UpdateAim(aimer, originalDirection, originalPower, true, true, Channel::Reliable);
        state->SetState(Mode::Canceling);
        cancelIndicator->SetPosition(aimer.GetObject().Position());
        cancelIndicator->SetActive(true);
    } else if (state->State() == Mode::Canceling && towerInfo->WorldSpaceMoved()) {
        RepeatAim(aimer);
        state->SetState(Mode::Aiming);
        cancelIndicator->SetActive(false);
    } else if (state->State() == Mode::Canceling && towerInfo->AllowedToCancel() && !cancelIndicator->ActiveSelf()) {
        // A press held on the tower, too long for a tap and not yet pulled out of it, changes nothing when let go: the
        // mark says so before the first pull, while the preview still shows the aim from before.
        cancelIndicator->SetPosition(aimer.GetObject().Position());
        cancelIndicator->SetActive(true);
    }
    // Tested again after the changes above. A hold that has just become Aiming follows the pointer
    // in the same frame, and one that has just become Canceling keeps its restored aim.
    if (state->State() == Mode::Aiming) FollowPointer(aimer);
}

// Told by the tower input, after the press of the same frame: a tap whose both edges come in one frame lets go too.
// Where the pointer rests, the aim stays the one shown, though the camera's zoom moves the world under it.
void UserAimInput::LetGo() {
    if (IsHolding() && Input::PointerPosition() != followedAt) FollowHold();
    // FollowHold may have found the tower dead and cleared the aimer, so this is tested after it.
    if (state->CurrentAimer) StopAiming(true);
    if (std::exchange(unlockCameraOnLetGo, false)) UnlockCamera();
}

void UserAimInput::FollowPointer(Aimer& aimer) {
    // The shot goes opposite to the pull: with the grip at (0, 0) and the pointer at (3, 4), the
    // direction is (-0.6, -0.8).
    const Vec2 direction = (towerInfo->Grip() - PlayerInput::MousePosition()).Normalized();
    // A pointer exactly on the grip names no direction, so the last aim stands.
    if (direction == Vec2{}) return;
    // The direction is negated because FullPowerPull wants the side the pointer is on. A pull of
    // 1.5 where 2 is full gives 0.75; beyond 2 it stays at 1.
    const float fraction = Clamp01(towerInfo->WorldDistance() / FullPowerPull(towerInfo->Grip(), -direction));
    // Counts down while a pull is being followed: at 0.02 seconds a frame, the 0.2 of SyncCooldown
    // lets about every tenth aim out to the server.
    curSyncCooldown -= Time::Delta();
    UpdateAim(aimer, direction, fraction * aimer.VelocityWhenStartedAiming(), false, false, Channel::Unreliable);
    if (cameraZoom) cameraZoom->SetZoomAroundTransform(fraction, aimer.GetObject());
}

Vec2 UserAimInput::Grip() const { return towerInfo->Grip(); }

float UserAimInput::FullPowerPull(Vec2 grip, Vec2 direction) const {
    const Ref<CameraManager> rig = Singletons::MainInstance().TryGet<CameraManager>();
    direction = direction.Normalized();
    if (!rig || direction == Vec2{}) return maxPowerDistance;
    // The pointer stops within half a pixel of the window's edge.
    const Ref<Camera> camera = rig->Camera();
    const Rect reach = camera->VisibleRect().Expanded(-camera->size / Screen::Size().y);
    float room = maxPowerDistance;
    for (const int axis : {0, 1}) {
        // An axis the pull hardly moves along never meets its edge, and dividing by it would blow
        // up.
        if (std::abs(direction[axis]) < 1e-6f) continue;
        const float edge = direction[axis] > 0 ? reach.Max()[axis] : reach.Min()[axis];
        // The length of pull that reaches this edge, the shortest one winning. With the grip at x
        // = 8, an edge at x = 10 and a direction of (0.8, 0.6), it is 2 / 0.8 = 2.5, which
        // replaces a maxPowerDistance of 3.
        room = std::min(room, (edge - grip[axis]) / direction[axis]);
    }
    // Nearer the edge than a pull that aims, the pointer can't aim that way at all.
    return std::max(room, towerInfo->WorldCancelRadius());
}

// Sends the aimer's present aim again unchanged, but reliably: the cooldown may have held back the
// latest one, and an unreliable one may be lost.
void UserAimInput::RepeatAim(Aimer& aimer) {
    UpdateAim(aimer, aimer.Direction(), aimer.InputPower(), true, false, Channel::Reliable);
}

void UserAimInput::UpdateAim(Aimer& aimer, Vec2 newDirection, float newPower, bool resetSyncCooldown, bool canceling,
                             Channel channel) {
    Assert(NetClient::Active(), "UserAimInput.UpdateAim() is a client only procedure.");
    // The release sends its aim reliably, ahead of the activation. An unreliable aim of the same frame would leave
    // after both, as a frame's reliable packet leaves first, and the server would take it for a new aim, which drops
    // the shot that a reloading tower has just queued.
    const bool releasing = channel == Channel::Unreliable && Input::PointerUp();
    if (!releasing && (resetSyncCooldown || curSyncCooldown <= 0)) {
        // A reliable aim restarts the interval too, so no throttled one follows right behind it.
        curSyncCooldown = SyncCooldown;
        const Ref<Object> tower = aimer.GetObject();
        if (channel == Channel::Reliable) {
            Send<&UserAimInput::CmdUpdateAimReliable>(tower, newDirection, newPower, canceling, channel);
        } else {
            Assert(channel == Channel::Unreliable, "Channel was not Unreliable.");
            Send<&UserAimInput::CmdUpdateAimUnreliable>(tower, newDirection, newPower, canceling, channel);
        }
    }
    // Outside the throttle, so the local tower turns smoothly even in frames that send nothing.
    aimer.UpdateAim(newDirection, newPower, true, canceling, false, channel);
}

void UserAimInput::Press(Aimer& aimer, bool press) {
    Send<&UserAimInput::CmdPress>(Ref<Object>(aimer.GetObject()), press);
    aimer.Press(press);
}

// Needs a CurrentAimer; StopAiming calls it after testing for one.
void UserAimInput::CancelAim() {
    state->CurrentAimer->DoCancel();
    UpdateAim(*state->CurrentAimer, originalDirection, originalPower, true, true, Channel::Reliable);
}

void UserAimInput::StopAiming(bool unlockCamera) {
    // Ahead of the test for a hold, so the mark goes even when the state is already Idle.
    cancelIndicator->SetActive(false);
    if (!IsHolding()) return;
    if (unlockCamera) UnlockCamera();
    if (const Ref<Aimer> aimer = state->CurrentAimer) {
        // Undoes the subscription made by TowerPressed; left in place, the tower's death would
        // still end a later hold on another tower.
        aimer->GetComponent<Health>()->OnDeathEvt -= {this, &UserAimInput::OnTowerDeath};
        if (state->State() == Mode::Aiming && abilityInput->CanActivate()) {
            // On the same channel, so the server has the final aim before it fires.
            RepeatAim(*aimer);
            abilityInput->Activate(aimer->GetObject());
        } else {
            CancelAim();
        }
        Press(*aimer, false);
    }
    // Cleared last, as CanActivate and CancelAim above read it.
    state->CurrentAimer = nullptr;
    state->SetState(Mode::Idle);
}

void UserAimInput::UnlockCamera() {
    if (cameraZoom) cameraZoom->EndZooming();
}

void UserAimInput::OnTowerDeath() {
    // The pointer is still down, so the camera stays zoomed until LetGo finds this flag.
    unlockCameraOnLetGo = true;
    StopAiming(false);
}

void UserAimInput::OnMatchEnd() {
    // Canceling rules out a shot in StopAiming, and passes its test for a hold even from Idle, so
    // the camera is unlocked either way.
    state->SetState(Mode::Canceling);
    unlockCameraOnLetGo = false;
    StopAiming(true);
}

// Null both when CommandedPart yields no aimer and when the aimer is Unaimable; the commands then
// do nothing.
Ref<Aimer> UserAimInput::CommandedAimer(const Ref<Object>& tower) const {
    const auto aimer = CommandedPart<Aimer>(GetObject(), tower);
    return aimer && !aimer->Unaimable() ? aimer : nullptr;
}

void UserAimInput::ServeAim(const Ref<Object>& tower, Vec2 direction, float power, bool canceling, Channel channel) {
    // The aimer refuses, with an error, a direction that is not of unit length and a power that is not a number.
    if (const Ref<Aimer> aimer = CommandedAimer(tower))
        aimer->UpdateAim(direction, power, true, canceling, false, channel);
}

// Each command is echoed on its own channel, whichever one it names.
void UserAimInput::CmdUpdateAimUnreliable(const Ref<Object>& tower, Vec2 newDirection, float newPower, bool canceling,
                                          Channel) {
    ServeAim(tower, newDirection, newPower, canceling, Channel::Unreliable);
}

void UserAimInput::CmdUpdateAimReliable(const Ref<Object>& tower, Vec2 newDirection, float newPower, bool canceling,
                                        Channel) {
    ServeAim(tower, newDirection, newPower, canceling, Channel::Reliable);
}

void UserAimInput::CmdPress(const Ref<Object>& turret, bool press) {
    if (const Ref<Aimer> aimer = CommandedAimer(turret)) aimer->Press(press);
}

}  // namespace tarnex
