#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_ui_behaviour.h"
#include "metagame_ui/shop/item_shop.h"

namespace tarnex {

class PlaceholderId;
class PopupID;
class UiButton;

/// Sells bundles of one currency for the other.
class VirtualCurrencyShop final : public ItemShop {
public:
    static void Describe(Type<VirtualCurrencyShop>& type);

private:
    void ClearUI() override;
    void FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                        int index) override;

    Ref<PlaceholderId> dynamicValueId;
};

class GoldPurchaseModal final : public ZBUIBehaviour {
public:
    static void Describe(Type<GoldPurchaseModal>& type);

    /// The sprite is for a pack without a skeleton.
    void Initialize(const PurchasableItem& item, const Ref<SkeletonData>& skeleton, const Ref<Sprite>& sprite,
                    Callback<> purchaseClicked);

private:
    void Purchase();

    Ref<LocalizedTextSetter> gemCostLocalizer;
    Ref<LocalizedTextSetter> goldPackLocalizer;
    Ref<VisualSpineUI> iconAnimation;
    Ref<UiImage> iconImage;
    Callback<> onPurchase;
};

/// Asks before a card's pack of gold is bought.
class SpawnGoldPurchase final : public ZBBehaviour {
public:
    static void Describe(Type<SpawnGoldPurchase>& type);

    void Initialize();

    EmptyEvent OnRun;

private:
    void Fill(Ref<Object> popup);

    Ref<PopupID> popupId;
    Ref<ShopCard> card;
};

}  // namespace tarnex
