#pragma once

#include <optional>
#include <vector>

#include "battle/match/stats/stat_value.h"
#include "events/serializable_event.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Aimer;
class BuildTimer;
class ContentId;
class LocalPhysicsStep;
class PoolId;
class ShotQueueing;
class StatLoader;
class TeamProxy;
class TowerSpineController;

enum class AbilityError { AimEnforcement = 0, OnCooldown = 1 };
TARNEX_ENUM(AbilityError, AimEnforcement, OnCooldown);

/// A tower's fire control: the server fires, queues or refuses each request. The cooldown counts down on the server
/// and on the owner's client; on the other client this is disabled, and only hears of activations and cooldown ends.
class AbilityManager : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<AbilityTag>;

public:
    static void Describe(Type<AbilityManager>& type);

    /// Server. True when the tower fired or queued the shot; a refusal is shown to the owner.
    bool TryActivate();

    /// Built, enabled and off cooldown.
    [[nodiscard]] bool Ready() const;
    [[nodiscard]] bool IsOnCooldown() const { return curCooldown > 0; }
    /// Less than half of the cooldown is left.
    [[nodiscard]] bool CanQueue() const { return curCooldown < TotalCooldown() / 2; }
    /// It may end slightly below 0.
    [[nodiscard]] float CurCooldown() const { return curCooldown; }
    /// 0 until the stat has loaded.
    [[nodiscard]] float TotalCooldown() const { return cooldown ? cooldown->Value() : 0; }
    /// In seconds, at the present speed.
    [[nodiscard]] float TimeLeft() const { return DivideOrZero(curCooldown, CooldownSpeed()); }
    [[nodiscard]] int ActivationCount() const { return activationCount; }
    /// The owner's client says that the tower is still reloading.
    [[nodiscard]] bool ShowsRefusal() const;

    void StartCooldown() { StartCooldown(TotalCooldown()); }
    void StartCooldown(float amount);
    void AddCooldown(float amount) { StartCooldown(curCooldown + amount); }
    /// From now on the tower fires only while it aims within `degreesBuffer` of `direction`.
    void DoAimEnforcement(Vec2 direction, float degreesBuffer);
    /// Notes what one of this tower's missiles hit, if it is an entity.
    void HitTower(const Ref<Object>& tower);

    /// What the last activation that hit anything hit, with repeats.
    std::vector<Ref<Object>> LastHitTowers;
    Signal<> OnCooldownEnd;
    /// On every peer, with the cooldown already restarted.
    Signal<> OnAbilityActivate;
    /// With what is left and the speed. This and the next fire on the server and the owner's client.
    Signal<float, float> OnCooldownUpdate;
    Signal<float> OnCooldownStart;

private:
    struct AimEnforcement {
        Vec2 direction;
        float degreesBuffer;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep(float dt);
    void Activate();
    void AnnounceCooldownEnd();
    void WithdrawRefusal() const;
    [[nodiscard]] bool AimIsAllowed() const;
    [[nodiscard]] bool CountsDownHere() const;
    [[nodiscard]] float CooldownSpeed() const { return cooldownSpeed ? cooldownSpeed->Value() : 0; }

    void RpcStartCooldown(float amount) { StartCooldown(amount); }
    void RpcAbilityError(AbilityError error);
    void RpcActivate() { Activate(); }
    void RpcRaiseCooldownFinished();

    Ref<Stat> cooldownStat;
    Ref<Stat> cooldownSpeedStat;
    bool doAutoFire = false;
    Ref<ContentId> cooldownMessage;
    Ref<ContentId> aimMessage;
    /// The pool of the world messages whose look the refusals take, or none for the battle's usual one: a tower's own
    /// word stands between its neighbours' labels.
    Ref<PoolId> messagePoolId;
    EmptyEvent abilityActivate;
    Ref<StatLoader> stats;
    Ref<TeamProxy> team;
    Ref<LocalPhysicsStep> physics;
    Ref<BuildTimer> buildTimer;
    Ref<Aimer> aimer;
    Ref<ShotQueueing> queueing;
    Ref<TowerSpineController> controller;
    StatValuePtr cooldownSpeed;
    StatValuePtr cooldown;
    std::optional<AimEnforcement> aimEnforcement;
    bool raisedCooldownFinished = false;
    bool clearLastHitTowers = false;
    float curCooldown = 0;
    int activationCount = 0;
};

/// Holds one request to fire until the tower is ready. Aiming again drops it.
class ShotQueueing : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ShotQueueing>& type);

    /// Server.
    void Queue();
    void CancelQueue();

    /// The owner's input sets this for itself when it asks during a cooldown.
    bool IsQueued = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    Sequence FireWhenReady();

    Ref<Aimer> aimer;
    Ref<AbilityManager> manager;
    SequenceHandle queueRoutine;
};

}  // namespace tarnex
