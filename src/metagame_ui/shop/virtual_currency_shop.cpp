/*
 * Fills the cards of a currency shop and asks for confirmation before gold is bought.
 * SpawnGoldPurchase queues the popup and, once it is handed over, passes the card's item, its icon
 * and a callback to GoldPurchaseModal. Confirming hides the popup and runs that callback, which
 * invokes OnRun.
 */
#include "metagame_ui/shop/virtual_currency_shop.h"

#include "battle/entities/visuals/visual_spine_ui.h"
#include "engine/canvas/ui_image.h"
#include "localization/localized_text_setter.h"
#include "metagame/playfab_item.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {

TARNEX_REGISTER(VirtualCurrencyShop);

void VirtualCurrencyShop::Describe(Type<VirtualCurrencyShop>& type) {
    type.Field<&VirtualCurrencyShop::dynamicValueId>("dynamicValueId");
}

void VirtualCurrencyShop::ClearUI() {
    // The list is emptied before the cards are destroyed, so the next fill starts with none of the
    // old ones; entries that are already gone are skipped.
    for (const Ref<Object>& card : std::exchange(currentElementsInUI, {})) {
        if (card) Destroy(card);
    }
}

void VirtualCurrencyShop::FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                                         int /*index*/) {
    if (card.itemHeader) card.itemHeader->SetContentId(visuals->NameContent());
    if (card.itemCost) card.itemCost->SetValue(dynamicValueId, item.ItemCost);
    if (card.itemAmount) {
        const int gems = BundledAmount(item.CatalogItem, "PR");
        // The "PR" amount wins when it is above 0, otherwise "SO" is shown: amounts of 80 and 0
        // show 80, amounts of 0 and 500 show 500.
        card.itemAmount->SetValue(dynamicValueId, gems > 0 ? gems : BundledAmount(item.CatalogItem, "SO"));
    }
    card.PurchasableItem = item;
    // The item is captured by value, because the one passed in is a local of GenerateProducts and
    // is gone by the time of a click.
    card.OnClickAction = {this, [this, item] { OnPurchaseClicked(item); }};

    if (!visuals->SkeletonDataAsset()) {
        card.SetImage(visuals->Sprite(), true);
        return;
    }
    // The skeleton comes first, since the skin and the animation set below are names within it.
    card.SetAnimation(visuals->SkeletonDataAsset());
    card.SetOffSet(visuals->IconVerticalOffset());
    if (visuals->SetSkin()) card.SetSkin(visuals->Skin());
    if (visuals->SetAnimation()) card.SetAnimationState(visuals->Animation(), visuals->LoopAnimation());
}

TARNEX_REGISTER(GoldPurchaseModal);

void GoldPurchaseModal::Describe(Type<GoldPurchaseModal>& type) {
    type.Field<&GoldPurchaseModal::gemCostLocalizer>("gemCostLocalizer")
        .Field<&GoldPurchaseModal::goldPackLocalizer>("goldPackLocalizer")
        .Field<&GoldPurchaseModal::iconAnimation>("iconAnimation")
        .Field<&GoldPurchaseModal::iconImage>("iconImage")
        .Method<&GoldPurchaseModal::Purchase>("Purchase");
}

void GoldPurchaseModal::Initialize(const PurchasableItem& item, const Ref<SkeletonData>& skeleton,
                                   const Ref<Sprite>& sprite, Callback<> purchaseClicked) {
    gemCostLocalizer->ShowValue(PlaceholderValue(item.ItemCost).ToString() + " <sprite=1>");
    goldPackLocalizer->SetValue(PlaceholderId::Dynamic, BundledAmount(item.CatalogItem, "SO"));
    iconAnimation->SetSkeletonData(skeleton);
    // The sprite is visible only when there is no skeleton, though it is set in both cases.
    iconImage->GetObject().SetActive(!skeleton);
    iconImage->SetSprite(sprite);
    onPurchase = std::move(purchaseClicked);
}

void GoldPurchaseModal::Purchase() {
    GetComponent<PopupRegistration>()->HideMyself();
    // The callback is moved out before it runs, so the modal no longer holds it during the
    // purchase.
    std::exchange(onPurchase, {})();
}

TARNEX_REGISTER(SpawnGoldPurchase);

void SpawnGoldPurchase::Describe(Type<SpawnGoldPurchase>& type) {
    // Registered under a name that differs from the member's, unlike the other fields here.
    type.Field<&SpawnGoldPurchase::popupId>("GoldPurchaseModal")
        .Field<&SpawnGoldPurchase::card>("card")
        .Field<&SpawnGoldPurchase::OnRun>("OnRun")
        .Method<&SpawnGoldPurchase::Initialize>("Initialize");
}

void SpawnGoldPurchase::Initialize() {
    Singletons().Get<PopupManager>()->QueuePopup(popupId, {this, &SpawnGoldPurchase::Fill});
}

void SpawnGoldPurchase::Fill(Ref<Object> popup) {
    // A card that shows a sprite has no skeleton, which makes the modal fall back to the sprite.
    popup->GetComponent<GoldPurchaseModal>()->Initialize(
        card->PurchasableItem, card->Skeleton(), card->ItemImage()->GetSprite(), {this, [this] { OnRun.Invoke(); }});
}

}  // namespace tarnex
