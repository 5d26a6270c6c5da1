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

/// Stacks the floating numbers of one thing in a column over it, so that hits that land together stay readable: each
/// newer number rises under the older ones, which stand at least a line above it, and only the newest few are shown.
/// Numbers stay over their own thing, so those of towers side by side never mix.
class PopUpSpacing : public ZBBehaviour {
public:
    static void Describe(Type<PopUpSpacing>& type);

    /// How many numbers of the same thing were still up when this one came: 0 for the first.
    [[nodiscard]] int Place() const { return place; }

private:
    void OnStart() override;
    void OnAfterAnimation() override;
    void OnDestroy() override;
    /// Where the text is drawn now, at its height in the rise.
    [[nodiscard]] float TextHeight() const;
    /// Once a frame, after the rises have moved: lifts each number that has come within a line of the newer one under
    /// it.
    static void Stack();

    /// Numbers that start within this of each other are of one thing.
    float radius = 1;
    /// Between the middles of two numbers of a column.
    float lineHeight = 2;
    /// The most numbers of one thing up at once; a newer one ends the oldest.
    int most = 3;

    Ref<Object> text;
    Vec2 origin;
    float born = 0;
    int place = 0;
    static inline std::vector<PopUpSpacing*> rising;
    static inline std::int64_t stackedFrame = -1;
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
