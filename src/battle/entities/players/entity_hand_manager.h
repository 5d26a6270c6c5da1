#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Collider;
class ContentId;
class EntitySpawner;
class GameGrid;
class HotbarEntry;
class PlacementLocationRestrictor;
class PlayerCurrency;
class PlayerID;

/// `TooNearShip` and `TooNearTower`: a spot near the point would take the card, but for the room that a ship or
/// another tower, built or on its way, keeps clear around itself. `LanternOffEdge`: a lantern let go inside the side's
/// own zone, where lanterns never hang: only on the edge of a zone, clear of the ship and of other lanterns.
/// `ShipOffLanding`: the ship let go where it can't land, away from open ground on the side's own half.
enum class DropperResult {
    CanPlace,
    PlaceOnWrench,
    NotEnoughMoney,
    CardNotInHand,
    CardLocked,
    EnemyTerritory,
    TooNearShip,
    TooNearTower,
    LanternOffEdge,
    ShipOffLanding
};
TARNEX_ENUM(DropperResult, CanPlace, PlaceOnWrench, NotEnoughMoney, CardNotInHand, CardLocked, EnemyTerritory,
            TooNearShip, TooNearTower, LanternOffEdge, ShipOffLanding);

/// A participant's hand of cards. The server deals it, checks and carries out each drop, and refills a slot when the
/// drone has placed its card; the owner's client mirrors it in the hotbar.
class EntityHandManager : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<EntityTag>;

public:
    using Cards = std::vector<EntityPtr>;

    static void Describe(Type<EntityHandManager>& type);

    /// Empty on a client.
    [[nodiscard]] const Cards& CurrentDeck() const { return currentDeck; }
    [[nodiscard]] const Cards& CurrentHand() const { return currentHand; }
    [[nodiscard]] const EntityPtr& NextEntity() const { return nextEntity; }

    // These do nothing on a client.
    void SetDeck(Cards newDeck, bool isOnlyTheShip);
    /// Buys a card and sends a drone with it. A refusal gives none, and is shown to the owner.
    Ref<Object> TrySpawnEntity(int index, Vec2 position, float buffer, const Ref<EntityId>& expectedEntity);
    /// The drone has arrived: places the object and refills its slot, or refunds it.
    void BuilderPlaceEntity(const Ref<Object>& obj, int index);
    /// The object was killed or cancelled before its drone arrived: gives the owner its card back.
    void ReturnCard(int index);
    void SetNextCard(const std::string& id);
    void DontSendNextHand();

    EntityPtr CycleNextCard();
    /// Moves `position` to the node that it chose, at most `buffer` away.
    [[nodiscard]] DropperResult CanSpawnEntity(int index, Vec2& position, float buffer,
                                               const Ref<EntityId>& expectedEntity);
    /// The node nearest `wanted` where the rules accept the card for this player now, such as a tower kept clear of
    /// the ship, or nothing when the card goes nowhere. Nodes that `suits` turns down count only when no other is
    /// accepted. The grid is left as it was for the card being dragged.
    [[nodiscard]] std::optional<Vec2> NearestAcceptedSpot(const std::string& cardId, Vec2 wanted,
                                                          const std::function<bool(Vec2)>& suits = {}) const;
    void SetCardLock(int index, bool locked);
    void ClearCardLocks();
    void QueueNextCard(const std::string& id);
    void QueueHandCard(const std::string& id);
    /// Reaches the client with the next hand.
    void QueueCardLock(int index) { cardLocks.push_back(index); }
    /// The first slot that holds the kind, or -1.
    [[nodiscard]] int GetHandIndex(const std::string& id) const;
    [[nodiscard]] int GetHandIndex(const Ref<EntityId>& id) const;

    /// Client: the first card of that kind in the hotbar, or none.
    [[nodiscard]] Ref<HotbarEntry> GetEntryFor(const std::string& entityId) const;
    /// Client: shows why a drop was refused, and slides its card back.
    void UnsuccessfulPlacement(int index, DropperResult error, Vec2 position);

    /// Server.
    Signal<Ref<Object>, EntityPtr> OnEntityDropped;
    /// Client, with `CurrentDeck` and the next card.
    ZBEvent<const Cards&, EntityPtr> OnNewHand;

