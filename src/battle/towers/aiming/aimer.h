#pragma once

#include "battle/entities/bootstrapper.h"
#include "battle/entities/team_id.h"
#include "battle/match/stats/stat_value.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class AbilityManager;
class BuildTimer;
class Health;
class StatLoader;
class TeamProxy;
class TowerSpineController;
class WorldSkeleton;

/// A tower's aim: a unit direction and a launch power. The owner's client applies its own changes at once; the server
/// keeps the true aim and echoes it to the other client.
class Aimer : public ZBNetworkBehaviour, public IBootstrappable {
public:
    static constexpr float kEnemyAimLerpSpeed = 20;

    static void Describe(Type<Aimer>& type);

    /// `power` is a player's input, from 0 to `Velocity`, which is mapped onto the tower's own range. To repeat the
    /// present aim, pass `InputPower`, never `Power`. Throws for a direction that isn't of length 1.
    void UpdateAim(Vec2 direction, float power, bool fireEvent, bool canceling, bool force, Channel channel);
    /// The launch power for an input.
    [[nodiscard]] float ConstrainPower(float input) const;
    /// The input for a launch power.
    [[nodiscard]] float InputFor(float launchPower) const;

    void Press(bool isPressed);
    /// Holds the preview on until `HardHideArc`, whatever is pressed.
    void HardShowArc();
    void HardHideArc();
    void DoCancel() { OnDidCancel.Fire(); }

    [[nodiscard]] Vec2 Direction() const { return direction; }
    /// The speed at which a shot leaves.
    [[nodiscard]] float Power() const { return power; }
    /// The input that gave `Power`.
    [[nodiscard]] float InputPower() const { return inputPower; }
    [[nodiscard]] float Power01() const { return velocity ? DivideOrZero(power, velocity->Value()) : 1; }
    /// Full power; 0 until the stat has loaded.
    [[nodiscard]] float Velocity() const { return velocity ? velocity->Value() : 0; }
    [[nodiscard]] const Ref<Stat>& VelocityStat() const { return velocityStat; }
    [[nodiscard]] float VelocityWhenStartedAiming() const { return velocityWhenStartedAiming; }
    /// Where a shot starts.
    [[nodiscard]] Vec2 Position() const { return GetStartingPosition(direction); }
    [[nodiscard]] Vec2 GetStartingPosition(Vec2 towards) const;
    [[nodiscard]] bool Ready() const;
    [[nodiscard]] bool Pressed() const { return pressed; }
    [[nodiscard]] bool Unaimable() const { return unaimable; }
    /// While locked, only forced changes apply.
    [[nodiscard]] bool Locked() const { return locked; }
    void SetLocked(bool value) { locked = value; }

    /// The unit vector `angleOffset` degrees clockwise of `direction`.
    [[nodiscard]] static Vec2 GetOffsetDirection(Vec2 direction, float angleOffset);

    void Bootstrap(Bootstrapper& boot) override;

    Signal<bool> OnShowArc;
    Signal<> OnDidCancel;
    Signal<> OnUpdateAim;
    Signal<bool> OnPressed;
    /// A cancelling change reached a tower that is ready.
    Signal<> OnCancel;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnVelocityLoaded(const StatValuePtr& value);
    void OnPlayerReconnected(const Ref<Object>& player);
    void RaiseAimEvents(bool fireEvent, bool canceling);
    void Adopt(Vec2 newDirection, float launchPower);

    void RpcUpdateAimReliable(Vec2 newDirection, float launchPower, bool fireEvent, bool canceling);
    void RpcUpdateAimUnreliable(Vec2 newDirection, float launchPower, bool fireEvent, bool canceling);
    void RpcSetAimOnReconnect(Vec2 newDirection, float launchPower) { Adopt(newDirection, launchPower); }

    /// For the first team; the second's is mirrored.
    Vec2 startingAim{1, 1};
    float minimumPower01 = 0;
    bool alwaysMaxPower = false;
    bool unaimable = false;
    bool rotateVisualToAim = true;
    float startOffset = 0;
    Ref<BootstrapId> visualId;
    Ref<BootstrapId> aimerId;
    Ref<Object> aimerPrefab;
    Ref<Stat> velocityStat;
    Ref<StatLoader> statLoader;
    Ref<AbilityManager> ability;
    Ref<Health> health;
    Ref<BuildTimer> buildTimer;
    Ref<TeamProxy> team;
    Ref<TowerSpineController> spineController;

    Vec2 direction = Vec2::Right();
    float power = 0;
    float inputPower = 0;
    Ref<Object> visual;
    Ref<WorldSkeleton> skeletonChild;
    StatValuePtr velocity;
    float velocityWhenStartedAiming = 0;
    bool aimReceived = false;
    bool pressed = false;
    bool locked = false;
    bool doLerp = false;
    bool showingArc = false;
};

}  // namespace tarnex
