#include "battle/entities/players/player_ship.h"

#include <algorithm>

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/input/user_hotbar_input.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/map_data.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/ship_placement_checker.h"
#include "battle/presentation/message_pop_up.h"
#include "battle/presentation/world_message_pop_up.h"
#include "engine/canvas/ui_text.h"
#include "localization/localization_ids.h"
#include "services/audio/audio_manager.h"
#include "utilities/scene_elements.h"

namespace tarnex {

TARNEX_REGISTER(PlayerShip);
TARNEX_REGISTER(AutoPlaceShip);

void PlayerShip::Describe(Type<PlayerShip>& type) {
    type.ComponentRef<&PlayerShip::spawner>("spawner").Field<&PlayerShip::landedByItselfContent>(
        "landedByItselfContent");
}

void PlayerShip::OnStart() { spawner->OnEntityDropped += {this, &PlayerShip::OnEntityDropped}; }

void PlayerShip::OnEntityDropped(const Ref<Object>& entity) {
    if (!EntityReference::IsKind(*entity, EntityDB::ShipId())) return;
    ship = entity;
    spawner->OnEntityDropped -= {this, &PlayerShip::OnEntityDropped};
    if (NetServer::Active()) return GetComponent<AutoPlaceShip>()->StopCountDown();
    // A player who lets go only after the count has ended finds the ship standing on the map's own spot: say why,
    // over the ship, once the battle's banner has gone and the view has moved on to the battle.
    const auto sent = [](const Ref<UserHotbarInput>& input) { return input->SentTheShip(); };
    if (!landedByItselfContent || !GetComponent<AutoPlaceShip>()->RanOut() ||
        std::ranges::any_of(Scenes::FindAll<UserHotbarInput>(), sent))
        return;
    Singletons().Get<GameLifeCycle>()->OnMatchStart.Add(this, [this] {
        constexpr float kAboveTheHull = 5;
        const auto popUp = Singletons().TryGet<WorldMessagePopUp>();
        if (popUp && ship) popUp->ShowMessage(landedByItselfContent, ship->Position().XY() + Vec2(0, kAboveTheHull));
    });
}

void AutoPlaceShip::Describe(Type<AutoPlaceShip>& type) {
    type.Field<&AutoPlaceShip::timeToPlace>("timeToPlace")
        .Field<&AutoPlaceShip::dynamicValue>("dynamicValue")
        .Field<&AutoPlaceShip::placeShipContent>("placeShipContent")
        .Field<&AutoPlaceShip::castleMessageSceneElement>("castleMessageSceneElement");
    Networked(type)
        .Rpc<&AutoPlaceShip::RpcStartCountDown>("RpcStartCountDown")
        .Rpc<&AutoPlaceShip::RpcStopCountDown>("RpcStopCountDown");
}

void AutoPlaceShip::OnStart() {
    if (NetClient::Active()) return;
    Singletons().Depend<MapData>(this, [this](Ref<MapData> map) {
        mapData = map;
        Singletons().Get<GameLifeCycle>()->OnAllowPlacingShips += {this, &AutoPlaceShip::StartCountDown};
    });
}

void AutoPlaceShip::StartCountDown() {
    if (!mapData->DefaultCastlePlacement) return;
    // A quick player has dropped the ship before the server's own entrance was over.
    if (GetComponent<PlayerShip>()->Ship()) return;
    countDownStarted = true;
    timerRoutine = StartSequence(CountDown());
    Send<&AutoPlaceShip::RpcStartCountDown>();
}

void AutoPlaceShip::RpcStartCountDown() {
    countedHere = true;
    timerRoutine = StartSequence(CountDown());
}

bool AutoPlaceShip::RanOut() const {
    // The owner's count runs behind the server's by the way of its start and by any frames the client was slow.
    constexpr float kBehindTheServer = 2;
    return countedHere && timeLeft <= kBehindTheServer;
}

Sequence AutoPlaceShip::CountDown() {
    timeLeft = timeToPlace;
    constexpr float kLinger = 2;
    constexpr int kFontSize = 200;
    const auto popUp = Singletons().TryGet<MessagePopUp>();
    if (popUp) {
        PlaceholderMap placeholders;
        placeholders.Set(dynamicValue, {this, [this] { return static_cast<int>(timeLeft); }});
        popUp->ShowMessage(placeShipContent, timeLeft + kLinger, placeholders, kFontSize, false);
    }
    // The owner's count starts after the server's, by the message's way: a held ship let go this early still reaches
    // the server before it lands the ship by itself.
    constexpr float kLetGoEarly = 0.5f;
    while (true) {
        AudioManager::PostEvent("Play_trx_ui_second_countdown", &GetObject());
        if (timeLeft <= 0) break;
        if (timeLeft <= 1 && NetClient::Active()) {
            co_await Seconds(1 - kLetGoEarly);
            for (const Ref<UserHotbarInput>& input : Scenes::FindAll<UserHotbarInput>()) input->LetGoOfTheShip();
            co_await Seconds(kLetGoEarly);
        } else {
            co_await Seconds(1);
        }
        timeLeft -= 1;
        if (popUp) popUp->UpdateMessage();
    }
    PlaceShip();
}

void AutoPlaceShip::PlaceShip() {
    constexpr float kSearchBuffer = 6;
    if (!NetServer::Active() || !mapData->DefaultCastlePlacement) return;
    Vec2 position = mapData->DefaultCastlePlacement->Position().XY();
    if (GetComponent<Team>()->TeamIdentifier() == TeamID::TeamTwo) position.x = -position.x;
    GetComponent<EntityHandManager>()->TrySpawnEntity(0, position, kSearchBuffer, EntityDB::ShipId());
}

void AutoPlaceShip::StopCountDown() {
    if (!countDownStarted) return;
    timerRoutine.Stop();
    Send<&AutoPlaceShip::RpcStopCountDown>(Singletons().Get<ShipPlacementChecker>()->PlacedCount());
}

void AutoPlaceShip::RpcStopCountDown(int placedCount) {
    timerRoutine.Stop();
    if (const auto popUp = Singletons().TryGet<MessagePopUp>()) {
        // The count may still wait its turn in the banner when the ships land at once, as a training's script lands
        // them: it must not come up afterwards with a ship to land.
        popUp->DropWaiting(placeShipContent);
        popUp->ForceHide();
    }
    if (placedCount != 0) return;
    if (const Ref<Object> waiting = SceneElements::Get(castleMessageSceneElement))
        waiting->GetComponent<UiText>()->SetEnabled(true);
}

}  // namespace tarnex
