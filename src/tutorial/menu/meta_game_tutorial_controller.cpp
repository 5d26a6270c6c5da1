/*
 * Runs the menu tutorial as a numbered row of stages and tells the menu which one is current. At
 * creation it either skips the tutorial or resumes it from the stage kept in the preferences, and
 * only then registers itself for others to find. AdvanceTutorial and RewindTutorial change and
 * save the number through IncrementProgress, then StartTutorialAtStage broadcasts the matching id.
 * Passing the last stage leads to FinishTutorial, which records completion in the player's PlayFab
 * data. Progress is thus kept on the device, completion with the account.
 */
#include "tutorial/menu/meta_game_tutorial_controller.h"

#include "base/preferences.h"
#include "foundation/extensions.h"
#include "foundation/logging/developer_option.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "platform/playfab_client_api.h"
#include "startup/game_restart_manager.h"
#include "startup/login/player_login.h"
#include "tutorial/menu/meta_game_hand.h"

namespace tarnex {
namespace {

using enum MetagameTutorialState;

// Counts on ClickBattleButton being the last stage; one placed after it would be taken as past the
// end.
constexpr int kStageCount = static_cast<int>(ClickBattleButton) + 1;
constexpr const char* kCompletedKey = PlayerLogin::METAGAME_TUTORIAL_COMPLETE_KEY;
constexpr const char* kCompletedValue = "done";

}  // namespace

TARNEX_REGISTER(MetaGameTutorialId);
TARNEX_REGISTER(MetaGameTutorialController);

void MetaGameTutorialController::Describe(Type<MetaGameTutorialController>& type) {
    type.Field<&MetaGameTutorialController::tutorialCompletionLevel>("tutorialCompletionLevel")
        .Field<&MetaGameTutorialController::forceTutorials>("forceTutorials")
        .Field<&MetaGameTutorialController::tutorialCharacterManager>("tutorialCharacterManager")
        .Field<&MetaGameTutorialController::tutorialIds>("tutorialIds")
        .Field<&MetaGameTutorialController::metaGameHand>("metaGameHand")
        .SingletonRef<&MetaGameTutorialController::biManager>("biManager")
        .Method<&MetaGameTutorialController::AdvanceTutorial>("AdvanceTutorial");
}

void MetaGameTutorialController::OnCreate() {
    ZBBehaviour::OnCreate();
    const int level = ClientPlayerLoader::Player()->UserReadOnlyData.CampaignLevel.Value.Value();
    try {
        // Both conditions must hold to resume: a level below the completion level and the option
        // switched on.
        level < tutorialCompletionLevel && forceTutorials->Value() ? Resume() : Skip();
    } catch (const std::exception& error) {
        LogError(
            "Something super awful happened. Exception during GetUserDataCallback(). Force finishing tutorial. "
            "currentTutorialState: %, exception: %",
            currentTutorialState, error);
        // Completing it here stores the key that Resume looks for, so the restart doesn't run into
        // the same stage again. The return leaves the controller unregistered, and components
        // waiting for it get nothing.
        FinishTutorial();
        Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::GameError);
        return;
    }
    // Comes last so that whoever finds the controller sees the flags and the current id already
    // settled. The price is that they miss the first broadcast and must read CurrentTutorialId.
    Singletons().Register(this);
}

void MetaGameTutorialController::OnDestroy() { Singletons().Withdraw(this); }

// Sets the flags for this session only; unlike FinishTutorial it sends nothing and records no
// completion.
void MetaGameTutorialController::Skip() {
    CompletedTutorials = PassedMinimumForCardUpgradeFunctionality = true;
    TurnOffMetaGameTutorialObjects();
}

void MetaGameTutorialController::Resume() {
    if (Singletons().Get<PlayerLogin>()->PlayerInfo.UserData.Contains(kCompletedKey)) {
        LogInfo("completed");
        Skip();
        return;
    }
    LogInfo("not completed");
    currentTutorialState = static_cast<int>(StageToResumeAt(GetTutorialProgressFromPlayerPrefs()));
    // Saves the stage actually resumed, which may lie before or after the stored one.
    SaveMetagameTutorialProgress();
    StartTutorialAtStage(currentTutorialState);
}

// A stage that needs an open window can't be resumed, so each goes to the nearest that starts from the bare menu.
MetagameTutorialState MetaGameTutorialController::StageToResumeAt(int stored) const {
    // kStageCount itself is out of range too; IncrementProgress saves that number once the last
    // stage is passed.
    if (!Between(stored, 0, kStageCount - 1)) {
        LogError("currentTutorialState was out of bounds, force completing tutorial. Value: %", stored);
        return ClickBattleButton;
    }
    const auto stage = static_cast<MetagameTutorialState>(stored);
    // The tests run in the order of the stages and the first that fits wins, so each covers only
    // what the ones above it left over.
    if (stage <= ClickToStartOpeningChest) return ClickToOpenCrateModal;
    if (stage <= ClickToOpenChest) return ClickToOpenChest;
    return stage <= UpgradeButton ? TransitionToRoster : ClickBattleButton;
}

std::string MetaGameTutorialController::GetMetagameTutorialProgressKey() {
    // The account's id is part of the key, so players sharing a device keep separate progress.
    return "metagame-tutorial-progress-" + ClientPlayerLoader::Player()->AccountInfo.PlayFabId;
}

