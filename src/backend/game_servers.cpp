/*
 * Answers calls about regions, title data, a player's state, match tickets and match results. Of
 * these handlers only the one for match reports saves an account: it records the report, runs the
 * reward through the rules, raises the campaign level and then saves.
 */
#include "backend/calls.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/metagame_manager.h"

namespace tarnex::backend {
namespace {

using enum PlayFabErrorCode;

std::shared_ptr<rules::MatchRewardAction> ReadReward(const Json& report) {
    try {
        return rules::MatchRewardAction::FromJson(report);
    } catch (const Failure& failure) {
        throw Refusal(InvalidParams, std::string("Reward: ") + failure.what());
    }
}

void ApplyReward(World& world, Account& account, const Json& report) {
    // A malformed reward is refused here, before the account is touched. The time that the report
    // gives is replaced by the backend's own.
    const auto reward = ReadReward(report);
    reward->TimeStamp = world.Now();
    if (account.Manager().ExecuteActionQueue({reward}) == 1) return;

    std::string reasons;
    for (const LogStatement& line : world.TakeRulesLog()) reasons += " " + line.Message;
    throw Refusal(InvalidParams, "The rules refused the reward:" + reasons);
}

}  // namespace

GameServerRegionsResult Handle(World& /*world*/, const Caller& /*caller*/,
                               const GameServerRegionsRequest& /*request*/) {
    return {.Regions = {{.Name = "Local", .Available = true}}};
}

LoadTitleResult Handle(World& world, const LoadTitleRequest& /*request*/) {
    return {world.Title().ToWire(), world.Now()};
}

LoadPlayerResult Handle(World& world, const LoadPlayerRequest& request) {
    return {world.Load(request.PlayFabId)->Write(rules::Form::Wire)};
}

CheckTicketResult Handle(World& world, const CheckTicketRequest& request) {
    const auto claim = world.keys.CheckMatchTicket(request, world.Now());
    Require(claim, InvalidTicket, "The match ticket is forged or has expired");
    return {claim->playerId};
}

ReportMatchResult Handle(World& world, const ReportMatchRequest& request) {
    Require(!request.MatchId.empty(), InvalidParams, "MatchId is missing");
    Account account = world.Load(request.PlayFabId);
    // A repeated report inserts nothing, so `Run` gives 0 and no reward is applied twice. The row
    // comes before the reward, so both belong in one transaction: a row that outlived a refused
    // reward would turn away the retry as a duplicate.
    const bool first =
        world.database.Run("INSERT OR IGNORE INTO match_reports VALUES (?, ?)", request.MatchId, account.Id()) == 1;
    if (!first) return {.Applied = false};

    ApplyReward(world, account, request.Reward);
    rules::DInt& progress = account->UserReadOnlyData.CampaignLevel.Value;
    // A missing level compares as less than any number. Progress never falls: with 5 stored, a
    // report of 3 leaves 5 and one of 7 sets 7.
    if (request.CampaignLevel > progress.Value()) progress.Set(*request.CampaignLevel);
    world.Save(account);
    return {.Applied = true};
}

}  // namespace tarnex::backend
