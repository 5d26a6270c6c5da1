#pragma once

#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class ContentId;
class EntitySpawner;
class MapData;
class PlaceholderId;
class SceneElementReference;

/// Remembers a participant's ship.
class PlayerShip : public ZBBehaviour {
    using Filters = ComponentFilters<PlayerTag>;

public:
    static void Describe(Type<PlayerShip>& type);

    /// None until it has been dropped.
    [[nodiscard]] const Ref<Object>& Ship() const { return ship; }

private:
    void OnStart() override;
    void OnEntityDropped(const Ref<Object>& entity);

    Ref<Object> ship;
    Ref<EntitySpawner> spawner;
    /// Said over the own ship when the count ran out before the player let go of it, and the server landed it.
    Ref<ContentId> landedByItselfContent;
};

/// Counts down the time to place the ship, then drops it at the map's default point.
class AutoPlaceShip : public ZBNetworkBehaviour {
public:
    static void Describe(Type<AutoPlaceShip>& type);

    // Server.
    void StartCountDown();
    void StopCountDown();
    void PlaceShip();
    /// On the owner's client: the count has run out, or comes to its last seconds, as a ship lands.
    [[nodiscard]] bool RanOut() const;

private:
    void OnStart() override;
    Sequence CountDown();
    void RpcStartCountDown();
    void RpcStopCountDown(int placedCount);

    Ref<PlaceholderId> dynamicValue;
    Ref<ContentId> placeShipContent;
    float timeToPlace = 10;
    float timeLeft = 0;
    SequenceHandle timerRoutine;
    Ref<MapData> mapData;
    bool countDownStarted = false;
    bool countedHere = false;
    /// The text that says that the opponent is still choosing.
    Ref<SceneElementReference> castleMessageSceneElement;
};

}  // namespace tarnex
