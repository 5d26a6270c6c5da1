#pragma once

#include <string>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class Animator;
class Health;
class Team;

/// Floats a number up from an entity for each hit, and one for the healing of each `waitTime`.
class HealthChangedPopupDisplay : public ZBBehaviour {
public:
    static void Describe(Type<HealthChangedPopupDisplay>& type);

    void DoDamagePopup(float damage) { ShowPopup(RoundToInt(-damage)); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnValueDelta(float change);
    void ShowPopup(int value);

    Ref<Object> healthPopupPrefab;
    Color damageColor = Color::Red();
    Color healColor = Color::Green();
    float waitTime = 1;
    float totalChange = 0;
    float counter = 0;
    /// The first change is the health's initial value.
    bool counterInit = false;
};

/// A floating number, which goes when its animation ends.
class HealthChangedPopUp : public ZBBehaviour {
public:
    static void Describe(Type<HealthChangedPopUp>& type);

private:
    void OnStart() override;

    Ref<Animator> animator;
    std::string animationName = "HealthChangePopUp";
};

/// Points the player to hits on their own entity.
class DamageIndicatorDisplay : public ZBBehaviour {
public:
    static void Describe(Type<DamageIndicatorDisplay>& type);

private:
    void OnStart() override;
    void OnDamage(float amount, Vec2 direction);

    bool criticalIndicator = false;
    Ref<Health> health;
    Ref<Team> team;
};

}  // namespace tarnex
