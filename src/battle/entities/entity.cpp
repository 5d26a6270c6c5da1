/*
 * Joins what is common to a kind of card, its definition and stats, with one player's item of that
 * kind, and readies it for battle. The item may be null at construction; WatchInventory then fills
 * it in when the player gains the card. LoadPrefabIntoMemory and LoadBattleStats are separate
 * later steps, and the second needs the item because the card's level comes from it.
 */
#include "battle/entities/entity.h"

#include "battle/entities/asset_manager.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_scaler.h"
#include "battle/match/stats/stat_value.h"
#include "engine/net/net_server.h"
#include "engine/scene/templates.h"
#include "foundation/singletons.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/player_league.h"
#include "metagame_rules/model/player.h"
#include "utilities/text_utilities.h"

namespace tarnex {

TarnexMetagame::StatsWrapper EntityStats::Get(const Ref<Stat>& stat) const {
    const std::vector<float>* values = Find(stat);
    if (!values) Fail(stat->Name());
    return {stat->Name(), *values};
}

EntityLocalization::EntityLocalization(std::string_view id) {
    const auto texts = Singletons::MainInstance().TryGet<LocalizationManager>();
    ZBLog::Assert(texts, "LocalizationManager was not registered yet.");
    // For "shield-building" the two keys are "EntityNameShieldBuilding" and
    // "EntityDescriptionShieldBuilding".
    DisplayNameContent = texts->GetContentId("EntityName" + DashToPascal(id));
    DescriptionContent = texts->GetContentId("EntityDescription" + DashToPascal(id));
}

std::string EntityLocalization::DashToPascal(std::string_view id) {
    std::string joined;
    for (const auto& part : Split(id, '-')) joined += InitCap(part);
    return joined;
}

Entity::Entity(std::string id, Ref<EntityId> asset, TarnexMetagame::EntityDefinition definition, Item item,
               std::optional<EntityStats> stats)
    : id(std::move(id)),
      asset(std::move(asset)),
      definition(std::move(definition)),
      playerData(std::move(item)),
      globalStats(std::move(stats)) {
    // Reads through the accessors because the parameters have been moved from. Building an enabled
    // kind off a server needs the LocalizationManager to be registered already.
    if (Definition().Enabled && !NetServer::Active()) localization.emplace(ID());
    if (const auto player = ClientPlayerLoader::Player()) WatchInventory(*player);
}

void Entity::WatchInventory(TarnexMetagame::Player& player) {
    using namespace TarnexMetagame;
    const auto onChange = [this](const ArrayEvent<EntityItem>& change) {
        // Removals are ignored too, so an item that was once set is never cleared here.
        if (change.Type != CollectionEvent::Add || change.Value->ItemId != id) return;
        playerData = change.Value;
        OnPlayerDataSet.Fire(playerData);
    };
    // The handler captures `this`, so it is added with the entity's own `lifetime`.
    player.UserInventory.OnChangedValue.ClientEvt.Add(onChange, lifetime);
}

Ref<Object> Entity::LoadPrefabIntoMemory() {
    // Loaded once and kept until ClearPrefab.
    if (prefab) return prefab;
    prefab = Singletons::MainInstance().Get<AssetManager>()->GetEntityPrefab(asset);
    ZBLog::Assert(prefab, "Couldn't find asset for '%' at '%'.", id, definition.Asset.Link);
    return prefab;
}

void Entity::LoadBattleStats(const std::shared_ptr<StatCollection>& parent) {
    if (!playerData) {
        ZBLog::LogError("% doesnt have its player data loaded yet!", id);
        return;
    }
    const int level = playerData->CustomData.Level.Value();
    StatNumbers numbers;
    // Throws if the kind has no stats, as one that is coming soon may not.
    for (const auto& [stat, values] : globalStats.value()) {
        // Caught per stat: one that can't be scaled is logged and left out, and the rest still
        // load.
        try {
            numbers.Add(stat, ScalingStatFactory::GetScaledValue(values, level));
        } catch (const Failure& failure) {
            ZBLog::LogError("Error calculating level for %.% at %: %", id, stat->Name(), level, failure);
        }
    }
    battleStats = std::make_shared<StatCollection>(numbers, parent);
}

// A missing "Planet" statistic counts as 0, so such a player finds cards of league index 0 but not
// of index 1. Index -1 is refused by name, since 0 >= -1 would otherwise let it through.
bool Entity::CanPlayerFind(const TarnexMetagame::Player& player, const PlayerLeague& leagues) const {
    if (definition.ComingSoon) return false;
    const auto* planet = TarnexMetagame::StatGetter::GetValueByName(player.PlayerStatistics, "Planet");
    const auto league = leagues.GetFirstLeagueForUnit(*this);
    return league && league->Index != -1 && (planet ? planet->Value() : 0) >= league->Index;
}

// With nothing loaded this gives "[shield-building, NoPrefabLoaded, NoPlayerData]".
std::string Entity::ToString() const {
    return "[" + id + ", " + (prefab ? "Prefab:" + prefab->Name() : "NoPrefabLoaded") + ", " +
           (playerData ? "PlayerInstance:" + playerData->ItemInstanceId : "NoPlayerData") + "]";
}

}  // namespace tarnex
