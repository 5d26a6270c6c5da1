/*
 * Moves a player through a tournament run: joining charges the fee and restarts the stored state,
 * recovery pays to mend a broken streak, and quitting reports the run and resets it. They share
 * the player's TournamentState, which quitting and recovery touch only while GetActiveTournament
 * finds a tournament. Deadlines are compared with the action's own TimeStamp, which the manager
 * handles before it calls Execute.
 */
#include "metagame_rules/actions/tournament_actions.h"

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {

constexpr const char* kNoTournament = "Player had no active tournament!";

std::string JoinTournamentAction::Execute(Player& player) {
    const CurrentTournamentStatus& status = player.TitleData->TournamentStatus;
    const TournamentConfiguration& config = player.TitleData->TournamentConfiguration;
    const ActiveTournament* event = status.Find(TournamentID);
    if (!event) return "No tournament event found for " + TournamentID;
    if (!status.Active) return "Tournament " + TournamentID + " was not active!";
    // The last moment to join is itself allowed. With an end of 10000 and a TooLateToJoin of 600,
    // a stamp of 9400 passes and 9401 is refused.
    if (TimeStamp > status.TournamentEnd - config.TooLateToJoin) {
        return "Tournament " + TournamentID + " was too close to expiring to join!";
    }
    if (Player::GetStatistic(player, "Level").Value.Value() < config.MinLevelRequired) {
        return "Player wasn't at the minimum level!";
    }
    // The running event and its configuration are linked by display name, not by TournamentID, so
    // the two names must match in the title data or nobody can join.
    const TournamentDefinition* tournament = config.Find(event->DisplayName);
    if (!tournament) return "Unable to find configuration for tournament ID " + event->DisplayName;
    DInt& gems = player.PremiumCurrency();
    if (gems.Value() < tournament->EntryGemCost) return "Player couldn't afford the tournament entrance cost!";

    // All refusals lie above this line, so a refused player keeps both the gems and the run
    // already in progress.
    gems.Subtract(tournament->EntryGemCost, "JoinTournament",
                  Json::Object({{"TournamentID", event->ID}, {"TournamentName", tournament->DisplayName}}));
    player.UserReadOnlyData.TournamentState.Value.Restart(event->ID, tournament->EntryGemCost);
    Host::PostEvent("TournamentJoin", Json::Object({{"Tournament", event->ID}}));
    return {};
}

std::string TournamentQuitAction::Execute(Player& player) {
    if (!player.GetActiveTournament()) return kNoTournament;
    PlayerTournamentState& state = player.UserReadOnlyData.TournamentState.Value;
    // The event must be posted before Reset, because its data is read from the state that Reset
    // clears.
    Host::PostEvent("TournamentQuit", Json::Object({{"Tournament", state.CurrentTournamentID.Value()},
                                                    {"Progress", state.WinStreakProgress.Value()},
                                                    {"WasBroken", state.WinStreakBroken.Value()},
                                                    {"Spent", state.WinStreakRecoverySpent.Value()}}));
    state.Reset();
    return {};
}

std::string WinStreakRecoverAction::Execute(Player& player) {
    const TournamentDefinition* tournament = player.GetActiveTournament();
    if (!tournament) return kNoTournament;
    PlayerTournamentState& state = player.UserReadOnlyData.TournamentState.Value;
    if (!state.WinStreakBroken.Value()) return "Win streak wasn't broken!";
    // A stamp equal to the timeout is still in time.
    if (state.WinStreakRecoverTimeout.Value() < TimeStamp) return "Recovery timeout exceeded!";
    // The progress is the index of the tier that sets the price: at a progress of 2 the third
    // tier's CostToRecover is due.
    const int price = At(tournament->Tiers, state.WinStreakProgress.Value()).CostToRecover;
    if (player.PremiumCurrency().Value() < price) return "Couldn't afford recovery cost!";

    player.PremiumCurrency().Subtract(price, "WinStreakRecovery",
                                      Json::Object({{"TournamentID", state.CurrentTournamentID.Value()},
                                                    {"TournamentName", tournament->DisplayName},
                                                    {"Progress", state.WinStreakProgress.Value()}}));
    // Adds up over the run, so two recoveries at 10 and 20 gems are reported as 30 spent when the
    // player quits.
    state.WinStreakRecoverySpent.Add(price);
    // Progress stays as it was, so the run goes on from the same tier. A second recovery is
    // refused until the streak breaks again.
    state.WinStreakBroken.Set(false);
    return {};
}

std::string WeeklyLeaderboardAction::Execute(Player& player) {
    // Called for its side effect alone; the returned statistic is not needed.
    Player::GetStatistic(player, "Weekly Skill Delta");
    return {};
}

}  // namespace tarnex::TarnexMetagame
