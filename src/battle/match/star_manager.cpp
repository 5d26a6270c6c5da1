/*
 * Keeps both teams' star counts in step between the server and its clients. UpdateStarCount runs
 * on both sides: the server stores a count and sends it, and the RPC calls the same method on the
 * client, which stores it and refreshes the display. SendStateTo brings a single connection up to
 * date.
 */
#include "battle/match/star_manager.h"

#include "battle/match/game_life_cycle.h"
#include "battle/presentation/star_count_display.h"

namespace tarnex {

TARNEX_REGISTER(StarManager);

void StarManager::Describe(Type<StarManager>& type) {
    type.SingletonRef<&StarManager::lifeCycle>("lifeCycle");
    Networked(type).Rpc<&StarManager::RpcUpdateStarCount>("RpcUpdateStarCount", 2288816099);
}

void StarManager::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
}

void StarManager::OnDestroy() { Singletons().Withdraw(this); }

void StarManager::UpdateStarCount(TeamID team, int count) {
    if (NetServer::Active() && lifeCycle->OnMatchEnd.Fired()) return;
    int& stored = team == TeamID::TeamOne ? teamOneCount : teamTwoCount;
    // An equal count passes, so a client may be sent the same state twice: 2 after 2 is accepted,
    // 1 after 2 fails.
    Assert(count >= stored, "% can't go from % stars down to %.", team, stored, count);
    stored = count;
    if (NetServer::Active()) Send<&StarManager::RpcUpdateStarCount>(team, count);
    if (const auto display = Singletons().TryGet<StarCountDisplay>()) display->UpdateStarCount(team, count);
}

int StarManager::GetStarCount(TeamID team) const {
    Check(team == TeamID::TeamOne || team == TeamID::TeamTwo, "Invalid Team!");
    return team == TeamID::TeamOne ? teamOneCount : teamTwoCount;
}

void StarManager::SendStateTo(const ConnectionPtr& connection) {
    for (const TeamID team : {TeamID::TeamOne, TeamID::TeamTwo}) {
        // Counts start at 0 on the client, so a team without stars needs no message.
        if (GetStarCount(team) > 0) SendTo<&StarManager::RpcUpdateStarCount>(connection, team, GetStarCount(team));
    }
}

}  // namespace tarnex
