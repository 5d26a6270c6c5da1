#pragma once

#include <optional>
#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/event.h"

// The menu's view of how far the player is in the campaign.

namespace tarnex {

namespace TarnexMetagame {
class DInt;
class Player;
}  // namespace TarnexMetagame

class DeveloperOption;
class LoadingTaskId;
class LocalizedTextSetter;
class PlaceholderId;
class TutorialCollection;
class TutorialId;
class UiImage;
class UiText;

class CampaignTutorialProgress : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CampaignTutorialProgress>& type);

    /// The campaign battles that a player has won.
    [[nodiscard]] static TarnexMetagame::DInt& GetCampaignLevelForPlayer(TarnexMetagame::Player& player);
    [[nodiscard]] int MaxTutorialLevel() const;

    bool DoneTutorials = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void HandleProgress(int progress);

    /// Below this the campaign isn't optional.
    int numberOfTutorialsNeededBeforeNotSkipping = 0;
    Ref<TutorialCollection> tutorialCollection;
    EmptyEvent onTutorialsNotDone;
    EmptyEvent onTutorialsDone;
    Ref<DeveloperOption> forceTutorials;
    /// Optional: a task of the loading screen that the menu's arrival completes.
    Ref<LoadingTaskId> mainLoadedProcess;
    TarnexMetagame::Lifetime lifetime;
};

/// Shows a progress bar in place of other objects while the campaign lasts.
class CampaignProgressUI : public ZBBehaviour {
public:
    static void Describe(Type<CampaignProgressUI>& type);

private:
    void OnStart() override;
    void HandleProgress(int progress);

    std::vector<Ref<Object>> objectsToDisableDuringTutorial;
    Ref<Object> objectToEnableDuringTutorial;
    Ref<UiImage> progressBar;
    /// Read from the campaign when the bar first shows.
    int maxTutorialLevel = 0;
    Ref<LocalizedTextSetter> ratioTextSetter;
    Ref<PlaceholderId> firstNumber;
    Ref<PlaceholderId> secondsNumber;
    Ref<DeveloperOption> forceTutorials;
    TarnexMetagame::Lifetime lifetime;
};

/// Lets any text show the number of campaign battles won.
class CampaignTutorialLocalization : public ZBBehaviour {
public:
    static void Describe(Type<CampaignTutorialLocalization>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void PlayerLoaded(const std::shared_ptr<TarnexMetagame::Player>& player);

    Ref<PlaceholderId> numTutorialsCompletedId;
    Ref<PlaceholderId> maxNumTutorialsId;
};

/// A row that names one battle of the campaign.
class CampaignSelectionEntry : public ZBBehaviour {
public:
    static void Describe(Type<CampaignSelectionEntry>& type);

    void Select(bool selected);
    void Set(const Ref<TutorialId>& campaignTitle);

private:
    void OnStart() override { Select(false); }

    Color normalColor;
    Color selectedColor;
    Ref<UiImage> background;
    Ref<UiText> title;
};

/// Lists the campaign's battles, one row each, with the next one to fight selected.
class CampaignLevelList : public ZBBehaviour {
public:
    static void Describe(Type<CampaignLevelList>& type);

private:
    void OnStart() override;
    void OnLateFrame() override;

    Ref<TutorialCollection> tutorialCollection;
    Ref<CampaignSelectionEntry> entryPrefab;
    /// Where the rows go; this object when empty.
    Ref<Object> parent;
    std::vector<Ref<CampaignSelectionEntry>> entries;
    /// Applied late in the frame, once the new rows have deselected themselves.
    std::optional<int> pendingProgress;
    TarnexMetagame::Lifetime lifetime;
};

}  // namespace tarnex
