#pragma once

#include <string>
#include <vector>

#include "foundation/zb_network_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

/// Its name is that of the map's template.
class MapID : public ZBScriptableObject {};

/// The maps that the developer menu lists.
class MapCollection : public ZBScriptableObject {
public:
    static void Describe(Type<MapCollection>& type);

    std::vector<Ref<MapID>> AllMaps;
};

/// Spawns the match's one map, and announces it on every peer.
class MapSelector : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<MapSelector>& type);

    /// Whether an id is a plain name, which can't lead out of the maps' folder.
    [[nodiscard]] static bool IsValidMapId(std::string_view id);

    /// Server only. A map that doesn't exist ends the server.
    void ServerSetMap(const std::string& id);
    /// Server: announces the map to a client that has returned.
    void SendStateTo(const ConnectionPtr& connection);

    OneTimeEvent<Ref<Object>> OnMapSpawned;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void RpcOnMapSpawned(const Ref<Object>& map);

    Ref<MapCollection> maps;
    std::string resourcesPath = "Maps/";
    Ref<Object> spawnedMap;
};

}  // namespace tarnex
