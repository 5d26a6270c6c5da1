#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class GameLifeCycle;

/// The stars that each team has earned by damaging the other's ship. They only ever go up.
class StarManager : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<StarManager>& type);

    /// The server ignores this once the match has ended.
    void UpdateStarCount(TeamID team, int count);
    [[nodiscard]] int GetStarCount(TeamID team) const;
    [[nodiscard]] int TeamOneCount() const { return teamOneCount; }
    [[nodiscard]] int TeamTwoCount() const { return teamTwoCount; }

    void SendStateTo(const ConnectionPtr& connection);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void RpcUpdateStarCount(TeamID teamToUpdate, int count) { UpdateStarCount(teamToUpdate, count); }

    int teamOneCount = 0;
    int teamTwoCount = 0;
    Ref<GameLifeCycle> lifeCycle;
};

}  // namespace tarnex
