#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

namespace BattleData {
struct PlayerData;
}

class PlayerEntry;

/// Which participant a player object, or an entity, belongs to.
class PlayerID : public ZBBehaviour {
    using Filters = ComponentFilters<EntityDataTag>;

public:
    using Entry = std::shared_ptr<tarnex::PlayerEntry>;

    /// Null until it is set, and so for good on an opponent's entity on a client.
    [[nodiscard]] Entry PlayerEntry() const { return playerEntry.Value(); }
    /// The first one stays.
    void SetPlayerEntry(const Entry& entry);
    /// The participant's player object. On a client always the local player's, also for an opponent's entity.
    [[nodiscard]] Ref<Object> Player() const;
    /// Only once.
    void SetPlayer(const Ref<Object>& playerObject);
    /// The backend id.
    [[nodiscard]] std::string ID() const;
    [[nodiscard]] BattleData::PlayerData& PlayerData() const;

    OneTimeEvent<Entry> OnPlayerEntrySet;
    OneTimeEvent<Ref<Object>> OnPlayerObjectSet;

private:
    OneTimeSet<Entry> playerEntry;
    OneTimeSet<Ref<Object>> player;
};

}  // namespace tarnex
