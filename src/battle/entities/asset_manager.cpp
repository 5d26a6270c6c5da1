/*
 * Resolves entity ids to templates, loading each on first request and keeping it in
 * entityIdToPrefabMap until a clean-up. OnStart registers the first manager as the service; a
 * later one has the first clear its templates, then destroys itself.
 */
#include "battle/entities/asset_manager.h"

#include "base/log.h"
#include "battle/entities/entity_db.h"
#include "startup/hosting/server_life_cycle.h"
#include "utilities/collections.h"

namespace tarnex {

TARNEX_REGISTER(AssetManager);

void AssetManager::OnStart() {
    if (const auto first = Singletons().TryGet<AssetManager>()) {
        first->CleanUp();
        Destroy(GetObject());
        return;
    }
    ServerLifeCycle::OnCleanup += {this, &AssetManager::OnServerCleanup};
    EntityDB::LoadEntityIds();
    // Lets StartGetEntityPrefab and AssetBundleChecker go ahead without any download.
    doneLoading = successfullyDoneLoading = true;
    Singletons().Register(this);
}

Ref<Object> AssetManager::GetEntityPrefab(const Ref<EntityId>& entityId) {
    const std::string& key = entityId->Name();
    // An empty reference counts as known too, so a missing template is looked for and logged once
    // until the map is cleared.
    if (const Ref<Object>* known = entityIdToPrefabMap.Find(key)) return *known;

    const std::string& path = VGet(Singletons().Get<EntityDB>()->All(), key)->Definition().Asset.Link;
    const Ref<Object> prefab = Templates::Load(path);
    if (!prefab)
        EngineLog::Error("Prefab was null for " + key + "! The path to the prefab could be incorrect: " + path);
    return entityIdToPrefabMap.Add(key, prefab);
}

void AssetManager::OnServerCleanup() {
    allBundles.Clear();
    sharedTemplates.Clear();
    entityIdToPrefabMap.Clear();
}

void AssetManager::CleanUp() {
    StopAllSequences();
    entityIdToPrefabMap.Clear();
    if (const auto entities = Singletons().TryGet<EntityDB>()) entities->ClearAllEntityPrefabs();
    Assets::UnloadUnused();
}

}  // namespace tarnex
