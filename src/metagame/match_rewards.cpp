/*
 * Reacts to the end of a match: it advances campaign progress where the scene has any and, on a
 * client, builds the local player's reward, applies it to the local copy of the player and
 * announces it. CreateReward reads team, stars and ratings from the live player object, so that
 * object must still exist when the match ends. A second component adds the weekly statistic after
 * a player has loaded without it.
 */
#include "metagame/match_rewards.h"

#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/campaign_data.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/rated_player.h"
#include "battle/match/star_manager.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/actions.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

using TarnexMetagame::MatchOutcomeStatEffect;
using TarnexMetagame::MatchRewardAction;

// Repeats the present rating in all three values, so 1200 gives {1200, 1200, 1200}; zeros would
// read as a rating of 0.
MatchOutcomeStatEffect Unchanged(int rating) { return {rating, rating, rating}; }

}  // namespace

TARNEX_REGISTER(MatchRewardComponent);
TARNEX_REGISTER(WeeklyStatCheck);

void MatchRewardComponent::Describe(Type<MatchRewardComponent>& type) {
    type.SingletonRef<&MatchRewardComponent::stars>("stars")
        .SingletonRef<&MatchRewardComponent::gameModeSync>("gameModeSync")
        .SingletonRef<&MatchRewardComponent::campaignData>("campaignData");
}

void MatchRewardComponent::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void MatchRewardComponent::OnStart() {
    // The result of Get is used unchecked, so GameLifeCycle has to be registered before this
    // component starts.
    Singletons().Get<GameLifeCycle>()->OnMatchEndDetailed += {this, &MatchRewardComponent::OnMatchEnd};
}

void MatchRewardComponent::OnDestroy() { Singletons().Withdraw(this); }

void MatchRewardComponent::OnMatchEnd(const MatchEndEvent& end) {
    LogInfo("match rewards winner: %", end.Winner);
    // Stands before the server check, so that progress is updated on a server as well as on a
    // client.
    if (const auto progress = Scenes::FindFirst<UpdateCampaignProgress>()) progress->UpdateProgress(end.Winner);
    if (App::IsServer()) return;

    const Ref<LocalPlayer> local = Singletons().TryGet<LocalPlayer>();
    LogInfo("Match rewards local player: %", local);
    // A client without a player of its own gets no reward.
    if (!local) return;
    const RewardPtr reward = CreateReward(&local->GetObject(), end.Winner);
    // Both callbacks are set before the action runs, so that gems or points it reports while
    // running reach the animation queue.
    reward->TournamentGemsBackCallback =
        std::bind_front(RewardAnimationDispatcher::QueueSimpleReward, RewardType::Gems);
    reward->TournamentPointsEarnedCallback =
        std::bind_front(RewardAnimationDispatcher::QueueSimpleReward, RewardType::TournamentPoints);
    // Applied here without being queued for the backend, which hears of the reward from the
    // server; ExecuteAction would send it once more.
    Singletons().Get<MetagameSystem>()->ExecuteClientAction(reward);
    Singletons().Get<BIManager>()->RecordBattleRewards(*reward);
    // Fired after the action has run, so listeners find the player already changed.
    OnRewarded.Fire(reward);
    LogInfo("match rewards applied");
}

// Does more than build the action: outside the tutorial, each call on a client also queues the
// star animation, so a second call would show the stars twice.
MatchRewardComponent::RewardPtr MatchRewardComponent::CreateReward(const Ref<Object>& playerObject,
                                                                   TeamID winner) const {
    const TeamID team = playerObject->GetComponent<Team>()->TeamIdentifier();
    const int starCount = stars->GetStarCount(team);
    const bool won = winner == team;
    // When the winner is None, a player on a team has neither won nor lost, and both flags go to
    // the rules as false.
    const bool lost = !won && winner != TeamID::None;
    LogInfo("Rewarding % on team % who won: % lost: % and got % stars", playerObject->Name(), team, won, lost,
            starCount);

    // An ordinary match takes its new ratings from RatedPlayer, which the object must carry. A
    // tutorial match passes 0 stars and keeps both ratings.
    if (!gameModeSync->IsTutorial()) {
        if (!App::IsServer()) RewardAnimationDispatcher::QueueSimpleReward(RewardType::Stars, starCount);
        const Ref<RatedPlayer> rated = playerObject->GetComponent<RatedPlayer>();
        return std::make_shared<MatchRewardAction>(won, lost, starCount, rated->SkillRatingEffect().ToMetagame(),
                                                   rated->MatchmakingRatingEffect().ToMetagame());
    }

    // An effect is the new rating, not a change.
    TarnexMetagame::Player& player = *playerObject->GetComponent<PlayerID>()->PlayerEntry()->Player();
    const RewardPtr reward =
        std::make_shared<MatchRewardAction>(won, lost, 0, Unchanged(player.Statistic("Skill Rating").Value()),
                                            Unchanged(TarnexMetagame::Player::GetMMR(player).Value.Value()));
    // The crate type is set whenever the battle grants one, the variant only if it is among those
    // the player can get.
    if (const Ref<TutorialId> battle = campaignData->Campaign(); battle->GrantsCrate()) {
        reward->OverrideType = battle->crateName;
        // The rules refuse the whole reward for a variant of another league; without one they pick the player's.
        for (const auto* crate : TarnexMetagame::CrateDefinition::GetVariants(player, battle->crateName)) {
            if (crate->Variant == battle->crateVarient) reward->OverrideVariant = crate->Variant;
        }
    }
    return reward;
}

void WeeklyStatCheck::OnStart() { ClientPlayerLoader::OnPlayerLoaded += {this, &WeeklyStatCheck::CheckStat}; }

void WeeklyStatCheck::CheckStat(const std::shared_ptr<TarnexMetagame::Player>& player) {
    if (TarnexMetagame::StatGetter::GetByName(player->PlayerStatistics, "Weekly Skill Delta")) return;
    // ExecuteAction and not ExecuteClientAction, because the backend has to gain the statistic
    // too.
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::WeeklyLeaderboardAction>());
}

}  // namespace tarnex
