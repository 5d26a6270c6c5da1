/*
 * Builds the Entity objects for a player from the title data and keeps track of those a battle
 * uses. LoadPlayer fills `all` with the enabled units and returns the owned ones. OnPlayerLoaded
 * runs it for the client's player; on a server LoadPlayerBattleDeck does, then loads prefabs and
 * stats for the deck and notes the ids in use. EntitiesInUseString joins those ids, and
 * LoadUsedEntities takes a string of that form and registers the prefabs with the client.
 */
#include "battle/entities/entity_db.h"

#include "battle/match/play_fab_players.h"
#include "battle/match/stats/stat.h"
#include "battle/towers/passives/enabler.h"
#include "engine/net/net_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/skins/skin_manager.h"
#include "metagame_rules/model/player.h"
#include "startup/hosting/server_life_cycle.h"
#include "utilities/collections.h"

namespace tarnex {

TARNEX_REGISTER(EntityDB);

namespace {

// Replaces an empty or unowned deck entry. It is itself looked up among the owned cards, so the
// player must own it.
constexpr const char* kStandIn = "basic-turret-building";

// Shared by all instances. The ids outlive an EntityDB and are reloaded only when their assets are
// gone, while OnCreate empties the skins.
OrderedMap<std::string, Ref<EntityId>> ids;
OrderedMap<std::string, Ref<SkinDefinition>> skins;

/// The selected deck by position, with "" for an empty one, then the cards that everyone brings.
std::vector<std::string> ListBattleCards(const TarnexMetagame::Player& player, const EntityMap& owned) {
    const auto& data = player.UserReadOnlyData;
    std::vector<std::string> cards;
    for (const auto& id : data.Decks.Value.Get(data.SelectedDeck.Value.Value()).All()) {
        cards.push_back(id ? id->Value() : "");
    }
    // A card that is both selected and automatic is listed twice. Its stats are then loaded twice,
    // but its id is noted as used once.
    for (const auto& [id, entity] : owned) {
        if (entity->Definition().IncludedAutomatically) cards.push_back(id);
    }
    return cards;
}

}  // namespace

const OrderedMap<std::string, Ref<EntityId>>& EntityDB::IDs() {
    // Loads on demand, so this works before an EntityDB has been created.
    LoadEntityIds();
    return ids;
}

// Doesn't load anything: empty until LoadPlayer has met a skin.
const OrderedMap<std::string, Ref<SkinDefinition>>& EntityDB::AllSkins() { return skins; }

void EntityDB::LoadEntityIds() {
    // The assets die with a reset of the engine.
    if (!ids.empty() && ids.begin()->second) return;
    ids.Clear();
    for (const auto& asset : Assets::LoadAll<EntityId>("Data/Towers")) ids.Add(asset->Id(), asset);
}

void EntityDB::OnCreate() {
    ZBBehaviour::OnCreate();
    LoadEntityIds();
    allSkinDefinitions = Assets::LoadAll<SkinDefinition>("Data/Skins");
    skins.Clear();
    ClientPlayerLoader::OnPlayerLoaded += {this, &EntityDB::OnPlayerLoaded};
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
    ServerLifeCycle::OnCleanup += {this, &EntityDB::OnServerCleanup};
}

void EntityDB::OnPlayerLoaded(const PlayerPtr& player) {
    LoadPlayer(*player, *player->TitleData);
    // Fired after loading, so that listeners find the entities in place.
    OnLoadedEntities.Fire(player);
}

void EntityDB::OnServerCleanup() {
    ClearAllEntityPrefabs();
    // `all` holds only the units of the player loaded last. The entities of earlier players are
    // reached through their own maps.
    for (const auto& [player, owned] : playerEntities) {
        for (const auto& [id, entity] : owned) entity->ClearPrefab();
    }
}

// Starts `all` afresh, so on a server with two players it ends up with the second one's entities.
// The first one's owned entities live on in playerEntities, which shares the pointers rather than
// copying the entities.
EntityMap EntityDB::LoadPlayer(const TarnexMetagame::Player& player, const TarnexMetagame::TitleData& titleData) {
    using TarnexMetagame::EntityClassDefinition;
    all.Clear();
    for (const auto& [id, definition] : titleData.Entities) {
        if (!definition.Enabled) continue;
        if (definition.Class == EntityClassDefinition::Skin) {
            LoadSkin(id);
        } else {
            Assert(definition.Class == EntityClassDefinition::Unit, "weird Class value: %", definition.Class);
            LoadUnit(id, player, titleData);
        }
    }
    const auto isOwned = [](const EntityPtr& entity) { return entity->PlayerData() != nullptr; };
    return playerEntities.Set(player.AccountInfo.PlayFabId, WhereDict(all, isOwned));
}

void EntityDB::LoadSkin(const std::string& id) {
    if (const auto skin = ZBFirst(allSkinDefinitions, [](const auto& each) { return each->Id(); }, id)) {
        skins.Set(id, skin);
    } else {
        LogError("Couldn't find SkinDefinition scriptable object for '%'", id);
    }
}

// A unit without an asset is logged and left out, and loading goes on. One the player doesn't own
// is still added, with a null item, so it is in `all` but not among the owned.
void EntityDB::LoadUnit(const std::string& id, const TarnexMetagame::Player& player,
                        const TarnexMetagame::TitleData& titleData) {
    const Ref<EntityId> asset = IDs().Get(id);
    if (!asset) {
        LogError("Couldn't find EntityId scriptable object for '%'", id);
        return;
    }
    const auto& definition = titleData.Entities.At(id);
    auto stats = GetGlobalEntityStats(titleData, id);
    Assert(stats || definition.ComingSoon, "No stats found for non-coming-soon entity: '%'", id);
    all.Set(id, std::make_shared<Entity>(id, asset, definition, player.FindItem(id), std::move(stats)));
}

std::optional<EntityStats> EntityDB::GetGlobalEntityStats(const TarnexMetagame::TitleData& titleData,
                                                          const std::string& id) {
    const auto* byName = titleData.EntityStats.Find(id);
    // Tells a unit that the title data has no stats for from one whose list is empty.
    if (!byName) return std::nullopt;
    const auto registry = Singletons::MainInstance().Get<StatRegistry>();
    EntityStats stats;
    for (const auto& [name, values] : *byName) stats.Add(registry->GetStat(name, "StatCollection.ctor"), values);
    return stats;
}

void EntityDB::LoadPlayerBattleDeck(const PlayerEntry& entry, const std::shared_ptr<StatCollection>& parentStats,
                                    const TarnexMetagame::TitleData& titleData) {
    Assert(NetServer::Active(), "This should only be called on servers!");
    const EntityMap owned = LoadPlayer(*entry.Player(), titleData);
    for (std::string id : ListBattleCards(*entry.Player(), owned)) {
        if (id.empty()) {
            LogInfo("Player '%' had a null thing in their deck. Jamming in a basic turret.", entry.PlayFabId());
            id = kStandIn;
        }
        if (!owned.Contains(id)) {
            LogError(
                "!!!!!!!!! Tried to get % from player %'s inventory but they didn't have it. Why/how was it in "
                "their deck?",
                id, entry.PlayFabId());
            id = kStandIn;
        }
        Entity& entity = *owned.At(id);
        entity.LoadPrefabIntoMemory();
        // The item that gives the level is present here, because `owned` holds only entities with
        // player data.
        entity.LoadBattleStats(parentStats);
        AddUsedEntity(id);
    }
    OnLoadedEntities.Fire(entry.Player());
}

std::string EntityDB::EntitiesInUseString() const { return Join(entitiesInUse, ";"); }

void EntityDB::AddUsedEntity(const std::string& id) {
    // Keeps the order of first use and holds each id once, also when two players bring the same
    // card.
    if (std::ranges::find(entitiesInUse, id) == entitiesInUse.end()) entitiesInUse.push_back(id);
}

// Expects ids joined as in "basic-turret-building;shield-building". LoadPlayer must have run
// first, because the ids are looked up in `all`. That map includes cards this player doesn't own,
// so the string may name another player's.
void EntityDB::LoadUsedEntities(std::string_view entitiesStr, const Callback<>& callback) {
    for (const std::string& id : Split(entitiesStr, ';')) {
        // Splitting an empty string or one with a trailing separator can give an empty part, which
        // names no entity.
        if (id.empty()) continue;
        AddUsedEntity(id);
        const Ref<Object> prefab = all.At(id)->LoadPrefabIntoMemory();
        NetClient::RegisterTemplate(prefab);
        // Network objects nested in a prefab are templates of their own and are registered besides
        // it.
        if (const auto nested = prefab->GetComponent<NestedNetworkObjects>()) {
            for (const Ref<Object>& each : nested->Objects()) NetClient::RegisterTemplate(each);
        }
    }
    // Called once, after the last template is registered, and also when the string names no
    // entities.
    callback();
    LogInfo("done all coroutines for loading '%'", entitiesStr);
}

void EntityDB::ClearAllEntityPrefabs() {
    for (const auto& [id, entity] : all) entity->ClearPrefab();
}

std::vector<EntityPtr> EntityDB::RandomEntities(int min, int max) const {
    const std::vector<EntityPtr> entities = all.Values();
    std::vector<EntityPtr> drawn(Random::Range(min, max));
    // Picks are independent, so the same entity can come up more than once, and unowned ones can
    // come up too.
    for (EntityPtr& each : drawn) each = Random::Pick(entities);
    return drawn;
}

}  // namespace tarnex
