/*
 * Turns the end of a match into one report per human, sends the reports to the backend and then
 * ends the server. Each report has its own Deliver sequence, which retries until it gets an answer
 * or runs out of time. The list of undelivered reports ties the parts together: Deliver takes
 * entries out, QuitWhenDone waits for it to empty, and OnQuit makes a last attempt with what is
 * left.
 */
#include "server/match_reporter.h"

#include "base/random.h"
#include "battle/match/campaign_data.h"
#include "battle/match/end_state.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/terrain/carve_manager.h"
#include "metagame/match_rewards.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/model/player.h"
#include "server/server_call.h"
#include "startup/hosting/server_life_cycle.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {
namespace {

constexpr float kFirstPause = 0.5F;
constexpr float kLongestPause = 8;
constexpr double kLastAttemptSeconds = 2;
// A backend that stays away this long is not coming back for this match: the server gives up and ends.
constexpr float kGiveUpSeconds = 600;
constexpr float kLongestCarveSeconds = 5;

}  // namespace

TARNEX_REGISTER(MatchReporter);

void MatchReporter::Describe(Type<MatchReporter>& type) { type.Field<&MatchReporter::lingerTime>("lingerTime"); }

void MatchReporter::OnStart() {
    // Chosen once, so every report and every retry carries the same id. Without a lobby id, a new
    // UUID stands in.
    matchId = PlayFabServerSettings::Instance->LobbyId.value_or(NewUuid());
    Singletons().Depend<GameLifeCycle>(
        this, [this](const Ref<GameLifeCycle>& match) { match->OnMatchEnd += {this, &MatchReporter::OnMatchEnd}; });
}

void MatchReporter::OnMatchEnd(TeamID winner) {
    StartSequence(QuitWhenDone());
    for (const PlayerEntryPtr& entry : Singletons().Get<PlayFabPlayers>()->Players) {
        // Deliver gets a copy: the reference from emplace_back would dangle once the vector grows
        // or an entry is erased.
        if (!entry->IsAi) StartSequence(Deliver(undelivered.emplace_back(MakeReport(*entry, winner))));
    }
}

ReportMatchRequest MatchReporter::MakeReport(const PlayerEntry& entry, TeamID winner) const {
    const auto reward = Singletons().Get<MatchRewardComponent>()->CreateReward(entry.PlayerObject(), winner);
    ReportMatchRequest report{.MatchId = matchId, .PlayFabId = entry.PlayFabId(), .Reward = reward->ToJson()};
    // Only a won campaign battle moves the level: a win at level 3 reports 4, while a loss leaves
    // the field unset.
    if (reward->Won && Singletons().Get<GameModeSync>()->IsTutorial()) {
        report.CampaignLevel = entry.Player()->UserReadOnlyData.CampaignLevel.Value.Value() + 1;
    }
    return report;
}

Sequence MatchReporter::Deliver(ReportMatchRequest report) {
    const float giveUp = ServerLifeCycle::WallTime() + kGiveUpSeconds;
    // The pauses run 0.5, 1, 2, 4 and then 8 seconds for as long as it takes.
    for (float pause = kFirstPause;; pause = std::min(2 * pause, kLongestPause)) {
        // A ServerCall sends its request when it is constructed, so each attempt needs a new one.
        ServerCall call{report};
        co_await call;
        // A refusal is an answer too, and is logged rather than sent again.
        if (call.Answered()) {
            if (!call.Result()) LogError("The backend refused the report for %: %", report.PlayFabId, call.Error());
            break;
        }
        if (ServerLifeCycle::WallTime() > giveUp) {
            LogError("The result of % is lost (%): %", report.PlayFabId, call.Error(), report.Reward);
            break;
        }
        LogWarning("Can't report the match for % yet: %", report.PlayFabId, call.Error());
        co_await WallSeconds(pause);
    }
    // Reached on success, refusal and giving up alike; an entry left behind would keep
    // QuitWhenDone waiting forever.
    std::erase_if(undelivered, [&](const ReportMatchRequest& other) { return other.PlayFabId == report.PlayFabId; });
}

Sequence MatchReporter::QuitWhenDone() {
    const float deadline = ServerLifeCycle::WallTime() + lingerTime;
    // OnMatchEnd starts this sequence before it fills the list. Without this frame's wait, the
    // empty list would look like finished work.
    co_await NextFrame();
    co_await Until([&] {
        // Reports have no part in the linger time: if they are done after 3 seconds, clients may
        // stay until 20, but a report that takes 60 holds the server until then.
        return undelivered.empty() && (NetServer::Connections().empty() || ServerLifeCycle::WallTime() > deadline);
    });
    // The last craters are cut first, so that the line tells what the players were last sent.
    const auto ground = Singletons().TryGet<CarveManager>();
    const float settled = ServerLifeCycle::WallTime() + kLongestCarveSeconds;
    co_await Until([&] { return !ground || !ground->IsBusy() || ServerLifeCycle::WallTime() > settled; });
    LogInfo("The match ends with %", DescribeMatchState());
    ServerLifeCycle::ServerQuit("The match is over.", "match-over", false);
}

// Stopped from outside with a report still owed. The backend takes reports until its servers have gone.
void MatchReporter::OnQuit() {
    // These calls block one after another, up to 2 seconds each, so two owed reports can delay the
    // exit by about 4.
    for (const ReportMatchRequest& report : undelivered) {
        HttpCall call = ServerBackend::MakeCall(ReportMatchRequest::kCall, json_record::Write(report));
        call.timeoutSeconds = kLastAttemptSeconds;
        if (const HttpReply reply = SendAndWait(call); !reply.Succeeded()) {
            LogError("The result of % is lost (%): %", report.PlayFabId, reply.FailureText(), report.Reward);
        }
    }
}

}  // namespace tarnex
