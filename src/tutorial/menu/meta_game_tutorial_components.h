#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "tutorial/screen_side.h"

// What the menu's objects carry for the menu tutorial. Each names its stage with an id and compares it with the
// controller's current one; none knows the stages' numbers.

namespace tarnex {

class ContentId;
class DeveloperOption;
class EntityId;
class EntityInDeckMarker;
class EntitySelectionEntry;
class LocalizedTextSetter;
class MenuLoader;
class MetaGameHand;
class MetaGameTutorialController;
class MetaGameTutorialId;
class UiButton;

/// Points the hand at its button while its stage runs, and moves the tutorial on when the button is pressed then.
class MetaGameTutorialStateListener : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameTutorialStateListener>& type);

    void AdvanceTutorial();
    void HideHand();
    void HideHandImmediate();
    void ClearCoroutines() { StopAllSequences(); }
    [[nodiscard]] const Ref<MetaGameTutorialId>& TutorialId() const { return tutorialId; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StageSet(const Ref<MetaGameTutorialId>& id);
    [[nodiscard]] bool IsCurrent() const;
    void HandleShowing();
    void PointAt(Vec3 target);
    static Sequence ShowAfterDelay(Ref<MetaGameTutorialStateListener> listener);

    Vec3 position;
    float rotation = 0;
    ScreenSide side = ScreenSide::Right;
    Ref<MetaGameTutorialId> tutorialId;
    bool setAtRectPosition = true;
    bool induceDelayBeforeShowing = false;
    float delayBeforeShowing = 0;
    Ref<MetaGameTutorialController> tutorialController;
};

/// On a roster card: while the menu tutorial runs, only the tutorial's turret outside the deck can be used, until the
/// stage that unlocks the roster.
class MetaGameTutorialTurretCard : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameTutorialTurretCard>& type);

    void OnCompletedCheckFinished() { DetermineInteractable(cachedEntity); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void CardSet(const EntityPtr& entity);
    void DetermineInteractable(const EntityPtr& entity);
    void CheckUnlock(const Ref<MetaGameTutorialId>& id);
    void SetButtonsInteractable(bool interactable) const;
    static Sequence UnlockLater(Ref<UiButton> button);

    Ref<Object> turretUpgradeTutorialListenerObject;
    Ref<EntityId> turretId;
    Ref<MetaGameTutorialId> metaTutorialIdForUnlocking;
    Ref<EntityInDeckMarker> inDeckMarker;
    Ref<EntitySelectionEntry> selectionEntry;
    Ref<UiButton> button;
    bool set = false;
    Ref<MetaGameTutorialController> metaGameTutorialController;
    EntityPtr cachedEntity;
};

/// Makes its controls unusable once its stage starts, for good.
class MetaGameLockOnState : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameLockOnState>& type);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void StageSet(const Ref<MetaGameTutorialId>& id);

    Ref<MetaGameTutorialId> metaTutorialIdForLocking;
    Ref<MetaGameTutorialController> metaGameTutorialController;
};

/// Keeps its controls unusable during the menu tutorial. One finished later in the same visit leaves them locked.
class MetaGameLockOnMetaGame : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameLockOnMetaGame>& type);

private:
    void OnCreate() override;

    Ref<MetaGameTutorialController> metaGameTutorialController;
};

/// Makes its controls usable from its stage on.
class MetaGameUnlockAfterState : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameUnlockAfterState>& type);

    [[nodiscard]] const Ref<MetaGameTutorialId>& MetaTutorialIdForUnlocking() const {
        return metaTutorialIdForUnlocking;
    }
    void SetMetaTutorialIdForUnlocking(Ref<MetaGameTutorialId> id) { metaTutorialIdForUnlocking = std::move(id); }

private:
    void OnStart() override;
    void OnDestroy() override;
    void StageSet(const Ref<MetaGameTutorialId>& id);

    Ref<MetaGameTutorialController> metaGameTutorialController;
    Ref<MetaGameTutorialId> metaTutorialIdForUnlocking;
};

/// Gives a text another line while the tutorial holds back what it speaks of, until the stage that lets it go; such as
/// the deck editor's invitation to drag, while the lesson leaves only its one card usable.
class MetaGameTextUntilState : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameTextUntilState>& type);

private:
    void OnStart() override;
    void OnDestroy() override;
    void StageSet(const Ref<MetaGameTutorialId>& id);

    Ref<LocalizedTextSetter> text;
    Ref<ContentId> textUntilUnlocked;
    Ref<MetaGameTutorialId> metaTutorialIdForUnlocking;
    Ref<ContentId> usualText;
    Ref<MetaGameTutorialController> metaGameTutorialController;
};

/// Shows a hand on the battle button after the first campaign battle.
class MetaGameShowBattleButtonHand : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameShowBattleButtonHand>& type);

private:
    void OnCreate() override;

    Ref<DeveloperOption> forceTutorials;
    Ref<Object> animatedHand;
    int neededLevelForNoLongerHavingHand = 2;
    int minimumLevelBeforeShowingHand = 1;
};

/// Steps the tutorial back when pressed during its stage, such as on a window's close button.
class MetaGameRewinder : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameRewinder>& type);

    void Rewind();

private:
    void OnCreate() override;

    Ref<MetaGameTutorialController> metaController;
    Ref<MetaGameTutorialId> tutorialId;
};

class MetaGameForceReBroadcast : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameForceReBroadcast>& type);

    void ForceRebroadcast();

private:
    void OnCreate() override;

    Ref<MetaGameTutorialController> metaController;
};

class MetaGameTutorialForceHide : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameTutorialForceHide>& type);

    void ForceHide();

private:
    void OnCreate() override;

    Ref<MetaGameTutorialController> metaController;
};

class MetaGameForceHideHand : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameForceHideHand>& type);

    void ForceHide();
    void ForceHideImmediate();

private:
    void OnCreate() override;

    Ref<MetaGameHand> metaGameHand;
};

/// On a popup: hides a shown hand while it is open, and shows it again when it closes.
class MetaGameHideOnPopUp : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameHideOnPopUp>& type);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<MetaGameHand> metaGameHand;
    bool handWasShown = false;
};

/// On the card upgrade window: hides the hand while the window covers it, from the upgrade stages on.
class MetaGameConditionalHideUpgradeWindow : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameConditionalHideUpgradeWindow>& type);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<MetaGameHand> metaGameHand;
    Ref<MetaGameTutorialController> metaController;
    bool handWasShown = false;
};

/// Hides the hand at once when the player leaves its listener's tab during its stage.
class MetaGameHandHiderOnTabChanged : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameHandHiderOnTabChanged>& type);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void TabChanged();

    Ref<Object> menuPrefab;
    Ref<MetaGameTutorialStateListener> tutorialStateListener;
    Ref<MenuLoader> menuLoader;
    Ref<MetaGameTutorialController> metaGameTutorialController;
};

class MetaGameHandSortingOrder : public ZBBehaviour {
public:
    static void Describe(Type<MetaGameHandSortingOrder>& type);

    void SetHandSortingOder(int order);
};

}  // namespace tarnex