private:
    static constexpr int kNonAllocSize = 10;

    /// A card that has been paid for and waits for its drone.
    struct Order {
        Ref<Object> object;
        int slot;
        int cost;
    };

    void OnCreate() override;
    void DealHand();
    void SendHand();
    void OnPlayerReconnected(const Ref<Object>& player);
    [[nodiscard]] int ChooseSlot(int index, const Ref<EntityId>& expectedEntity) const;
    [[nodiscard]] DropperResult CheckSlot(int slot, Vec2& position, float buffer);
    /// Why no node near `position` takes the card.
    [[nodiscard]] DropperResult NoRoomReason(const Ref<Object>& prefab, Vec2 position, float buffer) const;
    [[nodiscard]] bool HasSlot(int index) const;
    [[nodiscard]] EntityPtr KnownCard(const std::string& id) const;
    void KillLanternsUnder(const Ref<Object>& obj);
    /// Forgets the order that an object fulfils, and gives what was paid for it.
    std::optional<int> CloseOrder(const Ref<Object>& obj, int index);
    [[nodiscard]] Ref<ContentId> MessageFor(DropperResult error) const;

    void RpcUpdateHand(const std::vector<std::string>& newHand, const std::vector<int>& newCardLocks,
                       const std::string& nextCard, bool isOnlyTheShip);
    void RpcCycle(int index, const std::string& newId, const std::string& nextId);
    void RpcSetNextCard(const std::string& id);
    void RpcSetCardLock(int index, bool locked) { SetCardLock(index, locked); }
    void RpcClearCardLocks() { ClearCardLocks(); }
    void RpcUnsuccessfulPlacement(int index, DropperResult error, Vec2 position);

    /// With the lantern.
    int numCardsInRotation = 5;
    Ref<ContentId> placeOnWrenchId;
    Ref<ContentId> notEnoughMoneyId;
    Ref<ContentId> cardNotInHandId;
    Ref<ContentId> cardLockedId;
    Ref<ContentId> enemyTerritoryId;
    Ref<ContentId> tooNearShipId;
    Ref<ContentId> tooNearTowerId;
    Ref<ContentId> lanternOffEdgeId;
    Ref<ContentId> shipOffLandingId;
    Cards currentDeck;
    Cards currentHand;
    Ref<EntitySpawner> spawner;
    Ref<PlacementLocationRestrictor> restrictor;
    Ref<PlayerCurrency> currency;
    Ref<GameGrid> grid;
    std::array<Ref<Collider>, kNonAllocSize> cleanForPlacementResults;
    std::deque<EntityPtr> nextCardOverrideQueue;
    std::deque<EntityPtr> handOverrideQueue;
    std::vector<int> cardLocks;
    std::vector<Order> orders;
    EntityPtr nextEntity;
    int nextCardIndex = 0;
    bool dontSendNextHand = false;
    bool holdsOnlyTheShip = false;
};

/// What is dealt when: the ship alone, nothing while the ships land, then the deck.
class StandardEntityHand : public ZBBehaviour {
    using Filters = ComponentFilters<EntityTag>;

public:
    static void Describe(Type<StandardEntityHand>& type);

    void SpawnNormalHand();

private:
    void OnCreate() override;
    void OnStart() override;
    void SplitDeck();
    void OnEntityDropped();

    Ref<EntityId> CastleId;
    Ref<EntityId> hologramId;
    Ref<EntityHandManager> hand;
    Ref<PlayerID> playerID;
    bool waitingForCastlePlacement = false;
    EntityHandManager::Cards normalEntities;
};

}  // namespace tarnex
