/*
 * Holds gained rewards until the menu is free, then shows them one type at a time as flying
 * particles. QueueSimpleReward adds to pending, and OnStart lowers the counters by that much so
 * that arriving particles can count them up again. OnFrame plays a promotion first, then hands one
 * type after another to ShowReward, and Award splits the amount over pooled particles.
 * ShowVaultReward queues gains in vault cards, and StarReward sets the place where stars land.
 */
#include "metagame_ui/rewards/reward_animation_dispatcher.h"

#include "engine/animation/animator.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "metagame_ui/meta_amount_display.h"
#include "metagame_ui/rewards/player_xp_display.h"
#include "metagame_ui/rewards/rank_up_screen.h"
#include "services/pools.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

// Counted from the start of one award to the start of the next, so their particles can overlap.
constexpr float kSecondsBetweenAwards = 0.5f;
// OnFrame would never take a type that is left out here from pending.
constexpr std::array kAwardOrder{
    RewardType::Trophies, RewardType::Stars,      RewardType::Experience,      RewardType::Gold,
    RewardType::Gems,     RewardType::VaultCards, RewardType::TournamentPoints};

}  // namespace

TARNEX_REGISTER(RewardAnimationDispatcher);

void RewardAnimationDispatcher::Describe(Type<RewardAnimationDispatcher>& type) {
    type.Field<&RewardAnimationDispatcher::rankUpScreen>("rankUpScreen")
        .Field<&RewardAnimationDispatcher::crateRevealer>("crateRevealer")
        .Field<&RewardAnimationDispatcher::delay>("delay")
        .Field<&RewardAnimationDispatcher::timeToArriveToTarget>("timeToArriveToTarget")
        .Field<&RewardAnimationDispatcher::GemData>("GemData")
        .Field<&RewardAnimationDispatcher::GoldData>("GoldData")
        .Field<&RewardAnimationDispatcher::ExperienceData>("ExperienceData")
        .Field<&RewardAnimationDispatcher::TrophyData>("TrophyData")
        .Field<&RewardAnimationDispatcher::StarData>("StarData")
        .Field<&RewardAnimationDispatcher::VaultData>("VaultData")
        .Field<&RewardAnimationDispatcher::TournamentPointsData>("TournamentPointsData")
        .Field<&RewardAnimationDispatcher::experiencePopUp>("experiencePopUp")
        .ComponentRef<&RewardAnimationDispatcher::displayCollection>("displayCollection")
        .SingletonRef<&RewardAnimationDispatcher::popUpManager>("popUpManager");
}

// Gains of one type add up while they wait, so 20 and then 30 fly as one award of 50. Amounts
// below 1 are refused, which Award relies on.
void RewardAnimationDispatcher::QueueSimpleReward(RewardType type, int amount) {
    if (amount < 1) return ZBLog::LogWarning("QueueSimpleReward called with % for reward type %", amount, type);
    pending[type] += amount;
}

RewardAnimationData& RewardAnimationDispatcher::GetData(RewardType type) {
    switch (type) {
        case RewardType::Experience: return ExperienceData;
        case RewardType::Gold: return GoldData;
        case RewardType::Gems: return GemData;
        case RewardType::Trophies: return TrophyData;
        case RewardType::Stars: return StarData;
        case RewardType::VaultCards: return VaultData;
        case RewardType::TournamentPoints: return TournamentPointsData;
    }
    Fail("No such reward type");
}

void RewardAnimationDispatcher::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void RewardAnimationDispatcher::OnStart() {
    const int league = ClientPlayerLoader::Player()->Statistic("Planet").Value();
    // At -1 no league is known yet, so the first one seen isn't celebrated. After that only a rise
    // counts: going from 2 to 3 queues 3, going from 3 to 2 queues nothing.
    if (currentLeague != -1 && currentLeague < league) QueueRankUp(league);
    currentLeague = league;

    // What was gained elsewhere has yet to be seen arriving.
    for (const auto& [type, total] : pending) {
        const auto display = GetDisplay(type);
        if (!display) continue;
        display->UpdateImmediate();
        display->SetVisibleAmount(display->VisibleAmount() - total);
    }
}

