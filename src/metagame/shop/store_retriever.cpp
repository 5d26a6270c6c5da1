/*
 * Loads the catalog and then the stores from the backend, and joins the two for the shops. The
 * chain is driven by events: the version manager's OnReady starts the catalog request, and its
 * success starts one request for each referenced store. OnStoresLoaded fires when the last of
 * those has been answered, and only then should a shop ask for items.
 */
#include "metagame/shop/store_retriever.h"

#include "platform/playfab_client_api.h"
#include "startup/backend/version_manager.h"

namespace tarnex {
namespace {

// Throws while the current version is unknown, so it may only be called once the version manager
// is ready. Both callers run from events that come after that.
int CatalogVersionOf(const VersionManager& versions) { return versions.GameVersion.Current.value().catalog; }

}  // namespace

TARNEX_REGISTER(StoreReference);
TARNEX_REGISTER(CatalogRetriever);

void CatalogRetriever::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
    Singletons().Get<VersionManager>()->OnReady += {this, &CatalogRetriever::CacheCatalog};
}

void CatalogRetriever::CacheCatalog() {
    LogInfo("Caching Catalog");
    Catalog.clear();
    const std::string version = std::to_string(CatalogVersionOf(*Singletons().Get<VersionManager>()));
    // The catalog is stored before the event fires, so a listener may already read it from the
    // Catalog member.
    const auto onResult = [this](const GetCatalogItemsResult& result) {
        Catalog = result.Catalog;
        OnCatalogLoaded.Fire(Catalog);
    };
    // OnCatalogLoaded stays silent after a failure, so this answer doesn't lead to a request for
    // the stores.
    const auto onError = [this, version](const PlayFabError& error) {
        LogError("Error getting catalog % - %", version, error.ToJson().Dump());
    };
    PlayFabClientAPI::Call(GetCatalogItemsRequest{.CatalogVersion = version}, {this, onResult}, {this, onError});
}

TARNEX_REGISTER(StoreRetriever);

void StoreRetriever::Describe(Type<StoreRetriever>& type) {
    type.Field<&StoreRetriever::storeReferences>("storeReferences");
}

void StoreRetriever::OnCreate() {
    ZBBehaviour::OnCreate();
    // The previous retriever was kept across scenes and would live on beside this one. It leaves
    // the registry first, which frees the place for the new one.
    if (const auto previous = Singletons().TryGet<StoreRetriever>()) {
        Singletons().Remove<StoreRetriever>();
        Destroy(previous->GetObject());
    }
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
    Singletons().Get<CatalogRetriever>()->OnCatalogLoaded +=
        {this, [this](const std::vector<CatalogItem>&) { GetStores(); }};
}

void StoreRetriever::GetStores() {
    Assert(!stores, "We're already getting the stores!");
    catalogVersion = CatalogVersionOf(*Singletons().Get<VersionManager>());
    stores.emplace();
    // The full count is set before the first request, so that an answer arriving at once can't end
    // the count early.
    remaining = storeReferences.size();
    for (const Ref<StoreReference>& store : storeReferences) GetStore(store->Name());
}

void StoreRetriever::GetStore(const std::string& id) {
    const auto onResult = [this, id](const GetStoreItemsResult& result) {
        (*stores)[id] = result.Store;
        CountStore();
    };
    // A failed store gets no entry in the map but is still counted, or one failure would hold back
    // OnStoresLoaded for the others.
    const auto onError = [this, id](const PlayFabError& error) {
        LogError("Error getting store % at catalog version % - %", id, catalogVersion, error.ToJson().Dump());
        CountStore();
    };
    PlayFabClientAPI::Call(GetStoreItemsRequest{.CatalogVersion = std::to_string(catalogVersion), .StoreId = id},
                           {this, onResult}, {this, onError});
}

// With three stores, the answers bring the count to 2, 1 and 0, and the third one fires the event.
void StoreRetriever::CountStore() {
    if (--remaining > 0) return;
    LogInfo("Stores loaded!");
    OnStoresLoaded.FireSlowSafe();
}

// The reference points into this retriever's own map, so don't hold it beyond the retriever's
// life, which ends when a new one is created.
const std::vector<StoreItem>& StoreRetriever::RetrieveStoreItems(const Ref<StoreReference>& store) const {
    Assert(stores, "Stores have not been cached yet! They are supposed to be cached when loading the metagame.");
    return stores->At(store->Name());
}

// Keeps the store's order and returns copies. An entry whose item isn't in the catalog is logged
// and left out, so five entries with one unknown item give four.
std::vector<UnifiedItemData> StoreRetriever::RetrieveUnifiedItems(const Ref<StoreReference>& store) const {
    const auto retriever = Singletons().TryGet<CatalogRetriever>();
    Assert(retriever, "Catalog retriever didn't exist! It's supposed to be created on game initialization");
    std::vector<UnifiedItemData> items;
    for (const StoreItem& entry : RetrieveStoreItems(store)) {
        const auto item = std::ranges::find(retriever->Catalog, entry.ItemId, &CatalogItem::ItemId);
        if (item == retriever->Catalog.end()) {
            LogError("Unable to find store item % in catalog version %", entry.ItemId, catalogVersion);
        } else {
            items.push_back({entry, *item});
        }
    }
    return items;
}

}  // namespace tarnex
