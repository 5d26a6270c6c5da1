#pragma once

#include <vector>

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/protocol/server_calls.h"

namespace tarnex {

class PlayerEntry;

/// Tells the backend how the match went for each human, and then ends the server.
class MatchReporter : public ZBBehaviour {
public:
    static void Describe(Type<MatchReporter>& type);

private:
    void OnStart() override;
    void OnQuit() override;
    void OnMatchEnd(TeamID winner);
    [[nodiscard]] ReportMatchRequest MakeReport(const PlayerEntry& entry, TeamID winner) const;
    Sequence Deliver(ReportMatchRequest report);
    Sequence QuitWhenDone();

    /// Seconds by the wall's clock that clients may stay to watch the ending.
    float lingerTime = 20;
    std::string matchId;
    std::vector<ReportMatchRequest> undelivered;
};

}  // namespace tarnex