// Drops the pending amount too, or its particles would later add it to a counter that already
// shows it.
void RewardAnimationDispatcher::ShowNow(RewardType type) {
    pending.erase(type);
    if (const auto display = GetDisplay(type)) display->UpdateImmediate();
}

void RewardAnimationDispatcher::OnFrame() {
    if (crateRevealer->IsRevealing || popUpManager->IsPopupVisible() || rankUpScreen->IsDoingAnimation) return;
    if (leaguePromotionIndex != -1) {
        // Holds the simple rewards back until the callback, also while the screen still waits for
        // the league scroller and hasn't raised its flag.
        nextSimpleRewardTime = std::numeric_limits<float>::max();
        rankUpScreen->DoRankUpAnimation(std::exchange(leaguePromotionIndex, -1),
                                        {this, [this] { nextSimpleRewardTime = Time::Now(); }});
        return;
    }
    if (Time::Now() < nextSimpleRewardTime) return;
    for (const RewardType type : kAwardOrder) {
        if (const auto total = pending.extract(type)) return ShowReward(type, total.mapped());
    }
}

void RewardAnimationDispatcher::ShowReward(RewardType type, int amount) {
    if (type == RewardType::VaultCards && !Singletons().Get<MetaGameTutorialController>()->CompletedTutorials) return;
    nextSimpleRewardTime = Time::Now() + kSecondsBetweenAwards;
    StartSequence(Award(GetData(type), amount));
    if (type == RewardType::Experience && experiencePopUp) {
        experiencePopUp->SetXp(amount);
        if (const auto animator = experiencePopUp->GetComponent<Animator>()) animator->SetTrigger("Show");
    }
}

// Takes the data by value, since the sequence outlives the call and keeps reading it between
// waits.
Sequence RewardAnimationDispatcher::Award(RewardAnimationData data, int amount) {
    co_await Seconds(delay);
    // With a maximum of 10, an amount of 25 gives ten particles worth 2 and one more worth 5, so
    // the sum is exact but the count can pass MaxParticle by one. An amount of 3 gives three worth
    // 1.
    const int count = std::clamp(data.MaxParticle, 1, amount);
    for (int i = 0; i < count; ++i) {
        Spawn(data, amount / count);
        if (data.DelayBeforeBurst > 0) co_await Seconds(data.DelayBeforeBurst);
    }
    if (const int leftOver = amount % count; leftOver > 0) Spawn(data, leftOver);
}

void RewardAnimationDispatcher::Spawn(const RewardAnimationData& data, int worth) {
    const Ref<Object> object = data.Pool->DequeueGameObject();
    object->SetActive(true);
    const auto particle = object->GetComponent<RewardAnimation>();
    // SetUp goes first because Animate can finish at once, and then needs the pool and the worth.
    particle->SetUp(data.Pool, particleId++, worth);
    particle->Animate(data, timeToArriveToTarget);
}

TARNEX_REGISTER(ShowVaultReward);

void ShowVaultReward::OnCreate() {
    ZBBehaviour::OnCreate();
    auto& vault = ClientPlayerLoader::Player()->UserReadOnlyData.PiggybankStatus.Value;
    lastTotalGrants = vault.GetTotalCardGrants();
    // Compares running totals: going from 12 to 15 queues 3. The stored total follows a fall as
    // well, so later gains are measured from the new value.
    const auto queueGain = [this, &vault] {
        const int total = vault.GetTotalCardGrants();
        const int gain = total - std::exchange(lastTotalGrants, total);
        if (gain > 0) RewardAnimationDispatcher::QueueSimpleReward(RewardType::VaultCards, gain);
    };
    vault.Contents.OnChanged.ClientEvt.Add(queueGain, lifetime);
}

TARNEX_REGISTER(StarReward);

void StarReward::Describe(Type<StarReward>& type) { type.Field<&StarReward::targetLocation>("targetLocation"); }

void StarReward::OnCreate() {
    ZBBehaviour::OnCreate();
    // Waits for the dispatcher, whichever of the two is created first. FindTarget prefers this
    // Target to a scene reference.
    Singletons().Depend<RewardAnimationDispatcher>(this, [this](const Ref<RewardAnimationDispatcher>& dispatcher) {
        dispatcher->GetData(RewardType::Stars).Target = targetLocation;
    });
}

}  // namespace tarnex
