/*
 * Watches a battle from the side: one component offers to cancel a long wait for an opponent, one
 * samples a player's currency, and one counts actions. The prompt is a loop in which a delayed
 * sequence opens a modal, and one of the modal's callbacks starts the delay again until
 * OnOpponentReady ends it. The sampler is also a sequence, while the action counter does no work
 * over time and derives its rates on request.
 */
#include "battle/match/battle_watchers.h"

#include "battle/entities/players/player_currency.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/player_spawner.h"
#include "battle/match/round_timer.h"
#include "startup/connection/connection_watchdogs.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {

TARNEX_REGISTER(BattleTimeOutPrompt);
TARNEX_REGISTER(BattleEnergyTracker);
TARNEX_REGISTER(ApmTracker);

void BattleTimeOutPrompt::Describe(Type<BattleTimeOutPrompt>& type) {
    type.Field<&BattleTimeOutPrompt::timeBeforeShowingOpponentPrompt>("timeBeforeShowingOpponentPrompt")
        .Field<&BattleTimeOutPrompt::multiplayerGameModeId>("multiplayerGameModeId")
        .SingletonRef<&BattleTimeOutPrompt::gameMode>("gameMode");
}

void BattleTimeOutPrompt::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void BattleTimeOutPrompt::OnStart() {
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        spawner->OnAllPlayersSpawned += {this, &BattleTimeOutPrompt::OnOpponentReady};
    });
    StartCantFindOpponentPrompt();
}

void BattleTimeOutPrompt::OnDestroy() { Singletons().Withdraw(this); }

void BattleTimeOutPrompt::StartCantFindOpponentPrompt() {
    // This is also a callback of the modal, so the flag is cleared before a new wait; otherwise
    // OnOpponentReady would hide a popup that this prompt isn't showing.
    prompting = false;
    if (!opponentReady && gameMode->GameMode() == multiplayerGameModeId) StartSequence(PromptLater());
}

Sequence BattleTimeOutPrompt::PromptLater() {
    co_await Seconds(timeBeforeShowingOpponentPrompt);
    prompting = true;
    ShowInformationModal(InformationModalType::OpponentSearchTimeout,
                         {{this, &BattleTimeOutPrompt::StartCantFindOpponentPrompt}},
                         {this, &BattleTimeOutPrompt::CancelMatchMakeAttempt});
}

void BattleTimeOutPrompt::OnOpponentReady() {
    // Set for good, so a modal callback that still comes in neither starts another wait nor
    // cancels the match.
    opponentReady = true;
    StopAllSequences();
    // The exchange reads and clears the flag in one step, and the popup is hidden only if this
    // prompt opened it.
    if (std::exchange(prompting, false))
        Singletons().Get<PopupManager>()->HidePopup(PopupManager::InformationModalId());
}

void BattleTimeOutPrompt::CancelMatchMakeAttempt() {
    if (!opponentReady) Singletons().Get<CancelConnectButton>()->AttemptCancel();
}

void BattleEnergyTracker::Describe(Type<BattleEnergyTracker>& type) {
    type.Field<&BattleEnergyTracker::sampleRate>("sampleRate")
        .ComponentRef<&BattleEnergyTracker::currency>("currency")
        .SingletonRef<&BattleEnergyTracker::game>("game");
}

void BattleEnergyTracker::Sample() {
    total += currency->Currency();
    ++samples;
}

Sequence BattleEnergyTracker::KeepSampling() {
    while (IsActiveAndEnabled()) {
        co_await Seconds(sampleRate);
        if (!game) continue;
        // The end is tested before the start, because OnMatchStart still counts as fired after the
        // match and sampling would go on.
        if (game->OnMatchEnd.Fired()) co_return;
        if (game->OnMatchStart.Fired()) Sample();
    }
}

void ApmTracker::Action(std::string_view name) {
    ++actions[name];
    previousActionTime = Time::Now();
}

OrderedMap<std::string, float> ApmTracker::CalculateAPM() const {
    // Measured to the last action and not to now, so idle time afterwards doesn't lower the rates.
    // With a start at 60 and a last action at 180, this is 2 minutes, and 10 actions give a rate
    // of 5.
    const float minutes = (previousActionTime - Singletons().Get<RoundTimer>()->MatchStartTime()) / 60;
    OrderedMap<std::string, float> rates;
    float total = 0;
    for (const auto& [name, count] : actions)
        total += rates.Set(name, minutes > 0 ? static_cast<float>(count) / minutes : 0);
    rates.Set("Total", total);
    return rates;
}

}  // namespace tarnex
