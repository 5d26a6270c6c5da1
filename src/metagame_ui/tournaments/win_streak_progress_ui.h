/*
 * Declares the progress screen, the bars its ladder is made of and the message for a long streak.
 * The screen owns the logic: it instantiates one bar per tier and writes straight to the bar's
 * public parts, which is why the bar has no behaviour of its own. The victory screen is handed the
 * number of wins and picks its own text.
 */
#pragma once

#include "metagame_rules/model/title_data.h"
#include "metagame_ui/tournaments/win_streak_challenge_manager.h"

namespace tarnex {

class CrateContentsDisplay;
class HMSTimer;
class PlayfabItemList;
class UiButton;
class UiRect;
class UiSkeleton;

/// The parts of one step of the ladder.
class WinStreakChallengeRoundBar final : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakChallengeRoundBar>& type);

    Ref<Object> CurrentRoundShipIndicator;
    // Shown only on the bar where the streak broke.
    Ref<Object> DefeatedText;
    // Its upper anchor sets the height of the bar, and its horizontal anchor is left as it was.
    Ref<UiRect> VerticalBarRect;
    Ref<UiImage> VerticalBarImage;
    // Clear on plain bars and on the lost one.
    Ref<UiImage> ShineImage;
    Ref<LocalizedTextSetter> RoundText;
    // Hidden as a whole when the tier has no crate.
    Ref<Object> RewardRoot;
    Ref<UiSkeleton> CrateGraphic;
    Ref<LocalizedTextSetter> CrateNameText;
};

/// Congratulates on a long streak.
class WinStreakChallengeVictoryScreen final : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakChallengeVictoryScreen>& type);

    /// The number of wins, from the bronze streak up.
    void SetPlacement(int placement);

private:
    Ref<LocalizedTextSetter> outcomeMessage;
    // For 8 wins or more, whereas the two below stand for exactly 7 and 6.
    Ref<ContentId> finishedWithGold;
    Ref<ContentId> madeItToSilverMatch;
    Ref<ContentId> madeItToBronzeMatch;
};

/// The ladder of the tournament that the player is in.
class WinStreakProgressUI final : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakProgressUI>& type);

    void UpdateScreen();

private:
    using Tournament = TarnexMetagame::TournamentDefinition;

    void OnEnable() override;
    void ShowLadder(const Tournament& tournament);
    // The flag picks the opened or the idle animation of the crate.
    void ShowReward(const WinStreakChallengeRoundBar& bar, const std::string& crate, bool reached) const;
    void ShowButtons();
    void ShowFinalReward(const Tournament& tournament) const;

    Ref<PlayfabItemList> playfabItems;
    Color bronzeShineColor;
    Color silverShineColor;
    Color goldShineColor;
    Color blueBarColor;
    // Overrides the metal's colour on the lost bar.
    Color redBarColor;
    Color bronzeBarColor;
    Color silverBarColor;
    Color goldBarColor;
    Ref<LocalizedTextSetter> tournamentNameText;
    Ref<UiImage> headerIcon;
    Ref<Object> roundBarParent;
    Ref<WinStreakChallengeRoundBar> roundBarPrefab;
    Ref<WinStreakChallengeManager> manager;
    Ref<Object> battleButton;
    Ref<Object> giveUpButton;
    Ref<Object> continueButton;
    // Is disabled when the recovery time runs out, while continueButton is the object shown or
    // hidden with the loss.
    Ref<UiButton> continueButtonButton;
    Ref<LocalizedTextSetter> continueButtonText;
    Ref<HMSTimer> continueButtonTimer;
    Ref<Object> continueButtonTimerRoot;
    Ref<CrateContentsDisplay> contentsDisplay;
    Ref<WinStreakChallengeVictoryScreen> victoryScreen;
    // Bar i belongs to tier i and stands for i wins. Empty until the first update.
    std::vector<Ref<WinStreakChallengeRoundBar>> roundBars;
};

}  // namespace tarnex
