#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "tutorial/screen_side.h"

namespace tarnex {

class BIManager;
class DeveloperOption;
class MetaGameHand;

enum class MetagameTutorialState {
    ClickToOpenCrateModal,
    ClickToStartOpeningChest,
    WaitingForCrate,
    ClickToOpenChest,
    InCrateRevealer,
    TransitionToRoster,
    UpgradeTurretCard,
    UpgradeButton,
    TransitionToBattleScreen,
    ClickBattleButton,
};

/// Names one stage in content.
class MetaGameTutorialId : public ZBScriptableObject {};

/// Takes a new player once through the menu: unlock a crate, open it, upgrade a card, start a battle. The first stage
/// starts before this registers, so those who wait for it read `CurrentTutorialId` when they get it.
class MetaGameTutorialController : public ZBBehaviour, public Singleton {
public:
    static constexpr const char* BIAnalyticsKey = "MetagameTutorial";

    static void Describe(Type<MetaGameTutorialController>& type);

    [[nodiscard]] static std::string GetMetagameTutorialProgressKey();
    [[nodiscard]] static int GetTutorialProgressFromPlayerPrefs();
    void SaveMetagameTutorialProgress();

    void StartTutorialAtStage(int stage);
    /// True when that finished the tutorial.
    bool IncrementProgress(int howMuch);
    void AdvanceTutorial();
    void RewindTutorial();
    void FinishTutorial();
    void TurnOffMetaGameTutorialObjects();
    void ForceRebroadcast() { OnTutorialStageSet.Fire(CurrentTutorialId); }
    [[nodiscard]] int GetTutorialIndex(const Ref<MetaGameTutorialId>& id) const;

    // The hand, for those who know only the controller.
    void HideHand();
    void ShowHand();
    void ShowHand(Vec3 worldPosition);
    void RotateHand(float angle);
    void FaceHand(ScreenSide side);
    void HideImmediate();

    Signal<Ref<MetaGameTutorialId>> OnTutorialStageSet;
    /// None unless the tutorial is running.
    Ref<MetaGameTutorialId> CurrentTutorialId;
    /// It is over, or doesn't run for this player.
    bool CompletedTutorials = false;
    bool PassedMinimumForCardUpgradeFunctionality = false;
    /// The crate's unlocking began in this visit, so its end advances the tutorial.
    bool StartedCrateThisSession = false;
    Ref<MetaGameHand> metaGameHand;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Skip();
    void Resume();
    [[nodiscard]] MetagameTutorialState StageToResumeAt(int stored) const;

    int tutorialCompletionLevel = 4;
    Ref<DeveloperOption> forceTutorials;
    Ref<Object> tutorialCharacterManager;
    std::vector<Ref<MetaGameTutorialId>> tutorialIds;
    Ref<BIManager> biManager;
    int currentTutorialState = 0;
    float startTime = 0;
};

}  // namespace tarnex
