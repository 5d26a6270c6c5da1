#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_rules/event.h"

namespace tarnex {

class CanvasGroup;
class EntityDB;
class EntityId;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class PlayerLevelLocalizer;
class PlayerLevelPopUp;
class PopupManager;
class ScreenFader;
class Stat;
class TargetedScaleTween;
class UiImage;
class UiSkeleton;

/// The experience bar. It moves only as particles arrive, and stays at the end of a level until that is celebrated.
class PlayerXpDisplay : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<PlayerXpDisplay>& type);

    void AnimateOnXpArrival(int worth);
    void SetToCurrent();

private:
    void OnCreate() override;
    void OnStart() override { SetToCurrent(); }
    void OnDestroy() override;
    [[nodiscard]] float Fill() const;

    Ref<PlaceholderId> playerXpPlaceholderId;
    Ref<PlaceholderId> xpForNextLevel;
    Ref<UiImage> xpBar;
    float barLerpTime = 0.15f;
    Ref<LocalizationManager> localizationManager;
    Ref<PlayerLevelPopUp> levelPopUp;

    int currentDisplayedXp = 0;
    int target = 0;
};

/// Celebrates a new level, once the bar has filled and no popup is open.
class PlayerLevelPopUp : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<PlayerLevelPopUp>& type);

    bool CanShow = false;

    /// From the moment it covers the menu until it has gone again.
    [[nodiscard]] bool IsShown() const { return root->ActiveInHierarchy(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    void LevelUp(int newLevel);
    void GiveWayToAPress();
    Sequence Show(int newLevel);
    Sequence Hide();
    void ShowHealth(int previousLevel);

    Ref<Object> root;
    /// On the root.
    Ref<CanvasGroup> screen;
    Ref<UiImage> backgroundImage;
    Ref<TargetedScaleTween> levelUpTextTweener;
    Ref<TargetedScaleTween> levelUpIconTweener;
    Ref<TargetedScaleTween> levelUpStatsTweener;
    Ref<TargetedScaleTween> levelUpNumberTween;
    Ref<TargetedScaleTween> lightShaftTweener;
    float backgroundImageFadeOutTime = 0.1f;
    Ref<LocalizedTextSetter> previousHealth;
    Ref<LocalizedTextSetter> healthChangedAmount;
    Ref<UiSkeleton> iconSkeleton;
    Ref<UiSkeleton> particleSkeleton;
    Ref<Stat> healthStat;
    Ref<EntityId> shipId;
    std::string audioEvent;
    Ref<PlayerLevelLocalizer> levelLocalizer;
    Ref<PlayerXpDisplay> xpDisplay;
    Ref<PopupManager> popUpManager;
    Ref<EntityDB> entityDB;
    Ref<ScreenFader> screenFader;

    bool allowHiding = false;
    bool gaveWay = false;
    TarnexMetagame::Lifetime lifetime;
};

class ExperienceNumericPopUp : public ZBBehaviour {
public:
    static void Describe(Type<ExperienceNumericPopUp>& type);

    /// "+1,250" in the player's own number format.
    void SetXp(int xp);

private:
    Ref<LocalizedTextSetter> numberText;
    /// `Dynamic` unless set.
    Ref<PlaceholderId> dynamicValueId;
};

}  // namespace tarnex
