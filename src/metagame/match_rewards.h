#pragma once

#include <memory>

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

namespace TarnexMetagame {
class MatchRewardAction;
class Player;
}  // namespace TarnexMetagame

class CampaignData;
class GameModeSync;
class StarManager;
struct MatchEndEvent;

/// Turns the end of a match into a reward. A client applies it to its own copy of the player at once; the server
/// reports the same reward to the backend.
class MatchRewardComponent : public ZBBehaviour, public Singleton {
public:
    using RewardPtr = std::shared_ptr<TarnexMetagame::MatchRewardAction>;

    static void Describe(Type<MatchRewardComponent>& type);

    [[nodiscard]] RewardPtr CreateReward(const Ref<Object>& playerObject, TeamID winner) const;

    /// Client, once the reward has been applied.
    OneTimeEvent<RewardPtr> OnRewarded;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnMatchEnd(const MatchEndEvent& end);

    Ref<StarManager> stars;
    Ref<GameModeSync> gameModeSync;
    Ref<CampaignData> campaignData;
};

/// Makes sure that the player has the statistic that the weekly leaderboard ranks.
class WeeklyStatCheck : public ZBBehaviour {
public:
    void CheckStat(const std::shared_ptr<TarnexMetagame::Player>& player);

private:
    void OnStart() override;
};

}  // namespace tarnex
