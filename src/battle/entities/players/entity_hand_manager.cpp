/*
 * Holds a player's hand on the server, plays cards from it and shows the owner the result.
 * `SetDeck` deals the hand, and `CycleNextCard` picks the card that waits behind it.
 * `TrySpawnEntity` checks a slot, takes the money, spawns the object and sends out a builder;
 * `BuilderPlaceEntity` later settles the object on the grid or refunds it, and only then refills
 * the slot. `orders` remembers what was paid in between. The `Rpc` methods bring the owner's hand
 * and hotbar up to date. `StandardEntityHand` supplies the ship first and the other cards once the
 * match's entrance ends.
 */
#include "battle/entities/players/entity_hand_manager.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/player_spawner.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/world_message_pop_up.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/building/entity_builders.h"
#include "engine/physics/physics.h"
#include "localization/localization_ids.h"
#include "metagame/player_entity_decks.h"
#include "utilities/collections.h"

namespace tarnex {

TARNEX_REGISTER(EntityHandManager);
TARNEX_REGISTER(StandardEntityHand);

namespace {

/// How far from its drop point the arriving drone may still find a node.
constexpr float kBuilderBuffer = 2;
/// Two lanterns this close, squared, share a node.
constexpr float kSameNodeSquared = 0.1f;

bool IsLantern(const EntityPtr& card) { return card->UnityID() == EntityDB::LanternId(); }

template <class T>
int IndexOf(const std::vector<T>& items, const T& item) {
    // Negative when the item isn't there, which is why callers test for `>= 0`.
    return FindIndex(items, [&](const T& each) { return each == item; });
}

// Takes none as well, because a hand that holds only the ship has no next card.
std::string IdOf(const EntityPtr& card) { return card ? card->ID() : ""; }

std::vector<std::string> IdsOf(const EntityHandManager::Cards& cards) {
    std::vector<std::string> ids;
    ZBSelect(cards, ids, IdOf);
    return ids;
}

/// None on the server.
Ref<HotbarManager> Hotbar() { return Singletons::MainInstance().TryGet<HotbarManager>(); }

}  // namespace

void EntityHandManager::Describe(Type<EntityHandManager>& type) {
    using Self = EntityHandManager;
    type.Field<&Self::numCardsInRotation>("numCardsInRotation")
        .Field<&Self::placeOnWrenchId>("placeOnWrenchId")
        .Field<&Self::notEnoughMoneyId>("notEnoughMoneyId")
        .Field<&Self::cardNotInHandId>("cardNotInHandId")
        .Field<&Self::cardLockedId>("cardLockedId")
        .Field<&Self::enemyTerritoryId>("enemyTerritoryId")
        .Field<&Self::tooNearShipId>("tooNearShipId")
        .Field<&Self::tooNearTowerId>("tooNearTowerId")
        .Field<&Self::lanternOffEdgeId>("lanternOffEdgeId")
        .Field<&Self::shipOffLandingId>("shipOffLandingId")
        .SingletonRef<&Self::grid>("grid")
        .ComponentRef<&Self::spawner>("spawner")
        .ComponentRef<&Self::restrictor>("restrictor")
        .ComponentRef<&Self::currency>("currency");
    Networked(type)
        .Rpc<&Self::RpcUpdateHand>("RpcUpdateHand")
        .Rpc<&Self::RpcCycle>("RpcCycle")
        .Rpc<&Self::RpcSetNextCard>("RpcSetNextCard")
        .Rpc<&Self::RpcSetCardLock>("RpcSetCardLock")
        .Rpc<&Self::RpcClearCardLocks>("RpcClearCardLocks")
        .Rpc<&Self::RpcUnsuccessfulPlacement>("RpcUnsuccessfulPlacement");
}

void EntityHandManager::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // Only the server deals, so only there is a returning player sent the hand again.
    if (!NetServer::Active()) return;
    Singletons().Depend<PlayerSpawner>(this, [this](Ref<PlayerSpawner> players) {
        players->OnPlayerReconnected += {this, &EntityHandManager::OnPlayerReconnected};
    });
}

