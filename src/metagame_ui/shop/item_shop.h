#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame/shop/purchasable_item.h"

namespace tarnex {

class LocalizedTextSetter;
class PlayfabItem;
class PlayfabItemList;
class PurchasingController;
class SkeletonData;
class Sprite;
class StoreReference;
class StoreRetriever;
class UiImage;
class VisualSpineUI;

/// One item's tile in a shop. It may be filled while its tab is hidden, and so before it is created.
class ShopCard : public ZBBehaviour {
public:
    static void Describe(Type<ShopCard>& type);

    void OnClick() const { OnClickAction(); }

    void SetImage(const Ref<Sprite>& sprite, bool useNativeSize);
    void SetAnimation(const Ref<SkeletonData>& data);
    void SetSkin(const std::string& name);
    /// It starts again whenever the card is enabled.
    void SetAnimationState(const std::string& name, bool loop);
    /// Moves the animated icon up.
    void SetOffSet(float offset);

    [[nodiscard]] const Ref<SkeletonData>& Skeleton() const { return skeleton; }
    [[nodiscard]] const Ref<UiImage>& ItemImage() const { return itemImage; }

    // A card may lack any of these.
    Ref<LocalizedTextSetter> itemHeader;
    Ref<LocalizedTextSetter> itemCost;
    Ref<LocalizedTextSetter> itemAmount;

    tarnex::PurchasableItem PurchasableItem;
    Callback<> OnClickAction;

protected:
    void OnEnable() override;

private:
    Sequence RestartAnimation();

    Ref<SkeletonData> skeleton;
    Ref<VisualSpineUI> iconAnimation;
    Ref<UiImage> itemImage;
    std::string onEnableAnimationName;
};

/// A section of the shop: a card for each item of one store. It fills itself once, when the stores are in, which may
/// be at its creation; so it comes after the purchasing components of its object.
class ItemShop : public ZBBehaviour {
public:
    static void Describe(Type<ItemShop>& type);

    void GetNewStore();

protected:
    void OnCreate() override;

    virtual void GenerateProducts(const std::vector<UnifiedItemData>& items);
    virtual void ClearUI() {}
    /// `visuals` is none for an item that has no entry in the list.
    virtual void FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                                int index) = 0;
    virtual void OnPurchaseClicked(const PurchasableItem& item);
    /// Gives the card, named after its item.
    Ref<ShopCard> GenerateShopCard(const PurchasableItem& item);

    Ref<PurchasingController> purchasingController;
    Ref<PlayfabItemList> playfabItemList;
    std::vector<Ref<Object>> currentElementsInUI;

private:
    Ref<StoreReference> storeId;
    Ref<Object> shopCardPrefab;
    Ref<Object> cardContainer;
    Ref<StoreRetriever> storeRetriever;
    int cardCount = 0;
};

}  // namespace tarnex
