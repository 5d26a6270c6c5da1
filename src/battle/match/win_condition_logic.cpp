/*
 * Turns a star count, a verdict from a caller or a disconnection into one match end, which is
 * raised on the game cycle. The paths meet in WinnerDetermined, which lets only the first decision
 * through. A player who leaves either has the ship wrecked and the verdict left to the burn-down,
 * or loses at once.
 */
#include "battle/match/win_condition_logic.h"

#include "battle/entities/health.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/star_manager.h"
#include "startup/hosting/open_endpoints.h"

namespace tarnex {
namespace {

constexpr float kForfeitDamage = 9999999;
constexpr Vec2 kFromBelow{0, 1};

}  // namespace

TARNEX_REGISTER(WinConditionLogic);

TeamID TeamOf(const PlayerEntry& entry) {
    return entry.PlayerObject() ? entry.PlayerObject()->GetComponent<Team>()->TeamIdentifier() : TeamID::None;
}

Ref<Object> ShipOf(const PlayerEntry& entry) {
    return entry.PlayerObject() ? entry.PlayerObject()->GetComponent<PlayerShip>()->Ship() : nullptr;
}

void WinConditionLogic::Describe(Type<WinConditionLogic>& type) {
    type.SingletonRef<&WinConditionLogic::gameCycle>("gameCycle")
        .SingletonRef<&WinConditionLogic::starManager>("starManager");
}

void WinConditionLogic::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
}

void WinConditionLogic::OnDestroy() { Singletons().Withdraw(this); }

bool WinConditionLogic::CheckForWinnerBeforeOvertime() {
    const int lead = starManager->TeamOneCount() - starManager->TeamTwoCount();
    // Three stars to one is a lead of 2 and team one wins; a lead of -1 gives the match to team
    // two. Equal counts decide nothing.
    if (lead != 0) WinnerDetermined(lead > 0 ? TeamID::TeamOne : TeamID::TeamTwo, "stars", true);
    // Without an active server the caller still gets this answer, though WinnerDetermined has done
    // nothing.
    return lead != 0;
}

void WinConditionLogic::WinnerDetermined(TeamID winnerId, const std::string& endReason, bool expectedReason) {
    // The server check must come first, or a call without a server would use up the one decision.
    // The flag is set before the event is raised, so a listener that calls back in can't end the
    // match twice.
    if (!NetServer::Active() || std::exchange(outcomeDetermined, true)) return;
    LogInfo("Winner: %. Reason: %. Expected: %", winnerId, endReason, expectedReason);
    const auto players = Singletons().TryGet<PlayFabPlayers>();
    gameCycle->RaiseOnMatchEnd(
        {.AiMatch = players && players->IsRealAIMatch, .Winner = winnerId, .EndReason = endReason});
}

void WinConditionLogic::ServerEndMatch(TeamID winnerId, const std::string& endReason, bool expectedReason) {
    // A leaver on the winning side doesn't change the reason. One who was never spawned has the
    // team None and so counts as a loser against either team.
    const auto leftAndLost = [&](const PlayerEntry& entry) { return entry.Disconnected && TeamOf(entry) != winnerId; };
    const auto players = Singletons().TryGet<PlayFabPlayers>();
    if (const PlayerEntryPtr leaver = players ? players->GetPlayer(leftAndLost) : nullptr) {
        WinnerDetermined(winnerId, GetDisconnectReason(*leaver), false);
    } else {
        WinnerDetermined(winnerId, endReason, expectedReason);
    }
}

void WinConditionLogic::Draw(const std::string& endReason) { WinnerDetermined(TeamID::None, endReason, true); }

void WinConditionLogic::PlayerLoseForDisconnection(PlayerEntry& loser) {
    // Set before the damage, so that if the wreck leads to ServerEndMatch, the leaver is found
    // there and gives the reason.
    loser.Disconnected = true;
    if (const Ref<Object> ship = ShipOf(loser)) {
        ship->GetComponent<Health>()->TakeDamage(kForfeitDamage, kFromBelow, true);
        // The burn-down's next tick finds the wreck. Before the start, nothing else would.
        if (gameCycle->OnMatchOvertime.Fired()) return;
    }
    // Reached when there is no ship or overtime hasn't begun. Entries are compared by address, so
    // the winner is a participant other than the loser; if there is none, the match ends without a
    // winner.
    const PlayerEntryPtr winner =
        Singletons().Get<PlayFabPlayers>()->GetPlayer([&](const PlayerEntry& entry) { return &entry != &loser; });
    WinnerDetermined(winner ? TeamOf(*winner) : TeamID::None, GetDisconnectReason(loser), false);
}

std::string WinConditionLogic::GetDisconnectReason(const PlayerEntry& player) {
    return "disconnect-" + ClientQuitProcessor::GetState(player.PlayFabId());
}

}  // namespace tarnex