void EntityHandManager::OnPlayerReconnected(const Ref<Object>& player) {
    // The signal speaks of any player, and each has a manager of its own.
    if (player.Get() == &GetObject()) SendHand();
}

// An empty deck just clears the hand. The ship's deck becomes the hand as it is, without a
// lantern, a shuffle or a next card; any other deck goes through `DealHand`.
void EntityHandManager::SetDeck(Cards newDeck, bool isOnlyTheShip) {
    if (!NetServer::Active()) return;
    currentHand.clear();
    currentDeck = std::move(newDeck);
    holdsOnlyTheShip = isOnlyTheShip;
    if (!currentDeck.empty()) {
        nextEntity = nullptr;
        if (isOnlyTheShip) {
            currentHand = currentDeck;
        } else {
            DealHand();
        }
    }
    // The flag holds back one sending only. The hand is dealt all the same, and the next call
    // sends again.
    if (!std::exchange(dontSendNextHand, false)) SendHand();
}

// Fills the hand in a fixed order: the lantern in slot 0, then the queued cards, then the shuffled
// deck up to `numCardsInRotation`. The deck has to contain a lantern, or the assertion fails.
void EntityHandManager::DealHand() {
    Shuffle(currentDeck);
    const int lantern = FindIndex(currentDeck, IsLantern);
    Assert(lantern >= 0, "Couldn't find lantern in CurrentHand: %", Join(IdsOf(currentDeck), ", "));
    currentHand.push_back(currentDeck[lantern]);

    // The queue is emptied as it is read, so its cards count for this deal alone. A card that the
    // deck lacks is logged and passed over.
    for (const EntityPtr& card : std::exchange(handOverrideQueue, {})) {
        if (IndexOf(currentDeck, card) >= 0) {
            currentHand.push_back(card);
        } else {
            LogError(
                "Tried to queue a card into a player hand that wasn't in their deck. Falling back to normal "
                "behaviour. Player: %, queued card: %, deck: %",
                ObjectName(), IdOf(card), Join(IdsOf(currentDeck), ", "));
        }
    }

    // A short deck is dealt round again.
    Cards others = currentDeck;
    // Takes out every copy of the lantern, so that filling up can't deal a second one.
    std::erase(others, currentDeck[lantern]);
    // With four slots and a deck of the lantern, A and B, the hand becomes lantern, A, B, A.
    // Without other cards the loop ends at once instead of dividing by zero.
    for (std::size_t i = 0; !others.empty() && std::ssize(currentHand) < numCardsInRotation; ++i) {
        currentHand.push_back(others[i % others.size()]);
    }
    // Comes last, because the choice depends on which cards are in the hand already.
    nextEntity = CycleNextCard();
}

void EntityHandManager::SendHand() {
    Send<&EntityHandManager::RpcUpdateHand>(IdsOf(currentHand), cardLocks, IdOf(nextEntity), holdsOnlyTheShip);
}

// Picks the next card: a queued one if the deck has it, otherwise the first one after
// `nextCardIndex`, going round the deck once, that isn't in the hand. With six cards and the index
// at 4 it looks at 5, 0, 1 and so on. `nextCardIndex` stays on the card chosen, so the following
// call goes on from there.
EntityPtr EntityHandManager::CycleNextCard() {
    const auto inHand = [this](const EntityPtr& card) { return IndexOf(currentHand, card) >= 0; };
    const bool allInHand = std::ranges::all_of(currentDeck, inHand);
    // An empty hand fails here too, since a test of all its cards holds when there are none. Call
    // this only after something has been dealt.
    Assert(!std::ranges::all_of(currentHand, IsLantern), "% had a full hand of lanterns, this is not allowed.",
           ObjectName());

    // One queued card is used up by each call, even if the deck turns out not to have it; the
    // normal choice below then takes over.
    if (!nextCardOverrideQueue.empty()) {
        EntityPtr queued = nextCardOverrideQueue.front();
        nextCardOverrideQueue.pop_front();
        if (const int position = IndexOf(currentDeck, queued); position >= 0) {
            // The rotation goes on from the queued card rather than from where it stood before.
            nextCardIndex = position;
            return queued;
        }
        LogError(
            "Tried to queue a next card that wasn't in the player's deck. Falling back to normal behaviour. "
            "Player: %, queued card: %, deck: %",
            ObjectName(), IdOf(queued), Join(IdsOf(currentDeck), ", "));
    }

    const int deckSize = static_cast<int>(currentDeck.size());
    for (int tries = 0; tries < deckSize; ++tries) {
        nextCardIndex = (nextCardIndex + 1) % deckSize;
        const EntityPtr& card = currentDeck[nextCardIndex];
        // When the hand already holds the whole deck a duplicate can't be avoided, so only the
        // lantern is passed over.
        if (allInHand ? !IsLantern(card) : !inHand(card)) return card;
    }
    throw AssertionFailure("Did not select a card.");
}

