/*
 * Waits on the server until as many ships are placed as the mode has players, then starts the
 * battle through GameLifeCycle. ShipPlaced counts and, at the right number, clears the clients'
 * placement display and runs StartBattle. The ships-placed event comes at once and the match start
 * after an optional pause; the round timer's clock begins with the first of the two.
 */
#include "battle/match/ship_placement_checker.h"

#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/presentation/message_pop_up.h"

namespace tarnex {
namespace {

constexpr float kSecondsBeforeStart = 3;

}  // namespace

TARNEX_REGISTER(ShipPlacementChecker);

void ShipPlacementChecker::Describe(Type<ShipPlacementChecker>& type) {
    type.SingletonRef<&ShipPlacementChecker::gameLifeCycle>("gameLifeCycle")
        .Field<&ShipPlacementChecker::doCount>("doCount");
    Networked(type)
        .Rpc<&ShipPlacementChecker::RpcClearDisplay>("RpcClearDisplay", 3002536823)
        .Rpc<&ShipPlacementChecker::RpcDoBattleMessage>("RpcDoBattleMessage", 2175327330);
}

void ShipPlacementChecker::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
}

void ShipPlacementChecker::OnStart() {
    if (!NetServer::Active()) return;
    Singletons().Get<GameModeSync>()->OnGameModeDecided.Add(this, [this](const auto& decided) { mode = decided; });
}

void ShipPlacementChecker::OnDestroy() { Singletons().Remove<ShipPlacementChecker>(); }

void ShipPlacementChecker::ShipPlaced() {
    if (!NetServer::Active()) return;
    ++placedCount;
    // Equality lets the battle start only once: in a mode for two players, a third call returns
    // here.
    if (!mode || placedCount != mode->Players) return;
    Send<&ShipPlacementChecker::RpcClearDisplay>();
    StartSequence(StartBattle());
}

Sequence ShipPlacementChecker::StartBattle() {
    gameLifeCycle->RaiseOnShipsPlaced();
    // With one player both events are raised in one go. With more, and doCount set, the match
    // starts three seconds after the clock.
    if (mode->Players > 1 && doCount) {
        if (mode->ShowBattleMessage) Send<&ShipPlacementChecker::RpcDoBattleMessage>();
        co_await Seconds(kSecondsBeforeStart);
    }
    // Someone may have lost by leaving in the meantime.
    if (!gameLifeCycle->OnMatchEnd.Fired()) gameLifeCycle->RaiseOnMatchStart();
}

void ShipPlacementChecker::SendStateTo(const ConnectionPtr& connection) {
    if (gameLifeCycle->OnShipsPlaced.Fired()) SendTo<&ShipPlacementChecker::RpcClearDisplay>(connection);
}

void ShipPlacementChecker::RpcClearDisplay() {
    if (const auto display = Singletons().TryGet<ShipPlacementDisplay>()) display->ClearDisplay();
}

void ShipPlacementChecker::RpcDoBattleMessage() {
    if (const auto display = Singletons().TryGet<ShipPlacementDisplay>()) display->DoBattleMessage();
}

}  // namespace tarnex
