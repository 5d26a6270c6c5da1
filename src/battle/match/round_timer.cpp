/*
 * Runs the match clock on the server and mirrors it on clients. Arm takes the two lengths once the
 * stats are there, and StartCounting sets the clock going when the ships are placed. From then on
 * OnFrame takes off whole seconds and checks the deadlines: three warnings, then the end of
 * regular time, which either finds a winner or starts BurnDown. timeLeftInMatch holds regular time
 * plus overtime, so a deadline of regular time is compared with the overtime length added. Clients
 * get the shown seconds through the synced timeToShow, and the warnings and overtime through RPCs.
 */
#include "battle/match/round_timer.h"

#include "battle/entities/health.h"
#include "battle/entities/visuals/ship_burn_effect.h"
#include "battle/match/app.h"
#include "battle/match/campaign_data.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/win_condition_logic.h"
#include "battle/presentation/message_pop_up.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "tutorial/tutorial_id.h"
#include "utilities/coroutine_utils.h"

namespace tarnex {
namespace {

constexpr int kMinute = 60;
constexpr int kHalfMinute = 30;
constexpr int kCountdownSeconds = 10;
constexpr int kDeveloperSkipSeconds = 10;
constexpr std::string_view kCountdownState = "10SecondCountdown";

constexpr int kBurnTicks = 95;
constexpr float kBurnTickSeconds = 0.5F;
// A tick takes a hundredth of the maximum health: 20 from a ship of 2000. After 95 ticks such a
// ship, if it was full at the start and took no other damage, still has 100.
constexpr float kTicksToBurnWholeShip = 100;
constexpr float kFinalBurnDamage = 100;

/// One ship in the burn-down. The battle goes on meanwhile, so it may be gone at any tick.
struct BurningShip {
    [[nodiscard]] float Remaining() const { return health ? health->CurrentHealth() : 0; }
    // A ship that is gone counts as dying, since its remaining health is 0. With a damage of 20, a
    // ship at 20 dies in the next tick and one at 21 doesn't.
    [[nodiscard]] bool DiesNextTick() const { return Remaining() - damage <= 0; }
    void Take(float amount) const {
        if (health) health->Burn(amount);
    }