bool EntityHandManager::HasSlot(int index) const { return !OutOfRange(currentHand, index); }

// Takes the index as a hint and the card as what counts. If slot 2 was asked for but the expected
// card now lies in slot 3, the answer is 3; if the hand doesn't hold it, the result is negative
// and `CheckSlot` refuses it.
int EntityHandManager::ChooseSlot(int index, const Ref<EntityId>& expectedEntity) const {
    if (!HasSlot(index)) {
        if (MayReportAboutOwner()) LogWarning("index out of range. index: %, length: %", index, currentHand.size());
    } else if (currentHand[index]->UnityID() == expectedEntity) {
        return index;
    }
    return GetHandIndex(expectedEntity);
}

// `position` goes in as the wanted place and comes back as the node that was found. The order of
// the tests settles which reason the player hears: money comes last, so a card without room is
// refused for its place even if it is also too dear.
DropperResult EntityHandManager::CheckSlot(int slot, Vec2& position, float buffer) {
    if (!HasSlot(slot)) return DropperResult::CardNotInHand;
    // Locks are kept by slot number, so a lock stays on the slot when its card changes.
    if (IndexOf(cardLocks, slot) >= 0) return DropperResult::CardLocked;
    const EntityPtr card = currentHand[slot];
    const Ref<Object> prefab = card->LoadPrefabIntoMemory();
    // The nodes depend on the card, so the grid has to be made for this one before it is searched.
    grid->Generate(card);
    if (!grid->GetClosestPlaceableNode(prefab, position, position, restrictor, buffer))
        return NoRoomReason(prefab, position, buffer);
    return currency->CanAfford(*card) ? DropperResult::CanPlace : DropperResult::NotEnoughMoney;
}

// Only finds the words for a refusal that has already been decided. The ship and the lantern come
// first, as the general reasons at the end would mislead for them.
DropperResult EntityHandManager::NoRoomReason(const Ref<Object>& prefab, Vec2 position, float buffer) const {
    // Before the ship stands there are no zones to build in yet: the ship's drop is bound to open ground on its half.
    if (EntityReference::IsKind(*prefab, EntityDB::ShipId())) return DropperResult::ShipOffLanding;
    // What takes up the room, or none if the place itself is unsuitable.
    const Ref<Object> crowding = grid->GetCrowdingEntity(prefab, position, restrictor, buffer);
    const bool ship = crowding && EntityReference::IsKind(*crowding, EntityDB::ShipId());
    // A lantern hangs only on the edge of a zone. Inside the side's own zone every spot is the ship's or a lantern's,
    // unless a tower stands there: "too close to the ship" would send the player to another spot just as near it.
    if (EntityReference::IsKind(*prefab, EntityDB::LanternId())) {
        // Only a building other than the ship or a lantern counts as a tower here; such a one
        // falls through to the usual reason.
        const bool towerInTheWay = crowding && !ship && !EntityReference::IsKind(*crowding, EntityDB::LanternId());
        if (!towerInTheWay && restrictor->IsWithinInfluence(position)) return DropperResult::LanternOffEdge;
    }
    if (!crowding) return DropperResult::PlaceOnWrench;
    return ship ? DropperResult::TooNearShip : DropperResult::TooNearTower;
}

