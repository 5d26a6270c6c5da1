#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/event.h"

namespace tarnex {

namespace TarnexMetagame {
class Player;
}

class EntityDB;

/// What each player takes into a battle: the selected deck and the cards that everyone has, as far as they are owned.
class PlayerEntityDecks : public ZBBehaviour, public Singleton {
public:
    using PlayerPtr = std::shared_ptr<TarnexMetagame::Player>;

    /// By backend id.
    [[nodiscard]] const OrderedMap<std::string, EntityMap>& Decks() const { return decks; }
    /// Null until the local player's has been built.
    [[nodiscard]] const EntityMap* ClientDeck() const { return decks.Find(clientPlayerID); }
    [[nodiscard]] Signal<>& OnClientDeckChanged() { return OnDeckChanged[clientPlayerID]; }

    void UpdateDeck(const PlayerPtr& player);
    /// Remembers the local player, and follows changes of deck from now on.
    void LoadClient(const PlayerPtr& player);

    /// By backend id.
    std::map<std::string, Signal<>> OnDeckChanged;
    /// After anyone's.
    Signal<> OnDeckAltered;

private:
    void OnCreate() override;
    void OnDestroy() override;

    OrderedMap<std::string, EntityMap> decks;
    std::string clientPlayerID;
    Ref<EntityDB> db;
    TarnexMetagame::Lifetime lifetime;
};

}  // namespace tarnex
