#include "tutorial/battle/ai_tutorial.h"

#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

#include "battle/entities/health.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "utilities/scene_components.h"

namespace tarnex {

TARNEX_REGISTER(AITutorial);

void AITutorial::Describe(Type<AITutorial>& type) {
    type.Field<&AITutorial::playerShipPlacement>("playerShipPlacement")
        .Field<&AITutorial::playerLanternPlacement>("playerLanternPlacement")
        .Field<&AITutorial::shipBlockers>("shipBlockers")
        .Field<&AITutorial::endScreenId>("endScreenId")
        .Field<&AITutorial::retryId>("retryId");
    Networked(type).Rpc<&AITutorial::RpcDisableShipBlockers>("RpcDisableShipBlockers", 1005217473u);
}

void AITutorial::BindContentIds() {
    RegisterContentId(endScreenId, false, DialogPosition::Top, pomrickVictory);
    RegisterContentId(retryId, false, DialogPosition::Top, pomrickNeutral);
}

void AITutorial::RpcDisableShipBlockers() {
    if (shipBlockers) shipBlockers->SetActive(false);
}

Sequence AITutorial::StartTutorial() {
    const Ref<Object> player = RealPlayer();
    co_await WaitForCanPlaceShip();

    // The hand stays until the computer's ship stands too.
    const Vec2 shipSpot = playerShipPlacement->Position().XY();
    ShowPointerFromHand("ship-building", shipSpot);
    ShowBuildIcon(shipSpot, ShipBuildIconId, false);
    co_await WaitForShipsPlaced();

    HidePointer();
    HideBuildIcon(ShipBuildIconId);
    if (shipBlockers) shipBlockers->SetActive(false);
    Send<&AITutorial::RpcDisableShipBlockers>();
    const Ref<ScriptedAi> computer = AIPlayerEntry()->UserObject->GetComponent<ScriptedAi>();
    computer->DisabledAfterShipPlaced = true;
    StackHand(player, {}, {}, 1);
    co_await WaitForCards();

    // A ship landed nearer the middle than the hand showed puts the zone's edge nearest the lantern's spot high up,
    // under the guide's bubble, where its mark can't be seen: the spot stays no higher over the ship than it was meant
    // to stand over the ship's own spot.
    const Ref<Object> ship = player->GetComponent<PlayerShip>()->Ship();
    const float highest = (ship ? ship->Position().y : shipSpot.y) + playerLanternPlacement->Position().y - shipSpot.y;
    co_await TeachCard({.cardId = "lantern-building",
                        .spot = playerLanternPlacement->Position().XY(),
                        .buildIconId = LanternBuildIconId,
                        .anyCard = true,
                        .suits = [highest](Vec2 node) { return node.y <= highest + 1; }});

    for (int slot = 1; slot < 5; ++slot) SetCardLock(player, slot, false);
    computer->DisabledAfterShipPlaced = false;

    // The closing line says how the battle went. The computer's ship also goes down in a draw, when both ships burn
    // out at the same tick of the overtime, and only a win passes the training: a player told that they were ready
    // met the same battle again.
    const Ref<Object> theirs = AIPlayer()->GetComponent<PlayerShip>()->Ship();
    auto gone = std::make_shared<bool>(!theirs);
    if (theirs) OnDestroyEvent::QuickAdd(theirs, Callback<>(this, [gone] { *gone = true; }));
    const Ref<GameLifeCycle> match = LifeCycle;
    co_await Until([&] {
        if (*gone || match->OnMatchEndDetailed.Fired()) return true;
        const Ref<Health> health = theirs ? theirs->GetComponent<Health>() : nullptr;
        return !health || !health->Alive();
    });
    // In the overtime a ship shot down is counted at the burn's next tick, which may find the player's burnt out too.
    co_await Until([&] { return match->OnMatchEndDetailed.Fired() || !match->OnMatchOvertime.Fired(); });
    const TeamID side = player->GetComponent<Team>()->TeamIdentifier();
    const bool won = !match->OnMatchEndDetailed.Fired() || match->OnMatchEndDetailed.SavedValue().Winner == side;
    PushDialog(won ? endScreenId : retryId);
    FlushDialogs();
}

}  // namespace tarnex