// Prefers a node that `suits` accepts and otherwise takes the nearest one at all. Gives nothing
// for an unknown card or when the grid has no node for it.
std::optional<Vec2> EntityHandManager::NearestAcceptedSpot(const std::string& cardId, Vec2 wanted,
                                                           const std::function<bool(Vec2)>& suits) const {
    constexpr float kAnywhere = 1000;
    const EntityPtr card = spawner->GetEntityForId(cardId);
    if (!card) return std::nullopt;
    const Ref<Object> prefab = card->LoadPrefabIntoMemory();
    // The ghost of a card being dragged works from the grid made for it.
    const EntityPtr dragged = grid->CurrentEntity();
    grid->Generate(card);
    Vec2 spot = wanted;
    // Both searches start from `wanted`, so a first one that fails doesn't move the second.
    const bool found = (suits && grid->GetClosestPlaceableNode(prefab, wanted, spot, restrictor, kAnywhere, suits)) ||
                       grid->GetClosestPlaceableNode(prefab, wanted, spot, restrictor, kAnywhere);
    // Puts back the grid that was in use before. If it was made for the same card there is nothing
    // to restore.
    if (dragged && dragged != card) grid->Generate(dragged);
    if (!found) return std::nullopt;
    return spot;
}

DropperResult EntityHandManager::CanSpawnEntity(int index, Vec2& position, float buffer,
                                                const Ref<EntityId>& expectedEntity) {
    // The test that `TrySpawnEntity` makes, without spending or spawning anything; `position` is
    // moved to the node in the same way.
    return CheckSlot(ChooseSlot(index, expectedEntity), position, buffer);
}

Ref<Object> EntityHandManager::TrySpawnEntity(int index, Vec2 position, float buffer,
                                              const Ref<EntityId>& expectedEntity) {
    if (!NetServer::Active()) return nullptr;
    // The index comes from the client: only the slot that was checked may be played.
    const int slot = ChooseSlot(index, expectedEntity);
    if (const DropperResult result = CheckSlot(slot, position, buffer); result != DropperResult::CanPlace) {
        // Answers with the index that was sent, not with the slot chosen here, because the owner
        // knows the card by that index.
        Send<&EntityHandManager::RpcUnsuccessfulPlacement>(index, result, position);
        return nullptr;
    }

    // A copy, because dropping the ship empties the hand.
    const EntityPtr card = currentHand[slot];
    const EntityPtr record = spawner->GetEntityForId(card->ID());
    // Noted at the time of purchase, so that a refund gives back what was paid even if the cost
    // has changed since.
    const int cost = currency->CostOf(*record);
    // The purchase is itself the checked expression, so this line has to run in every build.
    // `CheckSlot` found the card affordable just before, which makes a failure here an error in
    // the program and not a refusal.
    Assert(currency->Purchase(*record, position),
           "Got into SpawnEntity() when the player couldn't afford the entity. Player: %, entity: %", ObjectName(),
           record->ID());
    Ref<Object> obj = spawner->SpawnEntity(record, position);
    // Stays on the list until `BuilderPlaceEntity` or `ReturnCard` closes it.
    orders.push_back({obj, slot, cost});
    // The builder sets out from the player's ship, so `Ship()` has to be set by now, even when the
    // card just played is the ship.
    const Vec2 start = GetComponent<PlayerShip>()->Ship()->Position().XY();
    Singletons().Get<EntityBuilders>()->CreateBuildCommand(this, obj, slot, start, position);
    OnEntityDropped.Fire(obj, card);
    return obj;
}

// Takes the order off the list and gives its cost, or nothing if there is none. As the order is
// gone afterwards, the same payment can't be handed back twice.
std::optional<int> EntityHandManager::CloseOrder(const Ref<Object>& obj, int index) {
    auto order = std::ranges::find(orders, obj, &Order::object);
    // A hologram has swapped the object that was paid for with its fake.
    if (order == orders.end()) {
        // The slot alone isn't enough: a slot such as the lantern's can have several orders on
        // their way. Asking for one whose object is gone keeps this from closing the order of
        // another that still stands.
        order = std::ranges::find_if(orders, [&](const Order& each) { return each.slot == index && !each.object; });
    }
    if (order == orders.end()) return std::nullopt;
    const int cost = order->cost;
    orders.erase(order);
    return cost;
}

