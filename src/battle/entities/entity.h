#pragma once

#include <optional>

#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "foundation/zb_event.h"
#include "metagame_rules/event.h"
#include "metagame_rules/model/entity_definition.h"

namespace tarnex {

namespace TarnexMetagame {
class EntityItem;
class Player;
}  // namespace TarnexMetagame

class PlayerLeague;
class StatCollection;

/// A kind's stats, each with one value per card level. Reading one that it lacks throws.
class EntityStats : public OrderedMap<Ref<Stat>, std::vector<float>> {
public:
    [[nodiscard]] TarnexMetagame::StatsWrapper Get(const Ref<Stat>& stat) const;
    /// Levels count from 1. One past the table gives its last value.
    [[nodiscard]] float ByLevel(const Ref<Stat>& stat, int level) const { return Get(stat).ByLevel(level); }
    [[nodiscard]] float ByIndex(const Ref<Stat>& stat, int index) const { return Get(stat).ByIndex(index); }
};

struct EntityLocalization {
    explicit EntityLocalization(std::string_view id);
    /// "shield-building" gives "ShieldBuilding".
    [[nodiscard]] static std::string DashToPascal(std::string_view id);

    Ref<ContentId> DisplayNameContent;
    Ref<ContentId> DescriptionContent;
};

/// One kind of card as one player has it.
class Entity {
public:
    using Item = std::shared_ptr<TarnexMetagame::EntityItem>;

    Entity(std::string id, Ref<EntityId> asset, TarnexMetagame::EntityDefinition definition, Item item,
           std::optional<EntityStats> stats);

    [[nodiscard]] const std::string& ID() const { return id; }
    [[nodiscard]] const Ref<EntityId>& UnityID() const { return asset; }
    /// None until `LoadPrefabIntoMemory`.
    [[nodiscard]] const Ref<Object>& Prefab() const { return prefab; }
    [[nodiscard]] const TarnexMetagame::EntityDefinition& Definition() const { return definition; }
    /// Null while the player doesn't own the card.
    [[nodiscard]] const Item& PlayerData() const { return playerData; }
    /// Absent for a kind that is coming soon.
    [[nodiscard]] const std::optional<EntityStats>& GlobalStats() const { return globalStats; }
    /// Null until `LoadBattleStats`.
    [[nodiscard]] const std::shared_ptr<StatCollection>& BattleStats() const { return battleStats; }
    /// Absent on a server.
    [[nodiscard]] const std::optional<EntityLocalization>& Localization() const { return localization; }

    Ref<Object> LoadPrefabIntoMemory();
    void ClearPrefab() { prefab = nullptr; }
    /// Takes each stat at the player's card level.
    void LoadBattleStats(const std::shared_ptr<StatCollection>& parent);
    /// Whether the player has reached the league in which crates begin to hold this card.
    [[nodiscard]] bool CanPlayerFind(const TarnexMetagame::Player& player, const PlayerLeague& leagues) const;
    [[nodiscard]] std::string ToString() const;

    /// The player has just gained the card.
    OneTimeEvent<Item> OnPlayerDataSet;

private:
    void WatchInventory(TarnexMetagame::Player& player);

    std::string id;
    Ref<EntityId> asset;
    Ref<Object> prefab;
    TarnexMetagame::EntityDefinition definition;
    Item playerData;
    std::optional<EntityStats> globalStats;
    std::shared_ptr<StatCollection> battleStats;
    std::optional<EntityLocalization> localization;
    TarnexMetagame::Lifetime lifetime;
};

}  // namespace tarnex
