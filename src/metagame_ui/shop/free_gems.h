#pragma once

#include "metagame_ui/shop/item_shop.h"
#include "platform/offerwall.h"

namespace tarnex {

class CanvasGroup;
class PopupID;
class PopupManager;

class SocialMediaCard final : public ShopCard {
public:
    static void Describe(Type<SocialMediaCard>& type);

    void SetCompleted(bool completed);

private:
    Ref<Object> completedMarker;
    Ref<CanvasGroup> group;
};

/// Gives gems once for each of the game's pages that the player visits, and leaves the shop when none is left.
class SocialMediaShop final : public ItemShop {
public:
    static void Describe(Type<SocialMediaShop>& type);

    void PurchaseCard(const PurchasableItem& item, SocialMediaCard& card);

private:
    void GenerateProducts(const std::vector<UnifiedItemData>& items) override;
    void FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                        int index) override;
    void HideWhenAllClaimed();

    Ref<Object> divider;
    int unclaimed = 0;
};

/// Opens the offerwall, and asks for the balances afterwards.
class OfferwallShop final : public ZBBehaviour {
public:
    static void Describe(Type<OfferwallShop>& type);

    void OpenOfferwall();
    void StartRequest();

private:
    using Placement = Offerwall::Placement;

    void OnCreate() override;
    void OnDestroy() override;
    void OnRequestSuccess(const Placement& placement);
    void OnRequestFailure(const Placement& placement, const std::string& error);
    void OnContentReady(const Placement& placement);
    void OnContentShow(const Placement& placement);
    void OnContentDismiss(const Placement& placement);
    void PollCurrency();

    Ref<PopupManager> popupManager;
    Ref<PopupID> blockerPopup;
};

}  // namespace tarnex
