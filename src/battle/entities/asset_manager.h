#pragma once

#include <filesystem>

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class DeveloperOption;
class EntityId;
struct HttpReply;

/// One bundle on the bundle server: a JSON object of templates by name.
struct AssetBundleDefinition {
    /// "<short name>_<version>", as the manifest lists it.
    std::string FullName;
    std::string Version;
    std::optional<Json> Bundle;
};

/// Hands out the template of each kind of entity. It becomes a service before its first frame, not on creation.
class AssetManager final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<AssetManager>& type);

    [[nodiscard]] bool DoneLoading() const { return doneLoading; }
    [[nodiscard]] bool SuccessfullyDoneLoading() const { return successfullyDoneLoading; }

    /// None, with one error, when the title data names a template that doesn't exist.
    Ref<Object> GetEntityPrefab(const Ref<EntityId>& entityId);
    /// Forgets the templates here and in the entity records.
    void CleanUp();
    /// For a game server between matches.
    void OnServerCleanup();

    /// Fetches the content bundles that the bundle server lists, by way of a cache. The game ships with all its
    /// content, so nothing starts this.
    Sequence ClientDownloadAssetBundles();
    /// Takes a template from the shared bundle. The callback doesn't run when there is none.
    Sequence StartGetEntityPrefab(std::string id, Callback<Ref<Object>> callback);
    [[nodiscard]] std::string GetBundleLink(std::string_view name) const;
    /// Shows the bundles that failed, if any did.
    void CheckForErrors();

    std::string realAssetBundleServerPath;
    std::string debugAssetBundleServerPath = "http://127.0.0.1/AssetBundles/";
    /// Where fetched bundles are kept; in the user's data folder while empty.
    std::filesystem::path cacheFolder;

private:
    /// Leaves `reply` empty when the download stalls.
    Sequence Fetch(std::string address, std::optional<HttpReply>* reply);
    Sequence FetchManifest(std::optional<Json>* manifest);
    Sequence DownloadBundle(std::string shortName);
    void ClearOtherVersions(const std::string& shortName);
    [[nodiscard]] std::filesystem::path CacheOf(const std::string& shortName) const;
    [[nodiscard]] Ref<Object> LoadSharedTemplate(const std::string& name);
    void AssetBundleError(const std::string& failedNames);

    void OnStart() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    OrderedMap<std::string, Ref<Object>> entityIdToPrefabMap;
    Ref<DeveloperOption> useLocalBundleServer;
    float noDownloadProgressTimeout = 5;
    OrderedMap<std::string, AssetBundleDefinition> allBundles;
    OrderedMap<std::string, Ref<Object>> sharedTemplates;
    std::vector<std::string> failedAssets;
    bool doneLoading = false;
    bool successfullyDoneLoading = false;
};

/// Reports failed bundles once the tutorials are done and loading has ended.
class AssetBundleChecker final : public ZBBehaviour {
public:
    static void Describe(Type<AssetBundleChecker>& type);
    void OnTutorialsDone() { checkAssetBundles = true; }

private:
    void OnFrame() override;

    Ref<AssetManager> assetManager;
    bool checkAssetBundles = false;
};

}  // namespace tarnex
