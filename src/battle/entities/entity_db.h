#pragma once

#include "battle/entities/entity.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

namespace TarnexMetagame {
struct TitleData;
}

class PlayerEntry;
class SkinDefinition;

/// The catalogue of card kinds: joins each kind's asset, its title data and a player's inventory into an `Entity`.
/// It survives scene loads.
class EntityDB : public ZBBehaviour, public Singleton {
public:
    using PlayerPtr = std::shared_ptr<TarnexMetagame::Player>;

    [[nodiscard]] static Ref<EntityId> LanternId() { return IDs().At("lantern-building"); }
    [[nodiscard]] static Ref<EntityId> ShipId() { return IDs().At("ship-building"); }
    [[nodiscard]] static Ref<EntityId> BasicTurretId() { return IDs().At("basic-turret-building"); }
    [[nodiscard]] static Ref<EntityId> ShieldId() { return IDs().At("shield-building"); }
    [[nodiscard]] static Ref<EntityId> LaserId() { return IDs().At("laser-building"); }
    [[nodiscard]] static Ref<EntityId> GrenadeId() { return IDs().At("grenade-launcher-building"); }
    [[nodiscard]] static Ref<EntityId> HealId() { return IDs().At("heal-building"); }
    /// Every kind's asset, by name.
    [[nodiscard]] static const OrderedMap<std::string, Ref<EntityId>>& IDs();
    /// The skins that the title data enables.
    [[nodiscard]] static const OrderedMap<std::string, Ref<SkinDefinition>>& AllSkins();
    /// Later calls do nothing.
    static void LoadEntityIds();
    [[nodiscard]] static std::optional<EntityStats> GetGlobalEntityStats(const TarnexMetagame::TitleData& titleData,
                                                                         const std::string& id);

    /// Every enabled kind, as the player that was loaded last has it.
    [[nodiscard]] const EntityMap& All() const { return all; }
    /// The kinds that each loaded player owns, by backend id.
    [[nodiscard]] const OrderedMap<std::string, EntityMap>& PlayerEntities() const { return playerEntities; }

    /// Rebuilds `All`, and gives the kinds that the player owns.
    EntityMap LoadPlayer(const TarnexMetagame::Player& player, const TarnexMetagame::TitleData& titleData);
    /// Server: loads a participant, with the templates and battle stats of the cards that it brings.
    void LoadPlayerBattleDeck(const PlayerEntry& entry, const std::shared_ptr<StatCollection>& parentStats,
                              const TarnexMetagame::TitleData& titleData);

    /// The kinds in use in this battle, joined with ";".
    [[nodiscard]] std::string EntitiesInUseString() const;
    void AddUsedEntity(const std::string& id);
    /// Client: loads the templates of such a list and lets the server spawn them.
    void LoadUsedEntities(std::string_view entitiesStr, const Callback<>& callback = {});
    void ClearAllEntityPrefabs();
    /// From `min` up to but excluding `max` draws from `All`, with repeats.
    [[nodiscard]] std::vector<EntityPtr> RandomEntities(int min, int max) const;

    Signal<PlayerPtr> OnLoadedEntities;

private:
    void OnCreate() override;
    void OnPlayerLoaded(const PlayerPtr& player);
    void OnServerCleanup();
    void LoadUnit(const std::string& id, const TarnexMetagame::Player& player,
                  const TarnexMetagame::TitleData& titleData);
    void LoadSkin(const std::string& id);

    EntityMap all;
    OrderedMap<std::string, EntityMap> playerEntities;
    std::vector<std::string> entitiesInUse;
    std::vector<Ref<SkinDefinition>> allSkinDefinitions;
};

}  // namespace tarnex
