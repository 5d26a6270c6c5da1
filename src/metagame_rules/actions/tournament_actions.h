#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

/// Pays the entry fee and starts a run, replacing any other without a refund.
class JoinTournamentAction : public MetagameAction {
public:
    explicit JoinTournamentAction(std::string tournamentId = {})
        : MetagameAction("JoinTournamentAction"), TournamentID(std::move(tournamentId)) {}
    std::string Execute(Player& player) override;

    std::string TournamentID;

private:
    std::vector<Field> Fields() override { return {{"TournamentID", &TournamentID}}; }
};

class TournamentQuitAction : public MetagameAction {
public:
    TournamentQuitAction() : MetagameAction("TournamentQuitAction") {}
    std::string Execute(Player& player) override;
};

/// Pays to carry on after a loss.
class WinStreakRecoverAction : public MetagameAction {
public:
    WinStreakRecoverAction() : MetagameAction("WinStreakRecoverAction") {}
    std::string Execute(Player& player) override;
};

/// Creates the weekly statistic when it is missing.
class WeeklyLeaderboardAction : public MetagameAction {
public:
    WeeklyLeaderboardAction() : MetagameAction("WeeklyLeaderboardAction") {}
    std::string Execute(Player& player) override;
};

}  // namespace tarnex::TarnexMetagame
