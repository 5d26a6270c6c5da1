/*
 * Turns the items of a loaded store into products and cards. ItemShop waits for the stores, looks
 * up its own by storeId, hands each item with a payment code to the purchasing controller and
 * builds a card for it. FormatShopCard, left to the derived shop, fills the card. A ShopCard shows
 * either a sprite or an animated skeleton, and setting one switches the other off.
 */
#include "metagame_ui/shop/item_shop.h"

#include "battle/entities/visuals/visual_spine_ui.h"
#include "engine/canvas/ui_image.h"
#include "localization/localized_text_setter.h"
#include "metagame/playfab_item.h"
#include "metagame/shop/purchasing.h"
#include "metagame/shop/store_retriever.h"
#include "ui/widgets/layout_widgets.h"

namespace tarnex {

TARNEX_REGISTER(ShopCard);

void ShopCard::Describe(Type<ShopCard>& type) {
    type.Field<&ShopCard::itemHeader>("itemHeader")
        .Field<&ShopCard::itemCost>("itemCost")
        .Field<&ShopCard::itemAmount>("itemAmount")
        .Field<&ShopCard::iconAnimation>("iconAnimation")
        .Field<&ShopCard::itemImage>("itemImage")
        .Method<&ShopCard::OnClick>("OnClick");
}

void ShopCard::SetImage(const Ref<Sprite>& sprite, bool useNativeSize) {
    itemImage->GetObject().SetActive(true);
    // A card without an animated icon may still show a sprite, while SetAnimation needs both
    // parts.
    if (iconAnimation) iconAnimation->GetObject().SetActive(false);
    itemImage->SetSprite(sprite);
    if (useNativeSize) itemImage->SetNativeSize();
}

void ShopCard::SetAnimation(const Ref<SkeletonData>& data) {
    iconAnimation->GetObject().SetActive(true);
    itemImage->GetObject().SetActive(false);
    iconAnimation->SetSkeletonData(data);
    skeleton = data;
}

void ShopCard::SetSkin(const std::string& name) { iconAnimation->UpdateSkin(name); }

void ShopCard::SetAnimationState(const std::string& name, bool loop) {
    // Kept so that OnEnable can play it again; it stays empty on a card that was never given an
    // animation, and such a card starts no sequence.
    onEnableAnimationName = name;
    iconAnimation->SetAnimation(name, loop);
}

void ShopCard::SetOffSet(float offset) {
    if (const auto setter = GetComponent<RectOffsetSetter>(Reach::Children)) setter->SetRect(0, offset, 0, offset);
}

void ShopCard::OnEnable() {
    if (!onEnableAnimationName.empty()) StartSequence(RestartAnimation());
}

Sequence ShopCard::RestartAnimation() {
    co_await Seconds(0.1f);
    iconAnimation->SetAnimation(onEnableAnimationName, true);
}

TARNEX_REGISTER(ItemShop);

void ItemShop::Describe(Type<ItemShop>& type) {
    type.Field<&ItemShop::storeId>("storeId")
        .Field<&ItemShop::playfabItemList>("playfabItemList")
        .Field<&ItemShop::shopCardPrefab>("shopCardPrefab")
        .Field<&ItemShop::cardContainer>("cardContainer")
        .SingletonRef<&ItemShop::storeRetriever>("storeRetriever");
}

void ItemShop::OnCreate() {
    ZBBehaviour::OnCreate();
    // Fetched before subscribing: stores that are already in can fill the shop at once, and
    // GenerateProducts uses the controller.
    purchasingController = GetComponent<PurchasingController>();
    storeRetriever->OnStoresLoaded += {this, &ItemShop::GetNewStore};
}

void ItemShop::GetNewStore() {
    ClearUI();
    GenerateProducts(storeRetriever->RetrieveUnifiedItems(storeId));
}

void ItemShop::GenerateProducts(const std::vector<UnifiedItemData>& items) {
    for (const UnifiedItemData& record : items) {
        const auto item = PurchasableItem::From(record);
        // An item without a payment code becomes neither a product nor a card.
        if (item.PaymentCode.empty()) continue;
        purchasingController->AddProduct(item, record.CatalogItem);
        GenerateShopCard(item);
    }
}

Ref<ShopCard> ItemShop::GenerateShopCard(const PurchasableItem& item) {
    // Recorded in the list so that a ClearUI override can find and destroy the card later.
    const Ref<Object> copy = currentElementsInUI.emplace_back(Instantiate(shopCardPrefab, cardContainer));
    copy->SetName(item.CatalogItem.ItemId);
    const Ref<ShopCard> card = copy->GetComponent<ShopCard>();
    FormatShopCard(*card, item, playfabItemList->FindByName(item.CatalogItem.ItemId), cardCount);
    // Counts cards, not store records: of three records whose second has no payment code, the
    // cards get the indices 0 and 1.
    ++cardCount;
    return card;
}

void ItemShop::OnPurchaseClicked(const PurchasableItem& item) {
    Print("In OnPurchaseClicked, id = %", item.CatalogItem.ItemId);
    purchasingController->Purchase(item);
}

}  // namespace tarnex