    Ref<Health> health;
    TeamID team;
    float damage;
};

std::array<BurningShip, 2> IgniteShips() {
    std::vector<BurningShip> ships;
    for (const PlayerEntryPtr& entry : Singletons::MainInstance().Get<PlayFabPlayers>()->Players) {
        const Ref<Object> ship = ShipOf(*entry);
        if (!ship) continue;
        ship->GetComponent<ShipBurnEffect>()->ShowEffect();
        const Ref<Health> health = ship->GetComponent<Health>();
        ships.push_back({health, TeamOf(*entry), health->MaxHealth() / kTicksToBurnWholeShip});
    }
    // The return reads two elements, so a shorter vector would be read past its end.
    ZBLog::Assert(ships.size() == 2, "A burn-down needs two ships, but there are %.", ships.size());
    return {ships[0], ships[1]};
}

void LogShips(std::string_view what, const BurningShip& one, const BurningShip& two) {
    ZBLog::LogInfo("% health1: %, damage1: %, health2: %, damage2: %", what, one.Remaining(), one.damage,
                   two.Remaining(), two.damage);
}

}  // namespace

TARNEX_REGISTER(RoundTimerDisplay);
TARNEX_REGISTER(RoundTimer);

void RoundTimerDisplay::Describe(Type<RoundTimerDisplay>& type) {
    type.Field<&RoundTimerDisplay::timerRoot>("timerRoot")
        .Field<&RoundTimerDisplay::timerHeader>("timerHeader")
        .Field<&RoundTimerDisplay::textAnimator>("textAnimator")
        .Field<&RoundTimerDisplay::tenSecondWarning>("tenSecondWarning");
}

void RoundTimerDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void RoundTimerDisplay::OnDestroy() { Singletons().Remove<RoundTimerDisplay>(); }

void RoundTimer::Describe(Type<RoundTimer>& type) {
    type.Field<&RoundTimer::gameLengthStat>("gameLengthStat")
        .Field<&RoundTimer::overTimeLengthStat>("overTimeLengthStat")
        .Field<&RoundTimer::statChanges>("statChanges")
        .Field<&RoundTimer::timeWarning60SecondsContent>("timeWarning60SecondsContent")
        .Field<&RoundTimer::timeWarning30SecondsContent>("timeWarning30SecondsContent")
        .Field<&RoundTimer::overtimeHeaderContent>("overtimeHeaderContent")
        .Field<&RoundTimer::overtimeContent>("overtimeContent")
        .Field<&RoundTimer::timeLeftPlaceholder>("timeLeftPlaceholder")
        .Field<&RoundTimer::timeWarningColor>("timeWarningColor")
        .ComponentRef<&RoundTimer::stats>("stats")
        .SingletonRef<&RoundTimer::gameModeSync>("gameModeSync")
        .SingletonRef<&RoundTimer::campaignData>("campaignData")
        .SingletonRef<&RoundTimer::winConditionLogic>("winConditionLogic")
        .SingletonRef<&RoundTimer::gameLifeCycle>("gameLifeCycle")
        .SingletonRef<&RoundTimer::display>("display");
    // timeToShow is the one synced value with a hook: a new value that reaches a client goes
    // through UpdateTimerText there, which rebuilds the text and sets the music.
    Networked(type)
        .Rpc<&RoundTimer::RpcShowTimer>("RpcShowTimer", 3312073787)
        .Rpc<&RoundTimer::RpcStartOvertime>("RpcStartOvertime", 2609652886)
        .Rpc<&RoundTimer::RpcShowSixtySecondWarning>("RpcShowSixtySecondWarning", 189343659)
        .Rpc<&RoundTimer::RpcShowThirtySecondWarning>("RpcShowThirtySecondWarning", 3599944764)
        .Rpc<&RoundTimer::RpcShowTenSecondWarning>("RpcShowTenSecondWarning", 3189920949)
        .Rpc<&RoundTimer::RpcDepleteTime>("RpcDepleteTime", 817332697)
        .Synced<&RoundTimer::shownSixtySecondWarning>()
        .Synced<&RoundTimer::shownThirtySecondWarning>()
        .Synced<&RoundTimer::shownTenSecondWarning>()
        .Synced<&RoundTimer::timeToShow, &RoundTimer::UpdateTimerText>()
        .Synced<&RoundTimer::isOvertime>()
        .Synced<&RoundTimer::ContinueCounting>()
        .Synced<&RoundTimer::CounterEffects>();
}

void RoundTimer::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // The replacement reads timeLeftInMatchString when asked, so a new text needs only
    // OnReplacementChanged. OnDestroy repeats this condition to undo just what was done here.
    if (const auto localization = Singletons().TryGet<LocalizationManager>(); localization && !App::IsServer()) {
        localization->RegisterReplacement(timeLeftPlaceholder, {this, [this] { return timeLeftInMatchString; }});
    }
    Singletons().Register(this);
}

void RoundTimer::OnStart() { stats->MultiDepend({this, &RoundTimer::Arm}, {gameLengthStat, overTimeLengthStat}); }

void RoundTimer::OnDestroy() {
    if (App::Closing()) return;
    if (const auto localization = Singletons().TryGet<LocalizationManager>(); localization && !App::IsServer()) {
        localization->UnregisterReplacement(timeLeftPlaceholder);
    }
    Singletons().Remove<RoundTimer>();
}

void RoundTimer::Arm() {
    gameLength = stats->Get(gameLengthStat);
    overtimeLength = stats->Get(overTimeLengthStat);
    SetWholeLength();
    // A campaign battle's own stat changes may come after the stats have loaded: until the count begins, the round is
    // as long as they make it.
    gameLength->OnChange += {this, [this](float) {
                                 if (!gameLifeCycle->OnShipsPlaced.Fired()) SetWholeLength();
                             }};
    gameLifeCycle->OnShipsPlaced += {this, &RoundTimer::StartCounting};
    gameLifeCycle->OnMatchEnd += {this, &RoundTimer::OnMatchEnd};
}

void RoundTimer::SetWholeLength() {
    timeLeftInMatch = gameLength->IntValue() + overtimeLength->IntValue();
    // A client that rejoins finds the clock running. Until the count begins, the clock shows the whole round.
    if (!NetServer::Active()) UpdateTimerText(CounterEffects ? timeToShow : gameLength->IntValue());
}

bool RoundTimer::ShouldDoRoundTimer() const {
    return !gameModeSync->IsTutorial() || campaignData->Campaign()->DoRoundTimer;
}

void RoundTimer::DecideIfWeShouldShowTimer() { Send<&RoundTimer::RpcShowTimer>(ShouldDoRoundTimer()); }

