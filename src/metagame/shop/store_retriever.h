#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "metagame/shop/purchasable_item.h"

namespace tarnex {

/// The asset's name is the backend's id of the store.
class StoreReference final : public ZBScriptableObject {};

/// Fetches the item catalog once per run, when the version check has passed.
class CatalogRetriever final : public ZBBehaviour, public Singleton {
public:
    /// Empty while it is fetched, and after a failure.
    std::vector<CatalogItem> Catalog;
    OneTimeEvent<std::vector<CatalogItem>> OnCatalogLoaded;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void CacheCatalog();
};

/// Fetches the stores once the catalog is in. A new one replaces the last, so each visit to the menu has fresh stores.
class StoreRetriever final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<StoreRetriever>& type);

    /// Both throw for a store that couldn't be fetched.
    [[nodiscard]] const std::vector<StoreItem>& RetrieveStoreItems(const Ref<StoreReference>& store) const;
    [[nodiscard]] std::vector<UnifiedItemData> RetrieveUnifiedItems(const Ref<StoreReference>& store) const;

    /// Every store has answered, well or badly.
    OneTimeEvent<> OnStoresLoaded;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void GetStores();
    void GetStore(const std::string& id);
    void CountStore();

    std::vector<Ref<StoreReference>> storeReferences;
    int catalogVersion = 0;
    std::optional<OrderedMap<std::string, std::vector<StoreItem>>> stores;
    std::size_t remaining = 0;
};

}  // namespace tarnex