// Runs when the builder arrives. The ground may have been taken since the card was played, so the
// grid is made and searched again, this time only close to the drop point.
void EntityHandManager::BuilderPlaceEntity(const Ref<Object>& obj, int index) {
    if (!NetServer::Active()) return;
    const EntityPtr record = obj->GetComponent<EntityReference>()->Entity();
    // Closed before the outcome is known, so the order leaves the list whether the object is
    // placed or refunded.
    const std::optional<int> paid = CloseOrder(obj, index);
    const Vec2 position = obj->Position().XY();
    Vec2 closest;
    grid->Generate(record, obj.Get());
    if (!grid->GetClosestPlaceableNode(obj, position, closest, restrictor, kBuilderBuffer)) {
        LogWarning("Couldn't find placeable node for % at %. Closest was %. Destroying and refunding.", obj->Name(),
                   position, closest);
        // Gives back what was paid; the present cost stands in only when no order was found.
        currency->Add(paid ? *paid : currency->CostOf(*record), position);
        NetServer::Destroy(obj);
        // With this reason the owner's side leaves its reserve alone, see
        // `RpcUnsuccessfulPlacement`.
        return Send<&EntityHandManager::RpcUnsuccessfulPlacement>(index, DropperResult::EnemyTerritory, position);
    }

    obj->GetComponent<BuildTimer>()->Place(closest);
    KillLanternsUnder(obj);
    // A tutorial may have dealt a shorter hand while the drone was on its way.
    if (record->UnityID() == EntityDB::ShipId() || IsLantern(record) || !HasSlot(index) || !nextEntity) return;
    // The card moves into the hand before the next one is chosen, or it could be chosen again.
    // With a deck of the lantern, A, B, C and D, playing B from slot 2 while D waits gives
    // lantern, A, D, C, and B is next. The ship and the lantern return above without a new card,
    // so a lantern can be played again from its slot.
    currentHand[index] = nextEntity;
    nextEntity = CycleNextCard();
    Send<&EntityHandManager::RpcCycle>(index, currentHand[index]->ID(), nextEntity->ID());
}

// Clears away the lanterns that the new building touches. A new lantern removes only one on its
// own node and leaves its neighbours standing.
void EntityHandManager::KillLanternsUnder(const Ref<Object>& obj) {
    const bool isLantern = EntityReference::IsKind(*obj, EntityDB::LanternId());
    for (const Ref<Collider>& collider : grid->GetCollisions(obj, cleanForPlacementResults)) {
        const Object& other = collider->GetObject();
        if (&other == obj.Get() || !EntityReference::IsKind(other, EntityDB::LanternId())) continue;
        // The limit is squared: lanterns 0.3 apart give 0.09 and share a node, while 0.4 gives
        // 0.16 and both stay.
        if (isLantern && (other.Position() - obj->Position()).LengthSquared() >= kSameNodeSquared) continue;
        other.GetComponent<Health>()->Kill();
    }
}

// Gives the slot its own card back: the hand is unchanged, and the owner is told of a cycle to the
// same card. The cost from `CloseOrder` is not used, so no money is returned here.
void EntityHandManager::ReturnCard(int index) {
    if (!NetServer::Active()) return;
    CloseOrder(nullptr, index);
    if (HasSlot(index)) Send<&EntityHandManager::RpcCycle>(index, currentHand[index]->ID(), IdOf(nextEntity));
}

// Replaces the waiting card at once, whereas `QueueNextCard` only affects the next choice. The
// index follows, so that the rotation goes on from this card.
void EntityHandManager::SetNextCard(const std::string& id) {
    if (!NetServer::Active()) return;
    Assert(!id.empty());
    Send<&EntityHandManager::RpcSetNextCard>(id);
    nextEntity = spawner->GetEntityForId(id);
    nextCardIndex = IndexOf(currentDeck, nextEntity);
}

void EntityHandManager::DontSendNextHand() { dontSendNextHand = NetServer::Active(); }

