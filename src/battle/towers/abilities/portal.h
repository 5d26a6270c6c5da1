/*
 * Declares the portal tower and the two components that its exit carries. The tower's link to its
 * exit is the shared state: the server changes it, and clients pick their animations from it. The
 * exit's components don't know the tower and react only to the exit's own health and team.
 */
#pragma once

#include <string>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class HealthProxy;
class ShootAbility;
class SpineAnimationState;
class SpinePlayer;
class SpineSequencer;
class TowerSpineController;

/// A gate's entrance. What its shot spawns becomes its exit, in place of the one before.
class Portal : public ZBNetworkBehaviour {
public:
    static void Describe(Type<Portal>& type);

    /// None while the tower is only a turret.
    [[nodiscard]] const Ref<Object>& ExitPortal() const { return exitPortal; }
    // Read from the sequencer's current state, not from a flag, so it turns false as soon as
    // another state is set.
    [[nodiscard]] bool IsCharging() const;
    // Only tells the listeners; the missile isn't moved here.
    void FireOnTeleport(const Ref<Object>& missile) { OnTeleport.Fire(missile); }

    Signal<Ref<Object>> OnTeleport;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnShoot(Ref<Object> projectile);
    void Pair(Ref<Object> exit);
    void KillOldExit();
    // Runs when a synced value arrives, and has to store it itself.
    void ExitPortalHook(const Ref<Object>& newExit);
    void ShowCharge();
    void ShowIdle();

    Ref<SpineAnimationState> chargeExitActive;
    Ref<SpineAnimationState> chargeExitInactive;
    Ref<SpineAnimationState> transformToEntranceIdle;
    Ref<SpineAnimationState> transformToTurretIdle;
    Ref<SpineAnimationState> entranceIdle;
    Ref<SpineAnimationState> turretIdle;
    Ref<TowerSpineController> spineController;
    Ref<SpineSequencer> sequencer;
    Ref<ShootAbility> shoot;
    // Synced from the server. Null before the first exit and again once the exit has died.
    Ref<Object> exitPortal;
};

// Plays a sound and leaves an effect where an exit dies, on clients only.
class ExitPortalDeathEffect : public ZBBehaviour {
public:
    static void Describe(Type<ExitPortalDeathEffect>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDeath();

    Ref<Object> portalDeathEffect;
    std::string audioEventId = "Play_trx_tur_portal_turret_die";
    Ref<HealthProxy> health;
};

/// Plays an exit's appearance.
class PortalExitSpineSequencer : public ZBBehaviour {
public:
    static void Describe(Type<PortalExitSpineSequencer>& type);

private:
    void OnCreate() override;

    Ref<SpineAnimationState> portalState;
    Ref<SpinePlayer> spinePlayer;
};

}  // namespace tarnex
