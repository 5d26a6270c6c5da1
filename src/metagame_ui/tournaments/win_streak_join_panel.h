#pragma once

#include "metagame_rules/model/title_data.h"
#include "metagame_ui/tournaments/win_streak_challenge_manager.h"

namespace tarnex {

class CrateContentsDisplay;
class CrateDisplay;
class PlaceholderId;
class PlayfabItemList;
class UiSkeleton;

/// The crate of the highest tier that has one. Throws when none has.
[[nodiscard]] const std::string& FinalRewardOf(const TarnexMetagame::TournamentDefinition& tournament);

/// One tournament's prize and fee.
class WinStreakJoinPanel final : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakJoinPanel>& type);

    void Setup(const WinStreakJoinPanelConfig& config, const TarnexMetagame::TournamentDefinition& tournament,
               const TarnexMetagame::ActiveTournament& active);
    void TryJoinTournament();
    void OnRulesButtonClicked() const { Assert(isSetup, "The panel was not set up"); }

private:
    Ref<PlayfabItemList> itemList;
    Ref<UiImage> headerImage;
    Ref<LocalizedTextSetter> headerText;
    /// Both are told the wins that complete the tournament.
    Ref<LocalizedTextSetter> goalText;
    Ref<LocalizedTextSetter> rulesText;
    Ref<Object> crateAnimationRoot;
    Ref<UiSkeleton> crateGraphic;
    Ref<CrateContentsDisplay> contentsDisplay;
    Ref<LocalizedTextSetter> joinButtonText;

    std::string tournamentId;
    int entryGemCost = 0;
    bool isSetup = false;
};

/// A panel for each running tournament.
class WinStreakChallengeJoinWindow final : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakChallengeJoinWindow>& type);

private:
    void OnEnable() override;

    Ref<Object> panelRoot;
    Ref<WinStreakJoinPanel> tournamentPanelPrefab;
    Ref<WinStreakChallengeManager> manager;
    bool spawned = false;
};

/// The crates for the best places when a tournament period ends.
class WinStreakChallengeRewardsModal final : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakChallengeRewardsModal>& type);

    void Initialize();

private:
    void OnEnable() override;

    Ref<CrateDisplay> tournamentRewardPrefab;
    Ref<Object> rewardsParent;
    Ref<PlayfabItemList> playFabItems;
    Ref<ContentId> singleRankId;
    Ref<ContentId> rangeRankId;
    Ref<PlaceholderId> minPlaceholderId;
    Ref<PlaceholderId> maxPlaceholderId;
    std::vector<Ref<CrateDisplay>> cards;
};

}  // namespace tarnex
