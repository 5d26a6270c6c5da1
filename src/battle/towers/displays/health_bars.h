#pragma once

#include <vector>

#include "battle/entities/team_id.h"
#include "battle/presentation/display.h"

namespace tarnex {

class CanvasGroup;
class DisplayName;
class Health;
class LocalizedTextSetter;
class Sprite;
class SpriteRenderer;
class UiImage;

/// What `LevelIndicator` needs of either kind of bar.
class HealthBarCommon : public ZBBehaviour {
public:
    static void Describe(Type<HealthBarCommon>& type);

    Ref<LocalizedTextSetter> LevelText;
};

/// The pale part of a bar that shows what was just lost. It waits a moment after each hit, then catches up.
class DamageTrail {
public:
    void NoteDamage() { damagedTime = Time::Now(); }
    /// Its length after this frame.
    [[nodiscard]] float Follow(float length, float target, float speed);

private:
    float damagedTime = -kInfinity;
    bool moving = false;
};

/// A tower's bar, hidden until the first hit, and its level badge.
class HealthBarTurret : public Display {
public:
    static void Describe(Type<HealthBarTurret>& type);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnOwnershipSet(Ownership owner);
    void OnHealthChanged(float value);
    void OnDeath();
    void ShowLevel();
    void FadeLevel(float alpha);

    Vec2 levelPositionWhenBarIsActive;
    Ref<Object> barRoot;
    Ref<Object> levelRoot;
    Ref<SpriteRenderer> levelIndicatorSprite;
    Ref<SpriteRenderer> healthBarSprite;
    Ref<SpriteRenderer> healthBarLerpSprite;
    float lerpSpeed = 4;
    Ref<Sprite> friendlySprite;
    Ref<Sprite> enemySprite;
    Ref<Sprite> friendlyLevelIndicatorSprite;
    Ref<Sprite> enemyLevelIndicatorSprite;
    Ref<HealthBarCommon> common;
    Ref<Health> health;
    DamageTrail trail;
    float nineSliceWidth = 0;
    bool healthBarShowing = false;
};

/// A ship's bar, with its health as a number and marks where it gives away a star.
class HealthBarShip : public Display {
public:
    static void Describe(Type<HealthBarShip>& type);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnOwnershipSet(Ownership owner);
    void OnHealthChanged(float value);
    void Show();

    Ref<DisplayName> displayName;
    Ref<LocalizedTextSetter> healthText;
    Ref<UiImage> levelIndicator;
    Ref<UiImage> healthBar;
    Ref<UiImage> healthBarLerp;
    float lerpSpeed = 5;
    Ref<Sprite> friendlySprite;
    Ref<Sprite> enemySprite;
    Ref<Sprite> friendlyLevelIndicatorSprite;
    Ref<Sprite> enemyLevelIndicatorSprite;
    std::vector<Ref<UiImage>> starBars;
    Ref<CanvasGroup> canvasGroup;
    Ref<Health> health;
    DamageTrail trail;
};

}  // namespace tarnex
