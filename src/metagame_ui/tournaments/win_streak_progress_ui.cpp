/*
 * Draws the progress screen of the tournament that the player is in: the ladder, the buttons, the
 * final prize and the message for a long streak. UpdateScreen drives it all, on enabling or when
 * called from outside, and needs an active tournament with a matching config. The tiers come from
 * the tournament's definition, while wins, loss, recovery deadline and gems spent are read from
 * the player's stored run. Bars are kept between updates and rebuilt only when the number of tiers
 * changes. The number of wins serves as an index into the ladder, so bar 0 is the state before the
 * first win.
 */
#include "metagame_ui/tournaments/win_streak_progress_ui.h"

#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "metagame/client_player_loader.h"
#include "metagame/player_league.h"
#include "metagame/playfab_item.h"
#include "metagame_ui/crates/crate_contents.h"
#include "metagame_ui/tournaments/win_streak_join_panel.h"
#include "ui/widgets/hms_timer.h"

namespace tarnex {
namespace {

/// As a share of the last one's height.
constexpr float kFirstBarHeight = 0.3f;

// Refers into the loaded player data instead of copying it. The callers ask again at each use and
// so keep no reference between updates.
const TarnexMetagame::PlayerTournamentState& CurrentRun() {
    return ClientPlayerLoader::Player()->UserReadOnlyData.TournamentState.Value;
}

}  // namespace

TARNEX_REGISTER(WinStreakChallengeRoundBar);

void WinStreakChallengeRoundBar::Describe(Type<WinStreakChallengeRoundBar>& type) {
    type.Field<&WinStreakChallengeRoundBar::CurrentRoundShipIndicator>("CurrentRoundShipIndicator")
        .Field<&WinStreakChallengeRoundBar::DefeatedText>("DefeatedText")
        .Field<&WinStreakChallengeRoundBar::VerticalBarRect>("VerticalBarRect")
        .Field<&WinStreakChallengeRoundBar::VerticalBarImage>("VerticalBarImage")
        .Field<&WinStreakChallengeRoundBar::ShineImage>("ShineImage")
        .Field<&WinStreakChallengeRoundBar::RoundText>("RoundText")
        .Field<&WinStreakChallengeRoundBar::RewardRoot>("RewardRoot")
        .Field<&WinStreakChallengeRoundBar::CrateGraphic>("CrateGraphic")
        .Field<&WinStreakChallengeRoundBar::CrateNameText>("CrateNameText");
}

TARNEX_REGISTER(WinStreakChallengeVictoryScreen);

void WinStreakChallengeVictoryScreen::Describe(Type<WinStreakChallengeVictoryScreen>& type) {
    type.Field<&WinStreakChallengeVictoryScreen::outcomeMessage>("outcomeMessage")
        .Field<&WinStreakChallengeVictoryScreen::finishedWithGold>("finishedWithGold")
        .Field<&WinStreakChallengeVictoryScreen::madeItToSilverMatch>("madeItToSilverMatch")
        .Field<&WinStreakChallengeVictoryScreen::madeItToBronzeMatch>("madeItToBronzeMatch")
        .Method<&WinStreakChallengeVictoryScreen::SetPlacement>("SetPlacement");
}

// Eight wins or more count as gold, exactly 7 as silver and exactly 6 as bronze. Anything lower is
// logged and leaves the former message in place, so UpdateScreen calls this only from the bronze
// streak up.
void WinStreakChallengeVictoryScreen::SetPlacement(int placement) {
    if (placement >= WinStreakChallengeManager::kGoldStreak) {
        outcomeMessage->SetContentId(finishedWithGold);
    } else if (placement == WinStreakChallengeManager::kSilverStreak) {
        outcomeMessage->SetContentId(madeItToSilverMatch);
    } else if (placement == WinStreakChallengeManager::kBronzeStreak) {
        outcomeMessage->SetContentId(madeItToBronzeMatch);
    } else {
        LogError("Placement out of bounds");
    }
}

TARNEX_REGISTER(WinStreakProgressUI);

void WinStreakProgressUI::Describe(Type<WinStreakProgressUI>& type) {
    type.Field<&WinStreakProgressUI::playfabItems>("playfabItems")
        .Field<&WinStreakProgressUI::bronzeShineColor>("bronzeShineColor")
        .Field<&WinStreakProgressUI::silverShineColor>("silverShineColor")
        .Field<&WinStreakProgressUI::goldShineColor>("goldShineColor")
        .Field<&WinStreakProgressUI::blueBarColor>("blueBarColor")
        .Field<&WinStreakProgressUI::redBarColor>("redBarColor")
        .Field<&WinStreakProgressUI::bronzeBarColor>("bronzeBarColor")
        .Field<&WinStreakProgressUI::silverBarColor>("silverBarColor")
        .Field<&WinStreakProgressUI::goldBarColor>("goldBarColor")
        .Field<&WinStreakProgressUI::tournamentNameText>("tournamentNameText")
        .Field<&WinStreakProgressUI::headerIcon>("headerIcon")
        .Field<&WinStreakProgressUI::roundBarParent>("roundBarParent")
        .Field<&WinStreakProgressUI::roundBarPrefab>("roundBarPrefab")
        .Field<&WinStreakProgressUI::manager>("manager")
        .Field<&WinStreakProgressUI::battleButton>("battleButton")
        .Field<&WinStreakProgressUI::giveUpButton>("giveUpButton")
        .Field<&WinStreakProgressUI::continueButton>("continueButton")
        .Field<&WinStreakProgressUI::continueButtonButton>("continueButtonButton")
        .Field<&WinStreakProgressUI::continueButtonText>("continueButtonText")
        .Field<&WinStreakProgressUI::continueButtonTimer>("continueButtonTimer")
        .Field<&WinStreakProgressUI::continueButtonTimerRoot>("continueButtonTimerRoot")
        .Field<&WinStreakProgressUI::contentsDisplay>("contentsDisplay")
        .Field<&WinStreakProgressUI::victoryScreen>("victoryScreen");
}

void WinStreakProgressUI::OnEnable() { UpdateScreen(); }

// Redraws everything from the current player data and can be repeated at any time while the player
// is in a tournament.
void WinStreakProgressUI::UpdateScreen() {
    const Tournament* tournament = ClientPlayerLoader::Player()->GetActiveTournament();
    Assert(tournament, "Player had no active tournament!");
    const WinStreakJoinPanelConfig* config = manager->GetConfigFor(tournament->DisplayName);
    Assert(config, "Couldn't find config for %", tournament->DisplayName);
    config->SetVisualsFor(*headerIcon, *tournamentNameText);
    tournamentNameText->SetValue(PlaceholderId::Dynamic, tournament->DisplayName);

    ShowLadder(*tournament);
    ShowButtons();
    ShowFinalReward(*tournament);

    const int wins = CurrentRun().WinStreakProgress.Value();
    // Only the wins count here, not whether the streak is broken: a run that is lost after 6 wins
    // still shows the bronze message.
    const bool longStreak = wins >= WinStreakChallengeManager::kBronzeStreak;
    victoryScreen->GetObject().SetActive(longStreak);
    if (longStreak) victoryScreen->SetPlacement(wins);
}

void WinStreakProgressUI::ShowLadder(const Tournament& tournament) {
    // After giving up, the player may join a tournament of another length.
    if (roundBars.size() != tournament.Tiers.size()) {
        // The exchange leaves the vector empty, so the loop that follows builds the whole ladder
        // and not just the difference.
        for (const auto& bar : std::exchange(roundBars, {})) Destroy(bar->GetObject());
        while (roundBars.size() < tournament.Tiers.size())
            roundBars.push_back(Instantiate(roundBarPrefab, roundBarParent));
    }

    const int progress = CurrentRun().WinStreakProgress.Value();
    const int last = static_cast<int>(roundBars.size()) - 1;
    // Both arrays are indexed by metal, from 0 for plain to 3 for gold, and must keep the same
    // order.
    const std::array barColors = {blueBarColor, bronzeBarColor, silverBarColor, goldBarColor};
    const std::array shineColors = {Color::Clear(), bronzeShineColor, silverShineColor, goldShineColor};
    int metal = 0;
    for (int i = 0; i <= last; ++i) {
        const TarnexMetagame::WinStreakTier& tier = At(tournament.Tiers, i);
        const WinStreakChallengeRoundBar& bar = *At(roundBars, i);
        bar.RoundText->SetValue(PlaceholderId::Dynamic, i + 1);
        // Goes from 0 at the first bar to 1 at the last. With 9 bars, bar 4 gets 0.5 and so a
        // height of 0.3 + 0.7 * 0.5 = 0.65. A lone bar gets full height, which also avoids a
        // division by zero.
        const float rise = last > 0 ? static_cast<float>(i) / static_cast<float>(last) : 1;
        bar.VerticalBarRect->SetAnchorMax({bar.VerticalBarRect->AnchorMax().x, Lerp(kFirstBarHeight, 1.0f, rise)});
        // A tier counts as reached once the wins equal its index, so with 3 wins the crates on
        // bars 0 to 3 are shown open.
        ShowReward(bar, tier.ChestReward, progress >= i);
        bar.CurrentRoundShipIndicator->SetActive(i == progress);

        // The maximum carries a metal upwards: if tier 4 is the bronze cutoff and tier 5 has no
        // mark, bar 5 is bronze too. Gold is tested first, so a tier with several marks takes the
        // highest.
        metal = std::max(metal, tier.IsGoldCutoff ? 3 : tier.IsSilverCutoff ? 2 : tier.IsBronzeCutoff ? 1 : 0);
        // A loss doesn't move the progress, so the bar with the ship is also the one that was
        // lost. After 3 wins and a loss, that is bar 3, labelled as round 4.
        const bool lostHere = i == progress && CurrentRun().WinStreakBroken.Value();
        bar.DefeatedText->SetActive(lostHere);
        bar.VerticalBarImage->SetColor(lostHere ? redBarColor : At(barColors, metal));
        // Index 0 is the clear colour, so a lost bar has no shine whatever its metal.
        bar.ShineImage->SetColor(At(shineColors, lostHere ? 0 : metal));
    }
}

// A tier without a crate hides the whole reward part and returns before the item lookup, which
// would trip the Assert on an empty name.
void WinStreakProgressUI::ShowReward(const WinStreakChallengeRoundBar& bar, const std::string& crate,
                                     bool reached) const {
    bar.RewardRoot->SetActive(!crate.empty());
    if (crate.empty()) return;
    const Ref<PlayfabItem> visuals = playfabItems->FindByName(crate);
    Assert(visuals, "Item was null %", crate);
    // Skeleton, skin and animation are assigned before Initialize, so that it starts from this
    // crate's values even on a reused bar.
    bar.CrateGraphic->skeletonData = visuals->SkeletonDataAsset();
    bar.CrateGraphic->initialSkin = visuals->Skin();
    bar.CrateGraphic->ZorbelAnimationName = reached ? "OpenedLoop" : "IdleLoop";
    bar.CrateGraphic->Initialize(true);
    bar.CrateNameText->SetContentId(visuals->NameContent());
}

// A running streak offers only the battle button. A broken one offers giving up or paying to
// continue, the latter with a timer.
void WinStreakProgressUI::ShowButtons() {
    const bool broken = CurrentRun().WinStreakBroken.Value();
    battleButton->SetActive(!broken);
    for (const auto& part : {giveUpButton, continueButton, continueButtonTimerRoot}) part->SetActive(broken);
    // The cost and the timer matter only after a loss.
    if (!broken) return;

    continueButtonText->SetValue(PlaceholderId::Dynamic, WinStreakChallengeManager::GetCurrentCostToRecover());
    // When the time is up the continue button stays visible but can't be pressed, which leaves
    // giving up as the way on.
    const auto onTick = [this](HoursMinutesSeconds) {
        continueButtonButton->SetInteractable(continueButtonTimer->SecondsLeft > 0);
    };
    continueButtonTimer->StartTimer(CurrentRun().WinStreakRecoverTimeout.Value(), {this, onTick});
}

// Shows the least that the crate holds, by rarity, with gems added for recoveries: a minimum of 20
// gems after 50 spent shows 70. Fails if no tier has a crate.
void WinStreakProgressUI::ShowFinalReward(const Tournament& tournament) const {
    using enum TarnexMetagame::EntityRarityDefinition;
    const std::string& type = FinalRewardOf(tournament);
    // Won in the player's league.
    const auto contents = Singletons().Get<PlayerLeague>()->ContentsOf(type);
    Assert(contents.has_value(), "No contents for the crate %", type);
    // Refers into the local contents, so it is good only within this method.
    const CrateDisplayMetadata& crate = *contents;
    // The top of the ladder also pays back every gem that the run has cost.
    contentsDisplay->Setup(CrateContentsDisplay::GetMin(crate, Common), CrateContentsDisplay::GetMin(crate, Rare),
                           CrateContentsDisplay::GetMin(crate, Epic), crate.GoldMin,
                           crate.GemsMin + CurrentRun().WinStreakRecoverySpent.Value(),
                           tournament.TournamentPointReward);
}

}  // namespace tarnex
