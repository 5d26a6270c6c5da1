/*
 * Fills the screens on which a player joins a win streak tournament and looks over the crates for
 * the best places. The first time the join window is enabled, it matches the running tournaments
 * by display name with their look and their definition, and makes a panel for those that have
 * both. A panel needs Setup before TryJoinTournament, which relies on the id and fee stored there.
 * The rewards modal stands apart from the panels and builds its cards anew from the title data.
 * Crate data comes through PlayerLeague in both, while the artwork is found by crate name in an
 * item list.
 */
#include "metagame_ui/tournaments/win_streak_join_panel.h"

#include <ranges>

#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/ui_image.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/funds.h"
#include "metagame/metagame_system.h"
#include "metagame/player_league.h"
#include "metagame/playfab_item.h"
#include "metagame_rules/actions/tournament_actions.h"
#include "metagame_ui/crates/crate_contents.h"

namespace tarnex {

// Walks the tiers from last to first, so rewards of "", "A", "", "B", "" give "B". The result
// refers into the tournament, which must outlive it.
const std::string& FinalRewardOf(const TarnexMetagame::TournamentDefinition& tournament) {
    for (const auto& tier : tournament.Tiers | std::views::reverse) {
        if (!tier.ChestReward.empty()) return tier.ChestReward;
    }
    Fail(tournament.DisplayName + " has no crate to win");
}

TARNEX_REGISTER(WinStreakJoinPanel);

// The id, the fee and the setup flag are left out, since they are filled at run time by Setup.
void WinStreakJoinPanel::Describe(Type<WinStreakJoinPanel>& type) {
    type.Field<&WinStreakJoinPanel::itemList>("itemList")
        .Field<&WinStreakJoinPanel::headerImage>("headerImage")
        .Field<&WinStreakJoinPanel::headerText>("headerText")
        .Field<&WinStreakJoinPanel::goalText>("goalText")
        .Field<&WinStreakJoinPanel::rulesText>("rulesText")
        .Field<&WinStreakJoinPanel::crateAnimationRoot>("crateAnimationRoot")
        .Field<&WinStreakJoinPanel::crateGraphic>("crateGraphic")
        .Field<&WinStreakJoinPanel::contentsDisplay>("contentsDisplay")
        .Field<&WinStreakJoinPanel::joinButtonText>("joinButtonText")
        .Method<&WinStreakJoinPanel::TryJoinTournament>("TryJoinTournament")
        .Method<&WinStreakJoinPanel::OnRulesButtonClicked>("OnRulesButtonClicked");
}

// The config gives the look, the definition gives fee, tiers and prize, and the active entry gives
// only the id to join by.
void WinStreakJoinPanel::Setup(const WinStreakJoinPanelConfig& config,
                               const TarnexMetagame::TournamentDefinition& tournament,
                               const TarnexMetagame::ActiveTournament& active) {
    // The exchange sets the flag and hands back its old value, so a second call on the same panel
    // trips the Assert.
    Assert(!std::exchange(isSetup, true), "The panel was set up before");
    tournamentId = active.ID;
    // Kept for TryJoinTournament, so that the fee checked there is the one shown on the button.
    entryGemCost = tournament.EntryGemCost;
    GetObject().SetName(tournament.DisplayName);

    config.SetVisualsFor(*headerImage, *headerText);
    joinButtonText->SetValue(PlaceholderId::Dynamic, entryGemCost);
    rulesText->SetContentId(config.RulesId);
    // The first tier stands for zero wins, so a ladder of 9 tiers is completed by 8.
    for (const auto& text : {goalText, rulesText}) text->SetValue(PlaceholderId::Dynamic, tournament.Tiers.size() - 1);

    const std::string& crate = FinalRewardOf(tournament);
    // The crate is won in the player's league.
    const auto contents = Singletons().Get<PlayerLeague>()->ContentsOf(crate);
    Assert(contents.has_value(), "No contents for the crate %", crate);
    contentsDisplay->Setup(*contents, tournament.TournamentPointReward);
    const Ref<PlayfabItem> visuals = itemList->FindByName(crate);
    // The item may be missing from the list, so it is tested before its skeleton is asked for.
    // Either gap hides the animation and is logged, while the contents set above stay on show.
    const bool animated = visuals && visuals->SkeletonDataAsset();
    crateAnimationRoot->SetActive(animated);
    if (animated) {
        visuals->ApplyTo(*crateGraphic);
    } else {
        LogError("No sprite for crate: %", crate);
    }
}

// The screen is chosen again both after a join and when joining is no longer open. Only a player
// short of gems leaves early, and then the panel stays as it is.
void WinStreakJoinPanel::TryJoinTournament() {
    // Joining may have closed while the panel was on screen.
    if (WinStreakChallengeManager::DecideScreen() == ScreenContext::WaitingForPlayerToJoin) {
        if (!FundsChecker::CheckIfHasEnoughFunds(entryGemCost, FundingType::Gems, {}, true, nullptr)) return;
        Singletons().Get<MetagameSystem>()->ExecuteAction(
            std::make_shared<TarnexMetagame::JoinTournamentAction>(tournamentId));
    }
    Singletons().Get<WinStreakChallengeManager>()->RedecideScreen();
}

TARNEX_REGISTER(WinStreakChallengeJoinWindow);

void WinStreakChallengeJoinWindow::Describe(Type<WinStreakChallengeJoinWindow>& type) {
    type.Field<&WinStreakChallengeJoinWindow::panelRoot>("panelRoot")
        .Field<&WinStreakChallengeJoinWindow::tournamentPanelPrefab>("tournamentPanelPrefab")
        .Field<&WinStreakChallengeJoinWindow::manager>("manager");
}

void WinStreakChallengeJoinWindow::OnEnable() {
    // The flag outlives disabling, so the panels from the first opening are kept and no second set
    // is added beside them.
    if (std::exchange(spawned, true)) return;
    const TarnexMetagame::TitleData& title = *ClientPlayerLoader::Player()->TitleData;
    for (const auto& active : title.TournamentStatus.ActiveTournaments) {
        const auto* config = manager->GetConfigFor(active.DisplayName);
        const auto* definition = title.TournamentConfiguration.Find(active.DisplayName);
        if (config && definition) {
            // The panel is new here, which meets the rule that Setup runs once per panel.
            Instantiate(tournamentPanelPrefab, panelRoot)->Setup(*config, *definition, active);
        } else {
            LogError("Couldn't find config for active tournament: %", active.DisplayName);
        }
    }
}

TARNEX_REGISTER(WinStreakChallengeRewardsModal);

void WinStreakChallengeRewardsModal::Describe(Type<WinStreakChallengeRewardsModal>& type) {
    type.Field<&WinStreakChallengeRewardsModal::tournamentRewardPrefab>("tournamentRewardPrefab")
        .Field<&WinStreakChallengeRewardsModal::rewardsParent>("rewardsParent")
        .Field<&WinStreakChallengeRewardsModal::playFabItems>("playFabItems")
        .Field<&WinStreakChallengeRewardsModal::singleRankId>("singleRankId")
        .Field<&WinStreakChallengeRewardsModal::rangeRankId>("rangeRankId")
        .Field<&WinStreakChallengeRewardsModal::minPlaceholderId>("minPlaceholderId")
        .Field<&WinStreakChallengeRewardsModal::maxPlaceholderId>("maxPlaceholderId");
}

// At every opening, since the popup outlives the menu and the player's league may have changed.
void WinStreakChallengeRewardsModal::OnEnable() { Initialize(); }

// Can be called again at will: the old cards are destroyed before new ones are made, so no
// duplicates pile up under rewardsParent.
void WinStreakChallengeRewardsModal::Initialize() {
    // The exchange empties the member first, so the new cards go into an empty vector while the
    // old ones are being destroyed.
    for (const auto& card : std::exchange(cards, {})) Destroy(card->GetObject());
    const CrateMetaMap& crates = Singletons().Get<PlayerLeague>()->CurrentLeague().CrateMetas;
    // The best place that the next reward covers. Rewards carry only their lowest place, so they
    // must come in order from the top: lowest places of 1, 3 and 10 give the headers 1, 2 to 3 and
    // 4 to 10.
    int best = 1;
    for (const auto& reward : ClientPlayerLoader::Player()->TitleData->TournamentConfiguration.EventRewards) {
        const CrateDisplayMetadata* metadata = crates.Find(reward.Reward);
        // A crate that the player's league doesn't know costs only its own card, whereas a missing
        // item below trips an Assert.
        if (!metadata) {
            LogError("Crate data was null for tournament crate: %", reward.Reward);
            continue;
        }
        const Ref<PlayfabItem> visuals = playFabItems->FindByName(reward.Reward);
        Assert(visuals, "playFabItem null for %", reward.Reward);
        const Ref<CrateDisplay> card = cards.emplace_back(Instantiate(tournamentRewardPrefab, rewardsParent));
        card->SetCrateData(visuals, *metadata);
        // A range of a single place gets the text with one number instead of one such as "1 to 1".
        if (best == reward.LowestPlacement) {
            card->SetHeaderText(singleRankId, {{PlaceholderId::Dynamic, ConstantGetter(best)}});
        } else {
            card->SetHeaderText(rangeRankId, {{minPlaceholderId, ConstantGetter(best)},
                                              {maxPlaceholderId, ConstantGetter(reward.LowestPlacement)}});
        }
        best = reward.LowestPlacement + 1;
    }
}

}  // namespace tarnex
