/*
 * Pairs a portal tower with the exit that its shot spawns, and shows whether it has one. On the
 * server, the shot leads to the projectile's spawn reaction, and that to Pair, which replaces the
 * former exit. The synced exitPortal carries the result to the clients, where the charge and idle
 * handlers choose animations by it. Two smaller components belong to the exit: one plays its death
 * effect, the other its appearance and team skin.
 */
#include "battle/towers/abilities/portal.h"

#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/entities/visuals/visual.h"
#include "battle/match/app.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/displays/spine_player.h"
#include "battle/towers/missiles/spawn_reactions.h"
#include "engine/net/net_manager.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(Portal);
TARNEX_REGISTER(ExitPortalDeathEffect);
TARNEX_REGISTER(PortalExitSpineSequencer);

void Portal::Describe(Type<Portal>& type) {
    type.Field<&Portal::chargeExitActive>("chargeExitActive")
        .Field<&Portal::chargeExitInactive>("chargeExitInactive")
        .Field<&Portal::transformToEntranceIdle>("transformToEntranceIdle")
        .Field<&Portal::transformToTurretIdle>("transformToTurretIdle")
        .Field<&Portal::entranceIdle>("entranceIdle")
        .Field<&Portal::turretIdle>("turretIdle")
        .ComponentRef<&Portal::spineController>("spineController")
        .ComponentRef<&Portal::sequencer>("sequencer")
        .ComponentRef<&Portal::shoot>("shoot");
    // The server sets the exit in Pair and KillOldExit; the hook takes the new value in on the
    // receiving side.
    Networked(type).Synced<&Portal::exitPortal, &Portal::ExitPortalHook>();
}

void Portal::OnEnable() {
    if (NetServer::Active()) return;
    spineController->CustomChargeHandler = {this, &Portal::ShowCharge};
    spineController->CustomIdleHandler = {this, &Portal::ShowIdle};
}

void Portal::OnStart() {
    if (NetServer::Active()) shoot->OnShoot += {this, &Portal::OnShoot};
}

void Portal::OnDestroy() {
    // While the app closes, the exit is left alone, since other objects may already be gone.
    if (NetServer::Active() && !App::Closing()) KillOldExit();
}

void Portal::OnShoot(Ref<Object> projectile) {
    projectile->GetComponent<SpawnReaction>()->OnSpawn += {this, &Portal::Pair};
}

// The old exit goes first, because its death callback clears exitPortal and would wipe out the new
// pairing if it ran after the assignment.
void Portal::Pair(Ref<Object> exit) {
    KillOldExit();
    exitPortal = exit;
    exit->GetComponent<HealthProxy>()->Origin()->OnDeath.Add(this, [this] { exitPortal = nullptr; });
}

void Portal::KillOldExit() {
    // The field is emptied before the kill, so the death callback finds the pairing already
    // undone. Without an exit nothing happens.
    if (const Ref<Object> old = std::exchange(exitPortal, nullptr)) old->GetComponent<HealthProxy>()->Origin()->Kill();
}

// The value is stored first, since ShowCharge and ShowIdle read it. A loss during a charge doesn't
// cut the charge animation short; ShowIdle deals with it later.
void Portal::ExitPortalHook(const Ref<Object>& newExit) {
    exitPortal = newExit;
    if (!newExit && !IsCharging()) sequencer->SetState(transformToTurretIdle);
}

bool Portal::IsCharging() const {
    return sequencer->CurrentState() == chargeExitActive || sequencer->CurrentState() == chargeExitInactive;
}

void Portal::ShowCharge() { sequencer->SetState(exitPortal ? chargeExitActive : chargeExitInactive); }

// The state being left decides between a transition and a plain idle. With an exit, a charge leads
// to transformToEntranceIdle and any other state to entranceIdle. Without one, a charge leads
// straight to turretIdle.
void Portal::ShowIdle() {
    if (exitPortal) {
        sequencer->SetState(IsCharging() ? transformToEntranceIdle : entranceIdle);
    } else {
        sequencer->SetState(IsCharging() ? turretIdle : transformToTurretIdle);
    }
}

void ExitPortalDeathEffect::Describe(Type<ExitPortalDeathEffect>& type) {
    type.Field<&ExitPortalDeathEffect::portalDeathEffect>("portalDeathEffect")
        .Field<&ExitPortalDeathEffect::audioEventId>("audioEventId")
        .ComponentRef<&ExitPortalDeathEffect::health>("health");
}

void ExitPortalDeathEffect::OnEnable() {
    if (!NetServer::Active()) health->Origin()->OnDeathEvt += {this, &ExitPortalDeathEffect::OnDeath};
}

// Undoes OnEnable, so that enabling again doesn't play the effect twice.
void ExitPortalDeathEffect::OnDisable() { health->Origin()->OnDeathEvt -= {this, &ExitPortalDeathEffect::OnDeath}; }

void ExitPortalDeathEffect::OnDeath() {
    Object& exit = GetObject();
    AudioManager::PostEvent(audioEventId, exit);
    const Vec2 position = exit.Position().XY() + GetComponent<Visual>()->SpawnOffset();
    // Made without a parent, so the effect doesn't depend on the dying exit; it copies the exit's
    // rotation and scale instead.
    Instantiate(portalDeathEffect, position, exit.LocalRotation())->SetLocalScale(exit.LocalScale());
}

void PortalExitSpineSequencer::Describe(Type<PortalExitSpineSequencer>& type) {
    type.Field<&PortalExitSpineSequencer::portalState>("portalState")
        .ComponentRef<&PortalExitSpineSequencer::spinePlayer>("spinePlayer");
}

void PortalExitSpineSequencer::OnCreate() {
    ZBBehaviour::OnCreate();
    spinePlayer->SetAnimation(portalState);
    // The skin has to wait until the owner is known, while the animation can start at once.
    GetComponent<Team>()->OnOwnershipSet.Add(
        this, [this](Ownership owner) { spinePlayer->SetTeamBasedSkin(owner == Ownership::Mine); });
}

}  // namespace tarnex