// Keeps the list that `CheckSlot` reads and, where there is a hotbar, shows the change there.
// Unlocking a slot that has no lock leaves the list as it is.
void EntityHandManager::SetCardLock(int index, bool locked) {
    if (locked) {
        cardLocks.push_back(index);
    } else if (const int first = IndexOf(cardLocks, index); first >= 0) {
        cardLocks.erase(cardLocks.begin() + first);
    }
    if (NetServer::Active()) Send<&EntityHandManager::RpcSetCardLock>(index, locked);
    if (const auto hotbar = Hotbar()) hotbar->SetCardLock(index, locked);
}

void EntityHandManager::ClearCardLocks() {
    if (NetServer::Active()) Send<&EntityHandManager::RpcClearCardLocks>();
    if (const auto hotbar = Hotbar()) {
        // The list tells which slots to release, so it may be cleared only after this.
        for (const int index : cardLocks) hotbar->SetCardLock(index, false);
    }
    cardLocks.clear();
}

// Used when the next card is chosen again, in the order of queueing. Whether the deck has the card
// is tested only then.
void EntityHandManager::QueueNextCard(const std::string& id) {
    nextCardOverrideQueue.push_back(spawner->GetEntityForId(id));
}

void EntityHandManager::QueueHandCard(const std::string& id) {
    // Waits for the next full deal; a deck that holds only the ship leaves the queue untouched.
    handOverrideQueue.push_back(spawner->GetEntityForId(id));
}

int EntityHandManager::GetHandIndex(const std::string& id) const { return GetHandIndex(EntityDB::IDs().Get(id)); }

// The first slot that holds this kind of card, or a negative number. Of two equal cards the left
// one is always found.
int EntityHandManager::GetHandIndex(const Ref<EntityId>& id) const {
    return FindIndex(currentHand, [&](const EntityPtr& card) { return card->UnityID() == id; });
}

Ref<HotbarEntry> EntityHandManager::GetEntryFor(const std::string& entityId) const {
    // Needs a hotbar, so this can't be asked on the server.
    return Hotbar()->GetFirstHotbarEntry(EntityDB::IDs().At(entityId));
}

void EntityHandManager::RpcUpdateHand(const std::vector<std::string>& newHand, const std::vector<int>& newCardLocks,
                                      const std::string& nextCard, bool /*isOnlyTheShip*/) {
    // A message without a next card leaves the earlier one in place.
    if (!nextCard.empty()) nextEntity = spawner->GetEntityForId(nextCard);
    cardLocks = newCardLocks;
    // Rebuilds the hand from ids, as the cards themselves aren't sent. One unknown id fails the
    // whole update.
    ZBSelect(newHand, currentHand, [this](const std::string& id) { return KnownCard(id); });
    if (const auto hotbar = Hotbar()) hotbar->OnNewHand(currentHand, cardLocks, nextEntity);
    OnNewHand.Fire(currentDeck, nextEntity);
}

void EntityHandManager::RpcCycle(int index, const std::string& newId, const std::string& nextId) {
    At(currentHand, index) = KnownCard(newId);
    // The next card isn't put through `KnownCard`, because `ReturnCard` may send a cycle while
    // there is none.
    if (const auto hotbar = Hotbar()) hotbar->OnCycle(index, currentHand[index], spawner->GetEntityForId(nextId));
}

void EntityHandManager::RpcSetNextCard(const std::string& id) {
    nextEntity = KnownCard(id);
    if (const auto hotbar = Hotbar()) hotbar->SetNextCard(nextEntity);
}

// Fails on an id that the spawner can't resolve, so that no empty card gets into the hand, where
// it would be dereferenced later.
EntityPtr EntityHandManager::KnownCard(const std::string& id) const {
    EntityPtr card = spawner->GetEntityForId(id);
    Assert(card, "The server dealt the unknown card '%'.", id);
    return card;
}

