#pragma once

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class PlayerID;
class StatLoader;

/// Some numbers of each card that a participant owns, for use before the card is played. It sits on the player object.
class StaticEntityStatLoader : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<StatLoadingTag>;

public:
    static void Describe(Type<StaticEntityStatLoader>& type);

    /// None when the card or the stat isn't in the table.
    [[nodiscard]] StatValuePtr Get(std::string_view entityId, const Ref<Stat>& statId) const;
    /// On a client never none: the value holds the default until the server's number replaces it in place.
    [[nodiscard]] StatValuePtr DependDefaulted(std::string_view entityId, const Ref<Stat>& statId, float defaultValue);
    /// Server: builds the whole table and sends it.
    void SyncAllStats();

    OneTimeEvent<> OnStatsLoaded;

private:
    struct StaticEntity {
        StatValues Stats;
    };

    void OnStart() override;

    void RpcInitializeIds(const std::vector<std::string>& newEntityIds);
    void RpcUpdateEntity(std::uint8_t entityIdx, std::uint8_t statIdx, float value);
    void RpcDone();

    void SyncEntity(std::uint8_t entityIdx, StatCollection& battleStats);
    [[nodiscard]] StatValuePtr Find(std::string_view entityId, const Ref<Stat>& statId) const;
    [[nodiscard]] StatValuePtr ClientValue(std::string_view entityId, const Ref<Stat>& statId);

    std::vector<Ref<Stat>> synchronizedStats;
    Ref<PlayerID> playerId;
    std::vector<std::string> entityIds;
    OrderedMap<std::string, StaticEntity> entities;
    /// Owns the subscriptions of the latest table: replacing it drops those of the table before.
    std::unique_ptr<Referable> subscriptions;
};

/// Loads a placed entity's `StatLoader` with the numbers of its card.
class EntityStatLoader : public ZBBehaviour {
    using Filters = ComponentFilters<StatLoadingTag>;

public:
    static void Describe(Type<EntityStatLoader>& type);

private:
    void OnStart() override;

    Ref<StatLoader> stats;
};

}  // namespace tarnex
