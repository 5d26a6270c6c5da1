#pragma once

#include <string>

#include "battle/entities/team_id.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class GameLifeCycle;
class PlayerEntry;
class StarManager;

/// Decides the match on the server. The first decision holds.
class WinConditionLogic : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<WinConditionLogic>& type);

    /// Whether the stars decide the match now that regular time is over. If so, the server ends it.
    bool CheckForWinnerBeforeOvertime();

    /// `expectedReason` is false for an end that the rules of play didn't bring about.
    void WinnerDetermined(TeamID winnerId, const std::string& endReason, bool expectedReason);
    /// The same, except that a loser who has left gives the reason.
    void ServerEndMatch(TeamID winnerId, const std::string& endReason, bool expectedReason);
    /// Ends the match without a winner: at the end of overtime, or "burn-down" when both ships burn out in one tick.
    void Draw(const std::string& endReason = "draw");
    void PlayerLoseForDisconnection(PlayerEntry& loser);

    [[nodiscard]] static std::string GetDisconnectReason(const PlayerEntry& player);

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<GameLifeCycle> gameCycle;
    Ref<StarManager> starManager;
    bool outcomeDetermined = false;
};

/// `None` for a participant who hasn't been spawned.
[[nodiscard]] TeamID TeamOf(const PlayerEntry& entry);
/// None before it is placed and after it is gone.
[[nodiscard]] Ref<Object> ShipOf(const PlayerEntry& entry);

}  // namespace tarnex
