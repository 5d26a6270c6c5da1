#pragma once

#include <string>

#include "base/curve.h"
#include "battle/entities/bootstrapper.h"
#include "battle/match/stats/stat_value.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class Aimer;
class Animator;
class Enabler;
class HealthProxy;
class SpawnAbility;
class SpineAnimationState;
class SpinePlayer;
class Sprite;
class StatLoader;
class TeamProxy;

/// Stands what the tower spawns in front of it, as its one barrier. The aim's full power is a distance here.
class ShieldAbility : public ZBNetworkBehaviour, public IBootstrappable {
public:
    static void Describe(Type<ShieldAbility>& type);

    void OnSpawn(Ref<Object> shield);
    /// Places a barrier or its ghost, a child of the tower, by the present aim.
    void UpdateShield(Object& shield) const;
    /// By all of this tower's barriers together.
    [[nodiscard]] float ShieldDamageTaken() const { return shieldDamageTaken; }
    /// It stays, broken, until the next one replaces it.
    [[nodiscard]] const Ref<Object>& LastSpawnedShield() const { return lastSpawnedShield; }

    void Bootstrap(Bootstrapper& bootstrapper) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnShowArc(bool show);
    void OnShieldDie() { ShowAimer(); }
    void ShowAimer();
    void Dress(const Object& shield) const;
    void RpcOnSpawn(const Ref<Object>& shield);

    Ref<Stat> shieldHealthStat;
    Ref<Stat> shieldSizeStat;
    /// From the share of full power to a factor for both distance and size.
    Curve sizeCurve;
    Ref<Object> shieldGhostPrefab;
    Ref<BootstrapId> aimerId;
    Ref<Sprite> friendlySprite;
    Ref<Sprite> enemeySprite;
    Ref<SpineAnimationState> shieldSpawnSequence;
    Ref<SpawnAbility> spawnAbility;
    Ref<StatLoader> loader;
    Ref<Aimer> aimer;
    Ref<Enabler> enabler;
    Ref<TeamProxy> team;
    Ref<Bootstrapper> boot;

    StatValuePtr shieldSize;
    Ref<Object> shieldGhost;
    Ref<Object> lastSpawnedShield;
    float shieldDamageTaken = 0;
};

/// Cracks a barrier in two stages as it loses health.
class ShieldProjectileVisual : public ZBBehaviour {
public:
    static void Describe(Type<ShieldProjectileVisual>& type);

    void OnHealthChanged(float newHealth);

private:
    void OnCreate() override;
    void Crack(bool& played, const std::string& sound, const Ref<SpineAnimationState>& state);

    float firstCrackAppearingPercentage = 0.66f;
    float secondCrackAppearingPercentage = 0.33f;
    Ref<Object> spineObject;
    Ref<SpineAnimationState> firstDamageState;
    Ref<SpineAnimationState> secondDamageState;
    std::string firstCrackClipId;
    std::string secondCrackClipId;
    Ref<HealthProxy> health;
    bool playedFirstCrack = false;
    bool playedSecondCrack = false;
    bool playedBreak = false;
    Ref<SpinePlayer> spinePlayer;
};

/// Shatters a barrier on the clients.
class ShieldProjectileDeath : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ShieldProjectileDeath>& type);

    void PlayAnimation();

    bool FriendlyAnimation = true;

private:
    void RpcPlayAnimation() { StartSequence(Break()); }
    Sequence Break();

    Ref<Animator> anim;
    Ref<Object> spineObject;
};

}  // namespace tarnex
