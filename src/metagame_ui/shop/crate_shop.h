#pragma once

#include <chrono>

#include "metagame_ui/shop/item_shop.h"

namespace tarnex {

class ContentId;
class CrateOpener;
class HMSTimer;
class LocalizationManager;
class PlaceholderId;
class PlayerLeague;
class PopupID;
class SkinEntry;
class UiSkeleton;
struct CrateDisplayMetadata;

/// Sells crates for gems, after a confirmation.
class CrateShop final : public ItemShop {
public:
    static void Describe(Type<CrateShop>& type);

    void ShowCratePurchaseConfirmationPopup(const PurchasableItem& item, const CrateDisplayMetadata& metadata,
                                            const Ref<PlayfabItem>& visuals);

private:
    void FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                        int index) override;
    void Buy(const PurchasableItem& item, const Ref<PlayfabItem>& visuals);

    Ref<PopupID> confirmCratePurchasePopupId;
    Ref<PlaceholderId> rarityPlaceholder;
    Ref<CrateOpener> opener;
    Ref<PlayerLeague> league;
};

/// Sells the month's skin crate, as a bundle that holds it.
class QuorvicCrateShop final : public ItemShop {
    void FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                        int index) override;
};

/// The month's crate with its skins, and the time that is left to buy it.
class QuorvicCrateShopTile final : public ShopCard {
public:
    using Date = std::chrono::year_month_day;

    static void Describe(Type<QuorvicCrateShopTile>& type);

    /// In UTC, by the backend's clock.
    [[nodiscard]] static Date CurrentDate();
    /// In English.
    [[nodiscard]] static std::string MonthName(Date date);
    /// "1JAN" to "12DEC".
    [[nodiscard]] static std::string SkinNameForMonth(Date date);

    void Setup(const tarnex::PurchasableItem& item);
    /// Buys only while one of its skins is missing.
    void QuorvicCrateClicked() const;

private:
    void OnFrame() override { MarkOwnedSkins(); }
    void MarkOwnedSkins() const;
    void AddSkinCard(const std::string& skinName);

    Ref<SkinEntry> skinCardPrefab;
    Ref<Object> skinCardRoot;
    Ref<LocalizedTextSetter> titleText;
    Ref<LocalizedTextSetter> costText;
    Ref<UiSkeleton> crateSpine;
    Ref<HMSTimer> hmsTimer;
    Ref<ContentId> ownAllSkinsId;
    std::array<Ref<ContentId>, 12> months;
    Ref<LocalizationManager> localization;
    std::vector<Ref<SkinEntry>> skinsInCrate;
};

}  // namespace tarnex