void EntityHandManager::RpcUnsuccessfulPlacement(int index, DropperResult error, Vec2 position) {
    // The owner set the card's cost aside when it let go; a drone that found no ground has refunded it already.
    if (HasSlot(index) && error != DropperResult::EnemyTerritory)
        currency->Unreserve(currency->CostOf(*currentHand[index]));
    UnsuccessfulPlacement(index, error, position);
}

// `CanPlace` is no error and ends in the failure below. Without a default case the compiler can
// point out a new result that has no message yet.
Ref<ContentId> EntityHandManager::MessageFor(DropperResult error) const {
    switch (error) {
        case DropperResult::PlaceOnWrench: return placeOnWrenchId;
        case DropperResult::NotEnoughMoney: return notEnoughMoneyId;
        case DropperResult::CardNotInHand: return cardNotInHandId;
        case DropperResult::CardLocked: return cardLockedId;
        case DropperResult::EnemyTerritory: return enemyTerritoryId;
        case DropperResult::TooNearShip: return tooNearShipId;
        case DropperResult::TooNearTower: return tooNearTowerId;
        case DropperResult::LanternOffEdge: return lanternOffEdgeId;
        case DropperResult::ShipOffLanding: return shipOffLandingId;
        case DropperResult::CanPlace: break;
    }
    Fail("The argument \"error\" is out of range.");
}

void EntityHandManager::UnsuccessfulPlacement(int index, DropperResult error, Vec2 position) {
    const Ref<ContentId> message = MessageFor(error);
    Assert(message, "errorContentId was null.");
    LogInfo("Refused the card in slot % at %: %.", index, position, static_cast<int>(error));
    if (const auto popUp = Singletons().TryGet<WorldMessagePopUp>()) popUp->ShowMessageError(message, position);
    // The hand may have become shorter since the card was let go, so the slot is tested again
    // before its entry is touched.
    if (const auto hotbar = Hotbar(); hotbar && HasSlot(index)) hotbar->UnsuccessfulPlacement(index);
}

void StandardEntityHand::Describe(Type<StandardEntityHand>& type) {
    type.Field<&StandardEntityHand::CastleId>("CastleId")
        .Field<&StandardEntityHand::hologramId>("hologramId")
        .ComponentRef<&StandardEntityHand::hand>("hand")
        .ComponentRef<&StandardEntityHand::playerID>("playerID");
}

void StandardEntityHand::OnCreate() {
    ZBBehaviour::OnCreate();
    if (NetServer::Active())
        GetComponent<EntitySpawner>()->OnEntityDropped += {this, &StandardEntityHand::OnEntityDropped};
}

void StandardEntityHand::OnStart() {
    if (!NetServer::Active()) return;
    // The deck is looked up by the player's ID, so splitting it waits until the player's entry is
    // set.
    playerID->OnPlayerEntrySet += {this, &StandardEntityHand::SplitDeck};
    Singletons().Depend<GameLifeCycle>(this, [this](Ref<GameLifeCycle> match) {
        match->OnMatchEntranceEnd += {this, &StandardEntityHand::SpawnNormalHand};
    });
}

// Hands out the ship at once, as a hand of its own, and collects the other cards for
// `SpawnNormalHand`. A second ship in the deck fails the assertion while the first is still
// waiting to be placed.
void StandardEntityHand::SplitDeck() {
    for (const auto& [id, card] : Singletons().Get<PlayerEntityDecks>()->Decks().At(playerID->ID())) {
        if (card->UnityID() == EntityDB::ShipId()) {
            Assert(!waitingForCastlePlacement, "Castle already loaded and added to hand!");
            hand->SetDeck({card}, true);
            waitingForCastlePlacement = true;
        } else {
            normalEntities.push_back(card);
        }
    }
}

// Only the first drop after the ship was dealt empties the hand, so the ship can't be played
// twice. The hand then stays empty until the normal one is dealt; later drops do nothing here.
void StandardEntityHand::OnEntityDropped() {
    if (std::exchange(waitingForCastlePlacement, false)) hand->SetDeck({}, false);
}

// `SetDeck` takes the cards by value, so its shuffle leaves this list in order.
void StandardEntityHand::SpawnNormalHand() { hand->SetDeck(normalEntities, false); }

}  // namespace tarnex