void RoundTimer::SendStateTo(const ConnectionPtr& connection) {
    SendTo<&RoundTimer::RpcShowTimer>(connection, ShouldDoRoundTimer());
    // On the client this runs the other branch of StartOvertime, so someone who rejoins gets the
    // overtime header and sees the message. Warnings already given are not repeated.
    if (isOvertime) SendTo<&RoundTimer::RpcStartOvertime>(connection);
}

void RoundTimer::StartCounting() {
    if (ShouldDoRoundTimer()) CounterEffects = true;
    ContinueCounting = true;
    matchStartTime = Time::Now();
    if (gameModeSync->GameMode()->DoMusic || (gameModeSync->IsTutorial() && campaignData->Campaign()->DoMusic)) {
        AudioManager::PlaySong("Play_Battle_Music");
    }
}

void RoundTimer::OnMatchEnd() {
    // This may stop PlayCountdown before it hides its warning, so the last line here does that.
    // Disabling the component keeps OnFrame from checking the deadlines of a finished match.
    StopAllSequences();
    ContinueCounting = false;
    SetEnabled(false);
    if (!display) return;
    display->textAnimator->SetBool("finished", true);
    display->tenSecondWarning->SetActive(false);
}

void RoundTimer::OnFrame() {
    // The lengths are missing until Arm has run, and no deadline can be worked out without them.
    // Clients stop here too: their seconds come from the server.
    if (!overtimeLength || !NetServer::Active()) return;
    if (Input::KeyDown(KeyCode::T)) UpdateTimeLeft(timeLeftInMatch -= kDeveloperSkipSeconds);
    if (ContinueCounting) CountDown();
    if (CounterEffects) CheckDeadlines();
}

void RoundTimer::CountDown() {
    timeSinceMatchStart = Time::Now() - matchStartTime;
    // The seconds come off timeLeftInMatch here because UpdateTimeLeft returns early without
    // CounterEffects. The rest stays in acc: a frame of 0.7 seconds after a rest of 0.4 takes off
    // one second and leaves 0.1, and a frame of 2.5 after a rest of 0 takes off two.
    for (acc += Time::Delta(); acc >= 1; acc -= 1) --timeLeftInMatch;
    UpdateTimeLeft(timeLeftInMatch);
}

bool RoundTimer::IsDue(bool& shown, int secondsLeft) const {
    // The flag is set only when the time has come, since && stops at a false left side, and from
    // then on the answer is false. Comparing with <= catches a second that a long frame jumped
    // over. With an overtime of 60, the thirty-second warning is due at 90 on the whole clock.
    return timeLeftInMatch <= overtimeLength->IntValue() + secondsLeft && !std::exchange(shown, true);
}

void RoundTimer::CheckDeadlines() {
    // This comes before the overtime check, so the stat changes still apply at their time if
    // StartOvertime was called early.
    if (IsDue(shownSixtySecondWarning, kMinute)) {
        ApplyMinuteLeftStatModifications();
        Send<&RoundTimer::RpcShowSixtySecondWarning>();
    }
    // Without this return the end of regular time would be reached again in the next frame, and
    // StartOvertime would start another BurnDown.
    if (isOvertime) return;
    if (IsDue(shownThirtySecondWarning, kHalfMinute)) Send<&RoundTimer::RpcShowThirtySecondWarning>();
    if (IsDue(shownTenSecondWarning, kCountdownSeconds)) Send<&RoundTimer::RpcShowTenSecondWarning>();
    // With lengths of 180 and 60 the clock goes from 240 through the warnings at 120, 90 and 70 to
    // this end at 60.
    if (timeLeftInMatch > overtimeLength->IntValue()) return;

    if (winConditionLogic->CheckForWinnerBeforeOvertime()) {
        timeToShow = 0;
        ContinueCounting = false;
    } else {
        StartOvertime();
    }
}

void RoundTimer::UpdateTimeLeft(int newTime) {
    if (!CounterEffects || !overtimeLength) return;
    timeLeftInMatch = newTime;
    // Regular time is shown without the overtime still to come: 150 on the clock with an overtime
    // of 60 shows 1:30. In overtime the clock is shown as it is, so the text jumps from 0:00 back
    // up to about 1:00.
    UpdateTimerText(isOvertime ? newTime : newTime - overtimeLength->IntValue());
}

