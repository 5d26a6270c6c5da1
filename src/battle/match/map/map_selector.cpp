/*
 * Spawns the match's map on the server from a template path built out of the map's id, then
 * announces it through a one-time event. The server fires `OnMapSpawned` itself, while clients
 * fire it on receiving the RPC, which is either broadcast at the spawn or sent to one connection
 * by `SendStateTo`.
 */
#include "battle/match/map/map_selector.h"

#include "engine/net/net_server.h"
#include "startup/hosting/server_life_cycle.h"

namespace tarnex {

TARNEX_REGISTER(MapID);
TARNEX_REGISTER(MapCollection);

void MapCollection::Describe(Type<MapCollection>& type) { type.Field<&MapCollection::AllMaps>("AllMaps"); }

TARNEX_REGISTER(MapSelector);

void MapSelector::Describe(Type<MapSelector>& type) {
    type.Field<&MapSelector::maps>("maps").Field<&MapSelector::resourcesPath>("resourcesPath");
    Networked(type).Rpc<&MapSelector::RpcOnMapSpawned>("RpcOnMapSpawned", 516718990);
}

void MapSelector::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
}

void MapSelector::OnDestroy() { Singletons().Withdraw(this); }

// Rejects both kinds of slash and any double dot: "Harbor" passes, while "../Harbor" and "a..b"
// fail.
bool MapSelector::IsValidMapId(std::string_view id) {
    return id.find_first_of("/\\") == std::string_view::npos && id.find("..") == std::string_view::npos;
}

void MapSelector::ServerSetMap(const std::string& id) {
    if (spawnedMap.IsSet()) return LogWarning("Tried to spawn two maps for some reason.");
    // Being absent from the collection earns only a warning, and loading goes on. Null entries are
    // skipped.
    if (std::ranges::none_of(maps->AllMaps, [&](const Ref<MapID>& map) { return map && map->Name() == id; })) {
        LogWarning(
            "Map % wasn't in the map collection. This is okay but this means it will not show up in the debug menu "
            "for manual map selection.",
            id);
    }
    const std::string path = resourcesPath + id;
    LogInfo("Attempting to spawn map: %", path);
    // A rejected id never reaches the loader. It ends the server in the same way as a missing
    // template.
    const Ref<Object> map = IsValidMapId(id) ? Templates::Load(path) : nullptr;
    if (!map) {
        return ServerLifeCycle::ServerQuit(LogFormatter::Format("Couldn't find map '%' in resources.", path),
                                           "couldn't-find-map", true);
    }
    spawnedMap = Instantiate(map);
    NetServer::Spawn(spawnedMap);
    OnMapSpawned.Fire(spawnedMap);
    Send<&MapSelector::RpcOnMapSpawned>(spawnedMap);
}

void MapSelector::SendStateTo(const ConnectionPtr& connection) {
    // Before the map is spawned there is nothing to announce, and the broadcast in `ServerSetMap`
    // is still to come.
    if (spawnedMap) SendTo<&MapSelector::RpcOnMapSpawned>(connection, spawnedMap);
}

void MapSelector::RpcOnMapSpawned(const Ref<Object>& map) {
    // The announcement can reach a peer that has already fired the event, so a repeat is dropped
    // here.
    if (!OnMapSpawned.Fired()) OnMapSpawned.Fire(map);
}

}  // namespace tarnex
