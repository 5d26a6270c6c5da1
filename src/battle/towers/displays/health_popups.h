#pragma once

#include <string>
#include <vector>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;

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
    /// The text that a heal's number stands in, as its `Dynamic` placeholder; none shows the number alone.
    Ref<ContentId> healContent;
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

/// Keeps floating numbers that start together at one place apart, so that hits that land at once stay readable:
/// each takes the first place in a row, outwards from the middle, that no number still rising there holds.
class PopUpSpacing : public ZBBehaviour {
public:
    static void Describe(Type<PopUpSpacing>& type);

    /// The place taken: 0 in the middle, then right, left, further right and so on.
    [[nodiscard]] int Place() const { return place; }

private:
    void OnStart() override;
    void OnDestroy() override;

    /// Numbers that start within this of each other share a row.
    float radius = 3;
    /// How long a number keeps its place from the ones that come after it.
    float holdTime = 0.45f;
    /// From one place to the next outwards: across, and up.
    Vec2 step{4.8f, 1};

    Vec2 origin;
    float born = 0;
    int place = 0;
    static inline std::vector<PopUpSpacing*> rising;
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
