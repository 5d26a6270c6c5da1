#pragma once

#include <vector>

#include "battle/entities/bootstrapper.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class AbilityManager;
class Aimer;
class Animator;
class BuildTimer;
class GameLifeCycle;
class Health;
class LocalizedTextSetter;
class ParticleSystem;
class SpineColouring;
class SpriteRenderer;

/// Dims a tower until it is built and, for its owner, while it cools down.
class CooldownDim : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<CooldownDim>& type);

    void Bootstrap(Bootstrapper& boot) override;

private:
    void OnStart() override;
    void OnLateFrame() override;

    float colorLerpSpeed = 1;
    Color activeColor = Color::White();
    Color inactiveColor = Color::Grey();
    Ref<BootstrapId> spineHeadId;
    Ref<BootstrapId> spineBaseId;
    Ref<AbilityManager> ability;
    Ref<BuildTimer> buildTimer;
    Color currentColor;
    Color targetColor;
    std::vector<Ref<SpineColouring>> colourings;
};

/// Writes the level of the owner's card on the health bar.
class LevelIndicator : public ZBNetworkBehaviour, public IBootstrappable {
public:
    static void Describe(Type<LevelIndicator>& type);

    void Bootstrap(Bootstrapper& boot) override;

private:
    void OnStart() override;
    void RpcSetLevel(int level);

    Ref<BootstrapId> healthBar;
    Ref<LocalizedTextSetter> levelText;
};

/// Reminds the player of a tower that has been ready for a while. It must start disabled.
class InactiveNotification : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<InactiveNotification>& type);

    void OnMenuOpened();
    void OnMenuClosed();
    void Bootstrap(Bootstrapper& boot) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void Arm() { showTime = Time::Now() + delayTime; }
    void Hide();
    void FadeTo(float alpha);

    float delayTime = 0;
    Ref<Object> inactiveNotificationPrefab;
    Ref<BootstrapId> visualId;
    Ref<AbilityManager> ability;
    Ref<Aimer> aimer;
    Ref<BuildTimer> timer;
    Ref<Health> health;
    Ref<GameLifeCycle> lifeCycle;
    float showTime = kInfinity;
    Ref<SpriteRenderer> inactiveSprite;
    Ref<Animator> animator;
    bool menuOpen = false;
};

/// Smoke from a gun's head, switched by wired events.
class MachineGunTurretSmoke : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<MachineGunTurretSmoke>& type);

    void ShowSmoke() { SetSmoking(true); }
    void HideSmoke() { SetSmoking(false); }
    void Bootstrap(Bootstrapper& boot) override;

private:
    void SetSmoking(bool smoking);

    Ref<Object> smokePrefab;
    Vec3 offset;
    Ref<BootstrapId> turretHead;
    Ref<ParticleSystem> smoke;
};

}  // namespace tarnex
