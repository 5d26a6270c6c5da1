#include "services/spawning.h"

#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

namespace tarnex {

void PrefabSpawnEntry::Describe(Type<PrefabSpawnEntry>& type) {
    type.Field<&PrefabSpawnEntry::prefab>("prefab").Field<&PrefabSpawnEntry::mode>("mode");
}

Ref<Object> PrefabSpawnEntry::Spawn() const {
    using enum PrefabSpawnMode;
    const bool here = mode == Both || (mode == ClientOnly && NetClient::Active()) ||
                      ((mode == ServerOnly || mode == NetworkSpawn) && NetServer::Active());
    if (!here) return nullptr;
    Ref<Object> copy = Instantiate(prefab);
    if (mode == NetworkSpawn) NetServer::Spawn(copy);
    return copy;
}

TARNEX_REGISTER(SpawnFromResources);

void SpawnFromResources::Describe(Type<SpawnFromResources>& type) {
    type.Field<&SpawnFromResources::resourcesPath>("resourcesPath")
        .Field<&SpawnFromResources::any>("any")
        .Field<&SpawnFromResources::client>("client")
        .Field<&SpawnFromResources::server>("server");
}

void SpawnFromResources::OnCreate() {
    ZBBehaviour::OnCreate();
    if (any || (client && NetClient::Active()) || (server && NetServer::Active())) Instantiate(Load());
}

Ref<Object> SpawnFromResources::Load() const {
    Assert(!resourcesPath.empty(), "Resources path was empty on %", GetObject().Path());
    Ref<Object> prefab = Templates::Load(resourcesPath);
    Assert(prefab, "Prefab was null for path % on %", resourcesPath, GetObject().Path());
    return prefab;
}

TARNEX_REGISTER(SpawnPrefab);

void SpawnPrefab::Describe(Type<SpawnPrefab>& type) { type.Field<&SpawnPrefab::prefab>("prefab"); }

void SpawnPrefab::OnCreate() {
    ZBBehaviour::OnCreate();
    Instance = Instantiate(prefab, Ref<Object>(GetObject()));
}

}  // namespace tarnex
