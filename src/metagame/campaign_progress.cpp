/*
 * Follows the player's campaign level and shows it in the menu: as tutorial state, as a progress
 * bar, in localized texts and in a list of levels. Three of the components get the level through
 * FollowProgress, once at start and again after each change. CampaignTutorialProgress registers
 * itself in OnCreate, because CampaignProgressUI asks it for the number of tutorials in OnStart.
 * CampaignTutorialLocalization waits for the player-loaded event instead.
 */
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
    // Needs a loaded player. The level is part of that player and the callback below holds a
    // reference to it, so the lifetime passed in must not outlast the player.
    auto& level = CampaignTutorialProgress::GetCampaignLevelForPlayer(*ClientPlayerLoader::Player());
    onProgress(level.Value());
    level.OnChanged.ClientEvt.Add([onProgress, &level] { onProgress(level.Value()); }, lifetime);
}

}  // namespace

TARNEX_REGISTER(CampaignTutorialProgress);
TARNEX_REGISTER(CampaignProgressUI);
TARNEX_REGISTER(CampaignTutorialLocalization);
TARNEX_REGISTER(CampaignSelectionEntry);
TARNEX_REGISTER(CampaignLevelList);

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

// Also the progress at which the campaign is complete: with five tutorials, levels 0 to 4 are
// still inside it and 5 is past the end.
int CampaignTutorialProgress::MaxTutorialLevel() const {
    return static_cast<int>(tutorialCollection->Tutorials().size());
}

void CampaignTutorialProgress::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    // Reports this part of the menu as loaded, if a process to report is assigned.
    if (mainLoadedProcess) Singletons().Get<LoadingScreen>()->CompleteTask(mainLoadedProcess);
}

void CampaignTutorialProgress::OnStart() {
    FollowProgress(lifetime, {this, &CampaignTutorialProgress::HandleProgress});
}

// Takes back the registration from OnCreate, so that lookups do not find a destroyed object.
void CampaignTutorialProgress::OnDestroy() { Singletons().Withdraw(this); }

// Runs at start and at each change, so the events can fire more than once. With a threshold of 2
// and five tutorials, level 1 invokes onTutorialsNotDone if tutorials are forced, level 3 only
// starts the menu music, and level 5 starts the music, sets DoneTutorials and invokes
// onTutorialsDone.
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

void CampaignProgressUI::OnStart() {
    maxTutorialLevel = Singletons().Get<CampaignTutorialProgress>()->MaxTutorialLevel();
    FollowProgress(lifetime, {this, &CampaignProgressUI::HandleProgress});
}

void CampaignProgressUI::HandleProgress(int progress) {
    // Switching off forced tutorials ends the campaign display at any level. For levels from 0 up,
    // the comparison also keeps the division below from having a zero divisor.
    const bool inCampaign = progress < maxTutorialLevel && forceTutorials->Value();
    if (inCampaign) {
        // Both sides are converted first, as an integer division would give 0 for every level in
        // the campaign. Level 1 of 4 fills 0.25 of the bar.
        progressBar->SetFillAmount(static_cast<float>(progress) / static_cast<float>(maxTutorialLevel));
        ratioTextSetter->SetValue(firstNumber, progress);
        ratioTextSetter->SetValue(secondsNumber, maxTutorialLevel);
    }
    // Set in both directions at each call, so the menu changes over as soon as the last tutorial
    // is done.
    objectToEnableDuringTutorial->SetActive(inCampaign);
    for (const Ref<Object>& object : objectsToDisableDuringTutorial) object->SetActive(!inCampaign);
}

void CampaignTutorialLocalization::Describe(Type<CampaignTutorialLocalization>& type) {
    type.Field<&CampaignTutorialLocalization::numTutorialsCompletedId>("numTutorialsCompletedId")
        .Field<&CampaignTutorialLocalization::maxNumTutorialsId>("maxNumTutorialsId");
}

void CampaignTutorialLocalization::OnEnable() {
    // Paired with the removal in OnDisable, so a disabled component is not called and enabling it
    // again does not subscribe twice.
    ClientPlayerLoader::OnPlayerLoaded += {this, &CampaignTutorialLocalization::PlayerLoaded};
}

void CampaignTutorialLocalization::OnDisable() {
    ClientPlayerLoader::OnPlayerLoaded -= {this, &CampaignTutorialLocalization::PlayerLoaded};
}

// The menu is made anew at every visit, and each visit registers again what the last one left.
void CampaignTutorialLocalization::PlayerLoaded(const std::shared_ptr<TarnexMetagame::Player>& player) {
    const Ref<LocalizationManager> localization = Singletons().Get<LocalizationManager>();
    localization->UnregisterReplacement(numTutorialsCompletedId);
    // The second id is optional, so it is tested here and again at registration; the first must be
    // assigned.
    if (maxNumTutorialsId) localization->UnregisterReplacement(maxNumTutorialsId);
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
    // Removes the word wherever it stands: "TutorialForest" is shown as "Forest".
    title->SetText(ReplaceAll(campaignTitle->Name(), "Tutorial", ""));
}

void CampaignLevelList::Describe(Type<CampaignLevelList>& type) {
    type.Field<&CampaignLevelList::tutorialCollection>("tutorialCollection")
        .Field<&CampaignLevelList::entryPrefab>("entryPrefab")
        .Field<&CampaignLevelList::parent>("parent");
}

void CampaignLevelList::OnStart() {
    for (const Ref<TutorialId>& level : tutorialCollection->Tutorials()) {
        // Without an assigned parent the entries are placed under this object. They are stored in
        // the order of the collection, which OnLateFrame relies on when it compares an entry's
        // index with the level.
        const Ref<CampaignSelectionEntry> entry = Instantiate(entryPrefab, parent ? parent : Ref<Object>(&GetObject()));
        entry->Set(level);
        entries.push_back(entry);
    }
    // Only notes the level and leaves the colouring to OnLateFrame, so several changes within a
    // frame end in one update with the last value. The entries already exist when the first call
    // comes.
    FollowProgress(lifetime, {this, [this](int progress) { pendingProgress = progress; }});
}

// The player's level counts the battles won, so it is also the index of the next one.
void CampaignLevelList::OnLateFrame() {
    if (!pendingProgress) return;
    // Each entry is set, so the previous choice is cleared in the same pass. With five entries,
    // level 2 selects the third and level 5 selects none.
    for (int index = 0; const Ref<CampaignSelectionEntry>& entry : entries) entry->Select(index++ == *pendingProgress);
    // Cleared so that later frames do nothing until the level changes again.
    pendingProgress.reset();
}

}  // namespace tarnex
