#pragma once

#include <string>

#include "battle/entities/team_id.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

struct MatchEndEvent {
    bool AiMatch = false;
    /// `None` for a draw.
    TeamID Winner = TeamID::None;
    std::string EndReason;
};

/// The phases of a match, as events that fire once. The server raises them, and the clients follow.
class GameLifeCycle : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<GameLifeCycle>& type);

    /// Server: begins the entrance as soon as every participant has been spawned.
    void StartEntrance();

    /// Each peer raises these two for itself.
    void RaiseOnAllowPlacingShips() { OnAllowPlacingShips.FireSlowSafe(); }
    void RaiseOnMatchEntranceEnd() { OnMatchEntranceEnd.FireSlowSafe(); }

    void RaiseOnShipsPlaced();
    void RaiseOnMatchStart();
    void RaiseOnMatchOvertime();
    void RaiseOnMatchEnd(const MatchEndEvent& end);

    /// Server: repeats the phases so far for a client that has come back.
    void SendStateTo(const ConnectionPtr& connection);

    [[nodiscard]] float MatchAge() const { return Time::Now() - startTime; }

    /// How many battle scenes this process has made.
    static inline int MatchIdThisSession = 0;
    static inline float GameplayeSceneLoadedTime = 0;

    OneTimeEvent<> OnMatchEntranceEnd;
    OneTimeEvent<> OnShipsPlaced;
    OneTimeEvent<> OnMatchStart;
    OneTimeEvent<const MatchEndEvent&> OnMatchEndDetailed;
    OneTimeEvent<TeamID> OnMatchEnd;
    OneTimeEvent<> OnMatchOvertime;
    OneTimeEvent<> OnAllowPlacingShips;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void RpcRaiseOnShipsPlaced() { RaiseOnShipsPlaced(); }
    void RpcRaiseOnMatchStart() { RaiseOnMatchStart(); }
    void RpcRaiseOnMatchOvertime() { RaiseOnMatchOvertime(); }
    void RpcRaiseOnMatchEnd(TeamID winner, const std::string& reason, bool aiMatch);

    float startTime = 0;
};

class SetInactiveOnMatchEnd : public ZBBehaviour {
private:
    void OnCreate() override;
};

}  // namespace tarnex
