#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_ui/rewards/reward_animation.h"

namespace tarnex {

class CrateRevealer;
class ExperienceNumericPopUp;
class MetaAmountDisplay;
class MetaAmountDisplayCollection;
class PopupManager;
class RankUpScreen;

/// Turns gains into particles that fly to their counters: one kind at a time, and only while nothing covers the menu.
class RewardAnimationDispatcher : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<RewardAnimationDispatcher>& type);

    /// From any scene. The totals wait for the menu.
    static void QueueSimpleReward(RewardType type, int amount);
    static void QueueRankUp(int leagueIdx) { leaguePromotionIndex = leagueIdx; }

    /// Particles in flight still arrive.
    void StopAllRewardAnimations() { StopAllSequences(); }
    /// For gains that the player has just been shown elsewhere, as a crate's cards show theirs: the kind's counter
    /// shows the real amount at once, and nothing is left to fly to it later, when a dialog may cover it.
    void ShowNow(RewardType type);
    /// None for a kind without a counter.
    [[nodiscard]] Ref<MetaAmountDisplay> GetDisplay(RewardType type) const { return displayCollection->Find(type); }
    [[nodiscard]] RewardAnimationData& GetData(RewardType type);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnFrame() override;
    void ShowReward(RewardType type, int amount);
    Sequence Award(RewardAnimationData data, int amount);
    void Spawn(const RewardAnimationData& data, int worth);

    static inline int currentLeague = -1;
    static inline int leaguePromotionIndex = -1;
    static inline std::map<RewardType, int> pending;

    Ref<RankUpScreen> rankUpScreen;
    Ref<CrateRevealer> crateRevealer;
    float delay = 0.1f;
    float timeToArriveToTarget = 0.75f;
    RewardAnimationData GemData;
    RewardAnimationData GoldData;
    RewardAnimationData ExperienceData;
    RewardAnimationData TrophyData;
    RewardAnimationData StarData;
    RewardAnimationData VaultData;
    RewardAnimationData TournamentPointsData;
    Ref<MetaAmountDisplayCollection> displayCollection;
    Ref<PopupManager> popUpManager;
    /// Shows the experience that sets off towards the bar. Its animator's trigger "Show" plays it.
    Ref<ExperienceNumericPopUp> experiencePopUp;

    float nextSimpleRewardTime = 0;
    int particleId = 0;
};

/// Queues the cards that drop into the vault.
class ShowVaultReward : public ZBBehaviour {
private:
    void OnCreate() override;

    int lastTotalGrants = 0;
    TarnexMetagame::Lifetime lifetime;
};

/// Says where the stars of a match fly to.
class StarReward : public ZBBehaviour {
public:
    static void Describe(Type<StarReward>& type);

    /// For one, two and three stars.
    static constexpr std::array AudioEvents{"Play_trx_ui_earn_1_star", "Play_trx_ui_earn_2_stars",
                                            "Play_trx_ui_earn_3_stars"};

private:
    void OnCreate() override;

    Ref<Object> targetLocation;
};

}  // namespace tarnex
