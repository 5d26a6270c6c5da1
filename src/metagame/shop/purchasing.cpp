/*
 * Takes a sale from the request to its effects on the local player. The controller passes the item
 * to the purchaser on its own object, which checks the funds locally, lets the queued actions go
 * out and then asks the backend to sell. The outcome comes back through the controller's Fire
 * methods, whose signals the reactions subscribed to when they were created. Each reaction repeats
 * its own part, such as the payment, the bundled currencies or the crate, so a shop's object needs
 * the reactions that match what it sells.
 */
#include "metagame/shop/purchasing.h"

#include "localization/localization_manager.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/funds.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/reward_actions.h"
#include "platform/playfab_client_api.h"
#include "ui/overlays/toaster.h"

namespace tarnex {

TARNEX_REGISTER(PurchasingController);

// The purchaser is looked for on the same object. Without one, AddProduct and Purchase do nothing
// and no outcome is fired.
void PurchasingController::OnCreate() {
    ZBBehaviour::OnCreate();
    softPurchaser = GetComponent<SoftCurrencyPurchaser>();
}

// Only the catalog item is kept, under its own id, for a later purchase by id.
void PurchasingController::AddProduct(const PurchasableItem& /*item*/, const CatalogItem& catalogItem) {
    if (softPurchaser) softPurchaser->AddItem(catalogItem.ItemId, catalogItem);
}

void PurchasingController::Purchase(const PurchasableItem& item) {
    Print("In Purchase, id = %", item.CatalogItem.ItemId);
    if (softPurchaser) softPurchaser->Purchase(item);
}

// The specific signal goes first, so the reactions have already updated the player when listeners
// to OnPurchaseEnded run.
void PurchasingController::FirePurchaseSucceeded(const CatalogItem& item, const std::string& receipt) {
    OnPurchaseSucceeded.Fire(item, receipt);
    OnPurchaseEnded.Fire();
}

void PurchasingController::FirePurchaseSucceededInstanceId(const std::string& id) {
    OnPurchaseSucceededInstanceId.Fire(id);
    OnPurchaseEnded.Fire();
}

void PurchasingController::FirePurchaseFailed() {
    OnPurchaseFailedEvent.Fire();
    OnPurchaseEnded.Fire();
}

void PurchasingController::OnPlayFabError(const PlayFabError& error) { Print("Error : %", error.ToJson().Dump()); }

TARNEX_REGISTER(SoftCurrencyPurchaser);

void SoftCurrencyPurchaser::Describe(Type<SoftCurrencyPurchaser>& type) {
    type.Field<&SoftCurrencyPurchaser::toastConfirmation>("toastConfirmation")
        .ComponentRef<&SoftCurrencyPurchaser::purchasingController>("PurchasingController")
        .SingletonRef<&SoftCurrencyPurchaser::localizationManager>("localizationManager");
}

void SoftCurrencyPurchaser::Purchase(const std::string& id, const std::string& currency) {
    Print("Purchasing with soft currency.");
    if (const CatalogItem* item = idLookUp.Find(id)) Purchase(*item, currency);
}

void SoftCurrencyPurchaser::Purchase(const CatalogItem& item, const std::string& currency) {
    const int price = AmountOf(item.VirtualCurrencyPrices, currency);
    const FundingType funding = currency == "PR" ? FundingType::Gems : FundingType::Gold;
    // An empty currency means that the item isn't sold, so it fails before the funds are looked
    // at. The local check spares the backend a request that the player can't pay for.
    if (currency.empty() || !FundsChecker::CheckIfHasEnoughFunds(price, funding, {}, true, nullptr)) {
        purchasingController->FirePurchaseFailed();
        return;
    }

    PurchaseItemRequest request{
        .CatalogVersion = item.CatalogVersion, .ItemId = item.ItemId, .Price = price, .VirtualCurrency = currency};
    request.Critical = true;
    // The item and the currency are captured by value, since the answer can arrive after this call
    // has returned and the caller's references are gone.
    const Callback<const PurchaseItemResult&> onResult(this, [this, item, currency](const PurchaseItemResult& result) {
        OnBought(item, currency, At(result.Items, 0).ItemInstanceId);
    });
    const Callback<const PlayFabError&> onError(this, [this](const PlayFabError& error) {
        Print("There was an error purchasing item : %", error.GenerateErrorReport());
        purchasingController->FirePurchaseFailed();
    });
    // The price may be paid from what a queued action has earned, which the backend must know first.
    Singletons().Get<MetagameSystem>()->SendQueueASAP(
        {this, [request, onResult, onError] { PlayFabClientAPI::Call(request, onResult, onError); }});
}

// The order matters: the reactions bring the local player up to date before the toast and the
// instance id go out.
void SoftCurrencyPurchaser::OnBought(const CatalogItem& item, const std::string& currency,
                                     const std::string& instanceId) {
    Print("Purchasing item with id = % was a success", item.ItemId);
    purchasingController->FirePurchaseSucceeded(item, "no receipt for soft currency purchase");
    if (toastConfirmation) {
        // A bundle with 500 SO puts 500 into the text, and an item without a bundle puts 0.
        const PlaceholderMap gold{{PlaceholderId::Dynamic, ConstantGetter(BundledAmount(item, "SO"))}};
        Toaster::Toast(localizationManager->GetLocalizedTextString(toastConfirmation, gold, "N0"));
    }
    purchasingController->FirePurchaseSucceededInstanceId(instanceId);
    Singletons().Get<BIManager>()->RecordItemPurchased(item, currency, AmountOf(item.VirtualCurrencyPrices, currency));
}

void PurchaseReaction::Describe(Type<PurchaseReaction>& type) {
    type.ComponentRef<&PurchaseReaction::purchasingController>("purchasingController");
}

// Both handlers are virtual, so a derived reaction supplies only its own part. One that leaves
// OnFailed alone ignores a failed sale.
void PurchaseReaction::OnCreate() {
    ZBBehaviour::OnCreate();
    purchasingController->OnPurchaseSucceeded +=
        {this, [this](const CatalogItem& item, const std::string& /*receipt*/) { OnSucceeded(item); }};
    purchasingController->OnPurchaseFailedEvent += {this, &PurchaseReaction::OnFailed};
}

TARNEX_REGISTER(PurchaseReaction);
TARNEX_REGISTER(SoftCurrencySpendingReaction);
TARNEX_REGISTER(CurrencyPurchaseReaction);
TARNEX_REGISTER(BundlePurchaseReaction);
TARNEX_REGISTER(CratePurchaseReaction);

// The backend has already taken the payment, and this lowers the local balance to match. An item
// priced at 80 PR takes 80 from the local PR.
void SoftCurrencySpendingReaction::OnSucceeded(const CatalogItem& item) {
    for (const auto& [code, price] : item.VirtualCurrencyPrices) {
        ClientPlayerLoader::Player()->UserVirtualCurrency.Get(code).Subtract(price);
    }
}

// Needs an item with a bundle, because value() throws on an empty optional.
void CurrencyPurchaseReaction::OnSucceeded(const CatalogItem& item) {
    for (const auto& [code, amount] : item.Bundle.value().BundledVirtualCurrencies) {
        ClientPlayerLoader::Player()->UserVirtualCurrency.Get(code).Add(amount);
    }
}

void BundlePurchaseReaction::OnSucceeded(const CatalogItem& item) {
    TarnexMetagame::LootGrants grants;
    // An id that the bundle lists twice is added twice. The bundle's currencies are left out here,
    // as CurrencyPurchaseReaction adds those.
    for (const std::string& id : item.Bundle.value().BundledItems) grants.AddItem(id, 1);
    Singletons().Get<MetagameSystem>()->ExecuteClientAction(
        std::make_shared<TarnexMetagame::GrantRewardsAction>(grants.ItemGrants, grants.CurrencyGrants, "", ""));
    // Comes after the grant, since a crate from this bundle must be granted before it can be
    // opened.
    Singletons().Get<CrateOpener>()->OpenAvailableCrates();
}

void BundlePurchaseReaction::OnFailed() { Singletons().Get<CrateOpener>()->HideCrateScreen(); }

void CratePurchaseReaction::OnSucceeded(const CatalogItem& item) {
    Singletons().Get<CrateOpener>()->OpenCrates(item.ItemId, false);
}

// No crate will come, so the screen that was shown in advance has to go.
void CratePurchaseReaction::OnFailed() { Singletons().Get<CrateOpener>()->HideCrateScreen(); }

}  // namespace tarnex