void RoundTimer::ApplyMinuteLeftStatModifications() {
    Assert(NetServer::Active(), "Only the server modifies stats.");
    // A stat that the match's numbers lack ends the loop with an exception, and the entries before
    // it stay applied.
    const auto require = [this, game = Singletons().Get<GameDataCache>()->Stats](const Ref<Stat>& stat) {
        StatValuePtr value = game->Get(stat);
        if (!value) throw StatNotFoundException(stat, ToString());
        return value;
    };
    for (const auto& [stat, modifier] : statChanges) require(stat)->AddModification(require(modifier)->Value());
}

void RoundTimer::DepleteTime() {
    if (NetServer::Active()) Send<&RoundTimer::RpcDepleteTime>();
    // With the flags set, the next frame on the server finds no warning due and goes on to the end
    // of regular time. A clock at 1 is within any overtime of a second or more, and the text is
    // held at 0.
    shownSixtySecondWarning = shownThirtySecondWarning = shownTenSecondWarning = true;
    UpdateTimeLeft(1);
}

void RoundTimer::StartOvertime() {
    if (NetServer::Active()) {
        isOvertime = true;
        gameLifeCycle->RaiseOnMatchOvertime();
        Send<&RoundTimer::RpcStartOvertime>();
        StartSequence(BurnDown());
    } else if (display) {
        display->timerHeader->SetContentId(overtimeHeaderContent);
        display->textAnimator->SetBool("overtime", true);
        ShowMessage(overtimeContent, {1, 1, 1, 1});
    }
}

// The match's end stops this sequence, but only at its next wait: the last damage is still dealt.
Sequence RoundTimer::BurnDown() {
    const auto [one, two] = IgniteShips();
    LogShips("Burning ships!", one, two);
    for (int tick = 0; tick < kBurnTicks; ++tick) {
        // Both ships are judged before either takes damage, so two that burn out in the same tick
        // end in a draw, whatever their order.
        const bool oneDies = one.DiesNextTick();
        const bool twoDies = two.DiesNextTick();
        if (oneDies && twoDies) {
            winConditionLogic->Draw("burn-down");
        } else if (oneDies || twoDies) {
            LogShips(oneDies ? "ship1 died!" : "ship2 died!", one, two);
            winConditionLogic->ServerEndMatch(oneDies ? two.team : one.team, "burn-down", true);
        }
        // The result is given before the damage, so the deaths that this damage brings come after
        // it. The end of the sequence keeps the same order.
        one.Take(one.damage);
        two.Take(two.damage);
        if (oneDies || twoDies) co_return;
        co_await Seconds(kBurnTickSeconds);
    }
    winConditionLogic->Draw();
    one.Take(kFinalBurnDamage);
    two.Take(kFinalBurnDamage);
}

void RoundTimer::UpdateTimerText(int seconds) {
    timeToShow = std::max(seconds, 0);
    if (!NetClient::Active()) return;

    const int rest = timeToShow % kMinute;
    // 125 seconds give 2:05, where the rest of 5 needs the added zero, and 60 give 1:00.
    timeLeftInMatchString = std::to_string(timeToShow / kMinute) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
    if (const auto localization = Singletons().TryGet<LocalizationManager>()) {
        localization->OnReplacementChanged(timeLeftPlaceholder);
    }
    // Before the count begins, a round shorter than two minutes would otherwise raise the music at
    // once. Below a minute both calls run and the later one, High, stands; at exactly 120 neither
    // does.
    if (!CounterEffects) return;
    if (timeToShow < 2 * kMinute) AudioManager::SetBattleMusicIntensity(BattleMusicIntensity::Mid);
    if (timeToShow < kMinute) AudioManager::SetBattleMusicIntensity(BattleMusicIntensity::High);
}

void RoundTimer::ShowMessage(const Ref<ContentId>& content, Color color) const {
    constexpr float kSeconds = 3;
    constexpr float kFontSize = 200;
    if (const auto popUp = Singletons().TryGet<MessagePopUp>())
        popUp->ShowMessage(content, color, kSeconds, {}, kFontSize, false);
}

Sequence RoundTimer::PlayCountdown() {
    if (!display) co_return;
    const Ref<Object> countdown = display->tenSecondWarning;
    countdown->SetActive(true);
    const Ref<Animator> animator = countdown->GetComponent<Animator>();
    animator->Restart(kCountdownState);
    co_await WaitForAnimation(animator, kCountdownState);
    countdown->SetActive(false);
}

void RoundTimer::RpcShowTimer(bool show) {
    if (display) display->timerRoot->SetActive(show);
}

}  // namespace tarnex
