#include "metagame/campaign_progress.h"

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "foundation/logging/developer_option.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "services/audio/audio_manager.h"
#include "tutorial/tutorial_id.h"
#include "ui/overlays/loading_screen.h"

namespace tarnex {
namespace {

/// Calls back now, and after each change for as long as `lifetime` lasts.
void FollowProgress(TarnexMetagame::Lifetime& lifetime, const Callback<int>& onProgress) {
    auto& level = CampaignTutorialProgress::GetCampaignLevelForPlayer(*ClientPlayerLoader::Player());
    onProgress(level.Value());
    level.OnChanged.ClientEvt.Add([onProgress, &level] { onProgress(level.Value()); }, lifetime);
}

}  // namespace

TARNEX_REGISTER(CampaignTutorialProgress);
TARNEX_REGISTER(CampaignProgressUI);
TARNEX_REGISTER(CampaignTutorialLocalization);
TARNEX_REGISTER(CampaignSelectionEntry);

void CampaignTutorialProgress::Describe(Type<CampaignTutorialProgress>& type) {
    using Self = CampaignTutorialProgress;
    type.Field<&Self::numberOfTutorialsNeededBeforeNotSkipping>("numberOfTutorialsNeededBeforeNotSkipping")
        .Field<&Self::tutorialCollection>("tutorialCollection")
        .Field<&Self::onTutorialsNotDone>("onTutorialsNotDone")
        .Field<&Self::onTutorialsDone>("onTutorialsDone")
        .Field<&Self::forceTutorials>("forceTutorials")
        .Field<&Self::mainLoadedProcess>("mainLoadedProcess");
}

TarnexMetagame::DInt& CampaignTutorialProgress::GetCampaignLevelForPlayer(TarnexMetagame::Player& player) {
    return player.UserReadOnlyData.CampaignLevel.Value;
}

int CampaignTutorialProgress::MaxTutorialLevel() const {
    return static_cast<int>(tutorialCollection->Tutorials().size());
}

void CampaignTutorialProgress::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    if (mainLoadedProcess) Singletons().Get<LoadingScreen>()->CompleteTask(mainLoadedProcess);
}

void CampaignTutorialProgress::OnStart() {
    FollowProgress(lifetime, {this, &CampaignTutorialProgress::HandleProgress});
}

void CampaignTutorialProgress::OnDestroy() { Singletons().Withdraw(this); }

void CampaignTutorialProgress::HandleProgress(int progress) {
    LogInfo("progress: %", progress);
    if (progress < numberOfTutorialsNeededBeforeNotSkipping) {
        DoneTutorials = false;
        if (forceTutorials->Value()) onTutorialsNotDone.Invoke();
        return;
    }
    AudioManager::PlayMenuMusic();
    DoneTutorials = progress >= MaxTutorialLevel();
    if (DoneTutorials) onTutorialsDone.Invoke();
}

void CampaignProgressUI::Describe(Type<CampaignProgressUI>& type) {
    type.Field<&CampaignProgressUI::objectsToDisableDuringTutorial>("objectsToDisableDuringTutorial")
        .Field<&CampaignProgressUI::objectToEnableDuringTutorial>("objectToEnableDuringTutorial")
        .Field<&CampaignProgressUI::progressBar>("progressBar")
        .Field<&CampaignProgressUI::ratioTextSetter>("ratioTextSetter")
        .Field<&CampaignProgressUI::firstNumber>("firstNumber")
        .Field<&CampaignProgressUI::secondsNumber>("secondsNumber")
        .Field<&CampaignProgressUI::forceTutorials>("forceTutorials");
}

void CampaignProgressUI::OnStart() { FollowProgress(lifetime, {this, &CampaignProgressUI::HandleProgress}); }

void CampaignProgressUI::HandleProgress(int progress) {
    const int levels = Singletons().Get<CampaignTutorialProgress>()->MaxTutorialLevel();
    const bool inCampaign = progress < levels && forceTutorials->Value();
    if (inCampaign) {
        progressBar->SetFillAmount(static_cast<float>(progress) / static_cast<float>(levels));
        ratioTextSetter->SetValue(firstNumber, progress);
        ratioTextSetter->SetValue(secondsNumber, levels);
    }
    objectToEnableDuringTutorial->SetActive(inCampaign);
    for (const Ref<Object>& object : objectsToDisableDuringTutorial) object->SetActive(!inCampaign);
}

void CampaignTutorialLocalization::Describe(Type<CampaignTutorialLocalization>& type) {
    type.Field<&CampaignTutorialLocalization::numTutorialsCompletedId>("numTutorialsCompletedId")
        .Field<&CampaignTutorialLocalization::maxNumTutorialsId>("maxNumTutorialsId");
}

void CampaignTutorialLocalization::OnEnable() {
    ClientPlayerLoader::OnPlayerLoaded += {this, &CampaignTutorialLocalization::PlayerLoaded};
}

void CampaignTutorialLocalization::OnDisable() {
    ClientPlayerLoader::OnPlayerLoaded -= {this, &CampaignTutorialLocalization::PlayerLoaded};
}

void CampaignTutorialLocalization::PlayerLoaded(const std::shared_ptr<TarnexMetagame::Player>& player) {
    const Ref<LocalizationManager> localization = Singletons().Get<LocalizationManager>();
    localization->RegisterReplacement(numTutorialsCompletedId,
                                      CampaignTutorialProgress::GetCampaignLevelForPlayer(*player));
    if (maxNumTutorialsId) localization->RegisterReplacement(maxNumTutorialsId, [] { return std::string(); });
}

void CampaignSelectionEntry::Describe(Type<CampaignSelectionEntry>& type) {
    type.Field<&CampaignSelectionEntry::normalColor>("normalColor")
        .Field<&CampaignSelectionEntry::selectedColor>("selectedColor")
        .Field<&CampaignSelectionEntry::background>("background")
        .Field<&CampaignSelectionEntry::title>("title");
}

void CampaignSelectionEntry::Select(bool selected) { background->SetColor(selected ? selectedColor : normalColor); }

void CampaignSelectionEntry::Set(const Ref<TutorialId>& campaignTitle) {
    title->SetText(ReplaceAll(campaignTitle->Name(), "Tutorial", ""));
}

}  // namespace tarnex
