#pragma once

#include "battle/entities/entity_fwd.h"
#include "metagame_rules/event.h"
#include "metagame_ui/shop/item_shop.h"

namespace tarnex {

class ContentId;
class EntityDB;
class EntitySelectionEntry;
class PopupID;

/// A deal's custom data in the catalog.
struct DailyDealBundleData {
    [[nodiscard]] static DailyDealBundleData Of(const CatalogItem& item);

    /// Shared by the deals of one day.
    std::string ID;
    int Index = 0;

    void Fields(auto&& field) { field("ID", ID)("Index", Index); }
};

/// The day's bundles of cards, each sold once.
class DealsShop final : public ItemShop {
public:
    static constexpr std::string_view kPrefsDealsKey = "DailyDealCheck";

    static void Describe(Type<DealsShop>& type);

    void ShowDealModalConfirmationPopUp(const PurchasableItem& item);

    /// 1 while the player hasn't seen today's deals.
    int NotificationLevel = 0;

private:
    void OnCreate() override;
    void OnFrame() override;
    void GenerateProducts(const std::vector<UnifiedItemData>& items) override;
    void FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                        int index) override;
    void OnPurchaseClicked(const PurchasableItem& item) override;
    void OnSold(const CatalogItem& item, const std::string& receipt);
    void OnFailed();

    Ref<PopupID> confirmDealPopUpId;
    Ref<ContentId> premiumCostId;
    Ref<ContentId> softCostId;
    Ref<EntityDB> entityDB;
    std::optional<DailyDealBundleData> itemData;
    /// Until the backend has answered, the deal still looks unsold and must not be offered again.
    bool purchasing = false;
};

/// Locked, bought or on offer.
class DealsShopCard final : public ShopCard {
public:
    static void Describe(Type<DealsShopCard>& type);

    void SetEntity(EntityPtr offered, int copies, int unlockLevel, int index, std::string id);
    void UpdateLockedStatus();
    void UpdatedPurchasedStatus(bool purchased);

    /// Below 0 it is never locked.
    int UnlockLevel = -1;
    int Index = 0;
    std::string Id;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override { subscription.reset(); }

    Ref<EntitySelectionEntry> entitySelectionEntry;
    Ref<Object> cardContainer;
    Ref<Object> lockedContainer;
    Ref<Object> purchasedContainer;
    Ref<LocalizedTextSetter> levelLabel;
    EntityPtr entity;
    int quantity = 0;
    std::optional<TarnexMetagame::Lifetime> subscription;
};

/// While the game is in the background, reminds the player of the next day's deals.
class DailyDealsNotification final : public ZBBehaviour {
public:
    static constexpr const char* kDailyDealsNotificationId = "DailyDealsRefreshNotification";

    static void Describe(Type<DailyDealsNotification>& type);

private:
    void OnPause(bool paused) override;

    Ref<ContentId> localNotificationContentId;
};

}  // namespace tarnex
