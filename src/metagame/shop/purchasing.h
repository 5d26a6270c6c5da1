#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame/shop/purchasable_item.h"

namespace tarnex {

class ContentId;
class LocalizationManager;
class SoftCurrencyPurchaser;
struct PlayFabError;

/// A shop's one way to buy. The reactions on its object hear the outcome in the order of their components.
class PurchasingController final : public ZBBehaviour {
public:
    void AddProduct(const PurchasableItem& item, const CatalogItem& catalogItem);
    void Purchase(const PurchasableItem& item);

    void FirePurchaseSucceeded(const CatalogItem& item, const std::string& receipt);
    void FirePurchaseSucceededInstanceId(const std::string& id);
    void FirePurchaseFailed();
    static void OnPlayFabError(const PlayFabError& error);

    Signal<const CatalogItem&, const std::string&> OnPurchaseSucceeded;
    Signal<const std::string&> OnPurchaseSucceededInstanceId;
    Signal<> OnPurchaseFailedEvent;
    /// After each of the others, so twice for a success.
    Signal<> OnPurchaseEnded;

private:
    void OnCreate() override;

    Ref<SoftCurrencyPurchaser> softPurchaser;
};

/// Has the backend sell an item for gems or gold, at its catalog price.
class SoftCurrencyPurchaser final : public ZBBehaviour {
public:
    static void Describe(Type<SoftCurrencyPurchaser>& type);

    void AddItem(const std::string& id, const CatalogItem& item) { idLookUp.Add(id, item); }
    void Clear() { idLookUp.Clear(); }

    void Purchase(const PurchasableItem& item) { Purchase(item.CatalogItem, item.PaymentCode); }
    /// Does nothing for an id that was never added.
    void Purchase(const std::string& id, const std::string& currency);
    void Purchase(const CatalogItem& item, const std::string& currency);

private:
    void OnBought(const CatalogItem& item, const std::string& currency, const std::string& instanceId);

    /// Optional. It is given the gold in the item's bundle.
    Ref<ContentId> toastConfirmation;
    Ref<PurchasingController> purchasingController;
    Ref<LocalizationManager> localizationManager;
    OrderedMap<std::string, CatalogItem> idLookUp;
};

/// Repeats on the local player one part of what the backend did in a sale.
class PurchaseReaction : public ZBBehaviour {
public:
    static void Describe(Type<PurchaseReaction>& type);

private:
    void OnCreate() override;
    virtual void OnSucceeded(const CatalogItem& item) = 0;
    virtual void OnFailed() {}

    Ref<PurchasingController> purchasingController;
};

class SoftCurrencySpendingReaction final : public PurchaseReaction {
    void OnSucceeded(const CatalogItem& item) override;
};

class CurrencyPurchaseReaction final : public PurchaseReaction {
    void OnSucceeded(const CatalogItem& item) override;
};

/// Grants a bundle's items, and opens a crate among them.
class BundlePurchaseReaction final : public PurchaseReaction {
    void OnSucceeded(const CatalogItem& item) override;
    void OnFailed() override;
};

/// Opens the crate on the reveal screen, which its shop has shown already.
class CratePurchaseReaction final : public PurchaseReaction {
    void OnSucceeded(const CatalogItem& item) override;
    void OnFailed() override;
};

}  // namespace tarnex