int MetaGameTutorialController::GetTutorialProgressFromPlayerPrefs() {
    return Preferences::GetInt(GetMetagameTutorialProgressKey());
}

void MetaGameTutorialController::SaveMetagameTutorialProgress() {
    LogInfo("Saving menu tutorial stage %", currentTutorialState);
    Preferences::SetInt(GetMetagameTutorialProgressKey(), currentTutorialState);
    Preferences::Save();
    LogInfo("Just added to Prefs, the value from Prefs is %", GetTutorialProgressFromPlayerPrefs());
}

void MetaGameTutorialController::StartTutorialAtStage(int stage) {
    Assert(stage < kStageCount, "There is no tutorial stage %", stage);
    currentTutorialState = stage;
    // Set before the broadcast, so listeners already see it. It isn't taken back by a rewind.
    if (stage > static_cast<int>(TransitionToRoster)) PassedMinimumForCardUpgradeFunctionality = true;
    if (stage == 0) {
        startTime = Time::Now();
        biManager->RecordTutorialStart(BIAnalyticsKey);
    }
    // The stage's number is its index in the list, so tutorialIds must be in the order of the
    // enum. The id is stored before the event fires because listeners compare themselves with
    // CurrentTutorialId while handling it.
    CurrentTutorialId = At(tutorialIds, stage);
    LogInfo("tutorial id: %", CurrentTutorialId->Name());
    OnTutorialStageSet.Fire(CurrentTutorialId);
}

bool MetaGameTutorialController::IncrementProgress(int howMuch) {
    // Never goes below the first stage: a rewind from 0 stays at 0. One step on from the last
    // stage gives kStageCount, which finishes the tutorial.
    const int next = std::max(currentTutorialState + howMuch, 0);
    const bool finished = next >= kStageCount;
    if (finished) FinishTutorial();
    currentTutorialState = next;
    SaveMetagameTutorialProgress();
    return finished;
}

void MetaGameTutorialController::AdvanceTutorial() {
    LogInfo("start of AdvanceTutorial %", currentTutorialState);
    // Must come before the new stage starts. The hand plays its requests in order, so a hide made
    // after the broadcast would take away the hand a listener has just asked for.
    HideHand();
    // After the last stage there is nothing to start, and no broadcast goes out.
    if (!IncrementProgress(1)) StartTutorialAtStage(currentTutorialState);
    if (currentTutorialState == static_cast<int>(WaitingForCrate)) StartedCrateThisSession = true;
    LogInfo("end of AdvanceTutorial %", currentTutorialState);
}

void MetaGameTutorialController::RewindTutorial() {
    HideHand();
    IncrementProgress(-1);
    StartTutorialAtStage(currentTutorialState);
}

void MetaGameTutorialController::FinishTutorial() {
    LogInfo("FinishTutorial(): %", currentTutorialState);
    // Also written to the local copy, which is the one Resume checks, so completion holds without
    // fetching the data again.
    Singletons().Get<PlayerLogin>()->PlayerInfo.UserData[kCompletedKey].Value = kCompletedValue;
    UpdateUserDataRequest request{.Permission = UserDataPermission::Public};
    request.Data[kCompletedKey] = kCompletedValue;
    request.Critical = true;
    PlayFabClientAPI::Call(request);

    CompletedTutorials = true;
    TurnOffMetaGameTutorialObjects();
    biManager->RecordTutorialComplete(BIAnalyticsKey, Time::Now() - startTime);
    // With no current id, no listener's stage matches any more.
    CurrentTutorialId = nullptr;
}

void MetaGameTutorialController::TurnOffMetaGameTutorialObjects() {
    if (tutorialCharacterManager) tutorialCharacterManager->SetActive(false);
    GetObject().SetActive(false);
}

// Gives the stage's number, so two ids can be compared by their order. The id must not be null and
// must be in the list.
int MetaGameTutorialController::GetTutorialIndex(const Ref<MetaGameTutorialId>& id) const {
    Assert(id, "id was null");
    const auto found = std::ranges::find(tutorialIds, id);
    if (found == tutorialIds.end()) {
        Assert(false, "Tutorial ID '%' wasn't in list. Contents of list: %", id->Name(),
               StringSeparate(tutorialIds, [](const auto& listed) { return listed->Name(); }, ", "));
    }
    return static_cast<int>(found - tutorialIds.begin());
}

// Like the other hand calls below, this does nothing when no hand is assigned, so callers needn't
// check.
void MetaGameTutorialController::HideHand() {
    if (metaGameHand) metaGameHand->HideHand();
}

void MetaGameTutorialController::ShowHand() {
    if (metaGameHand) metaGameHand->ShowHand();
}

void MetaGameTutorialController::ShowHand(Vec3 worldPosition) {
    if (metaGameHand) metaGameHand->ShowHand(worldPosition);
}

void MetaGameTutorialController::RotateHand(float angle) {
    if (metaGameHand) metaGameHand->RotateHand(angle);
}

void MetaGameTutorialController::FaceHand(ScreenSide side) {
    if (metaGameHand) metaGameHand->FlipHand(side);
}

void MetaGameTutorialController::HideImmediate() {
    if (metaGameHand) metaGameHand->HideImmediate();
}

}  // namespace tarnex
