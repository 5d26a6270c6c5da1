#include "tutorial/battle/ai_tutorial.h"

#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/play_fab_players.h"

namespace tarnex {

TARNEX_REGISTER(AITutorial);

void AITutorial::Describe(Type<AITutorial>& type) {
    type.Field<&AITutorial::playerShipPlacement>("playerShipPlacement")
        .Field<&AITutorial::playerLanternPlacement>("playerLanternPlacement")
        .Field<&AITutorial::shipBlockers>("shipBlockers")
        .Field<&AITutorial::endScreenId>("endScreenId");
    Networked(type).Rpc<&AITutorial::RpcDisableShipBlockers>("RpcDisableShipBlockers", 1005217473u);
}

void AITutorial::BindContentIds() { RegisterContentId(endScreenId, false, DialogPosition::Top, pomrickVictory); }

void AITutorial::RpcDisableShipBlockers() {
    if (shipBlockers) shipBlockers->SetActive(false);
}

Sequence AITutorial::StartTutorial() {
    const Ref<Object> player = RealPlayer();
    co_await WaitForCanPlaceShip();

    const Vec2 ship = playerShipPlacement->Position().XY();
    ShowPointerFromHand("ship-building", ship);
    ShowBuildIcon(ship, ShipBuildIconId, false);
    co_await WaitForShipsPlaced();

    HidePointer();
    HideBuildIcon(ShipBuildIconId);
    if (shipBlockers) shipBlockers->SetActive(false);
    Send<&AITutorial::RpcDisableShipBlockers>();
    const Ref<ScriptedAi> computer = AIPlayerEntry()->UserObject->GetComponent<ScriptedAi>();
    computer->DisabledAfterShipPlaced = true;
    for (int slot = 1; slot < 5; ++slot) QueueCardLock(player, slot);
    co_await WaitForCards();

    const Vec2 lantern = playerLanternPlacement->Position().XY();
    ShowPointerFromHand("lantern-building", lantern);
    AOIDarken(true);
    ShowBuildIcon(lantern, LanternBuildIconId, true);
    co_await WaitForPlacedAnything(player);

    for (int slot = 1; slot < 5; ++slot) SetCardLock(player, slot, false);
    AOIDarken(false);
    HideBuildIcon(LanternBuildIconId);
    HidePointer();
    computer->DisabledAfterShipPlaced = false;
    co_await WaitForDead(AIPlayer()->GetComponent<PlayerShip>()->Ship());

    PushDialog(endScreenId);
    FlushDialogs();
}

}  // namespace tarnex
