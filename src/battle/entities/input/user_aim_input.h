#pragma once

#include "battle/towers/aiming/aimer.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class ApmTracker;
class CameraZoom;
class UserInputState;
class UserTowerInput;
class UserTowerInputInfo;

/// Decides whether letting go of a tower fires it, and carries the request to the server.
class UserAbilityInput : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<AbilityTag, InputTag, PlayerTag>;

public:
    static void Describe(Type<UserAbilityInput>& type);

    [[nodiscard]] bool CanActivate() const;
    /// On a phone: the finger is leaving the screen fast, which is no wish to fire.
    [[nodiscard]] bool IsSlidingOffEdge() const;
    /// During a cooldown the shot shows as queued at once.
    void Activate(const Ref<Object>& go);

    void CmdActivate(const Ref<Object>& tower);

private:
    void RpcUnqueue(const Ref<Object>& go);

    /// As a fraction of the screen's width.
    float edgeSlideDetectDistance = 0;
    float edgeSlideDetectSpeed = 0;
    Ref<UserInputState> state;
    Ref<UserTowerInputInfo> towerInfo;
    Ref<ApmTracker> apmTracker;
};

/// The slingshot: press a tower, pull away from where it should shoot, and let go. The client applies each change at
/// once. It tells the server five times a second, and reliably whenever the gesture's meaning changes.
class UserAimInput : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<InputTag, PlayerTag>;

public:
    static constexpr float SyncCooldown = 0.2f;

    static void Describe(Type<UserAimInput>& type);

    void TowerPressed(const Ref<Object>& tower);
    /// `newPower` is the player's input, which the tower maps onto its own range.
    void UpdateAim(Aimer& aimer, Vec2 newDirection, float newPower, bool resetSyncCooldown, bool canceling,
                   Channel channel);
    void Press(Aimer& aimer, bool press);
    /// Puts the aim back to what it was before the press.
    void CancelAim();
    /// Ends the gesture with a shot or a cancel.
    void StopAiming(bool unlockCamera);
    void UnlockCamera();
    /// The pull, in world units, that gives full power where there is room for it.
    [[nodiscard]] float MaxPowerDistance() const { return maxPowerDistance; }
    /// Where the held tower was taken hold of: its pull, and the aim away from the pointer, start there.
    [[nodiscard]] Vec2 Grip() const;
    /// The pull from `grip` along `direction` (towards the pointer) that gives full power: `MaxPowerDistance`, or
    /// where the window's edge comes first, the pull to that edge, so that a tower near it still reaches full power.
    [[nodiscard]] float FullPowerPull(Vec2 grip, Vec2 direction) const;

    void CmdUpdateAimUnreliable(const Ref<Object>& tower, Vec2 newDirection, float newPower, bool canceling,
                                Channel channel);
    void CmdUpdateAimReliable(const Ref<Object>& tower, Vec2 newDirection, float newPower, bool canceling,
                              Channel channel);
    void CmdPress(const Ref<Object>& turret, bool press);

private:
    void OnStart() override;
    void OnFrame() override;
    /// Follows the held tower's pull, also in the frame that lets go, which a quick drag may have reached in one.
    void FollowHold();
    void LetGo();
    void OnTowerDeath();
    void OnMatchEnd();
    [[nodiscard]] bool IsHolding() const;
    void RepeatAim(Aimer& aimer);
    void FollowPointer(Aimer& aimer);
    [[nodiscard]] Ref<Aimer> CommandedAimer(const Ref<Object>& tower) const;
    void ServeAim(const Ref<Object>& tower, Vec2 direction, float power, bool canceling, Channel channel);

    /// The pull that gives full power.
    float maxPowerDistance = 1;
    Ref<Object> cancelIndicator;
    Ref<UserInputState> state;
    Ref<UserTowerInput> towerInput;
    Ref<UserTowerInputInfo> towerInfo;
    Ref<UserAbilityInput> abilityInput;
    Ref<CameraZoom> cameraZoom;
    Vec2 originalDirection;
    float originalPower = 0;
    /// The screen position that the pull last followed.
    Vec2 followedAt;
    float curSyncCooldown = 0;
    bool unlockCameraOnLetGo = false;
};

}  // namespace tarnex
