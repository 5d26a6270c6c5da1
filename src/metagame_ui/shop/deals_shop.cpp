/*
 * Fills the daily deals tab, runs the purchase of a deal and schedules a reminder for the next
 * ones. `DealsShop` formats a card for each bundle, and a click opens the `DealModal`, whose
 * callback leads to `OnPurchaseClicked`. The purchasing controller then answers through `OnSold`
 * or `OnFailed`, and `purchasing` blocks new offers in between. `OnSold` queues the action that
 * records the deal as bought, while the cards listen to the player's deal history and redraw
 * themselves when its availability changes.
 */
#include "metagame_ui/shop/deals_shop.h"

#include "base/clock.h"
#include "base/json_record.h"
#include "base/preferences.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/notifications/notification_controller.h"
#include "metagame/shop/purchasing.h"
#include "metagame_rules/actions/shop_actions.h"
#include "metagame_rules/host.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/shell/menu_notifications.h"
#include "metagame_ui/shop/deal_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

/// By position. The backend's shop.json has the same.
constexpr std::array kLevelRequirements = {0, 0, 0, 5, 7, 9};
// Added to the rotation time, so the reminder comes two minutes after the new deals are due.
constexpr int kReminderDelaySeconds = 120;

// Looks the history up anew at each call instead of keeping a reference, so callers work on the
// player that is loaded at that moment.
TarnexMetagame::DailyDealAvailability& DealHistory() {
    return ClientPlayerLoader::Player()->UserReadOnlyData.DailyDealHistory.Value;
}

}  // namespace

DailyDealBundleData DailyDealBundleData::Of(const CatalogItem& item) {
    return json_record::Read<DailyDealBundleData>(Json::Parse(item.CustomData));
}

TARNEX_REGISTER(DealsShop);

void DealsShop::Describe(Type<DealsShop>& type) {
    type.Field<&DealsShop::confirmDealPopUpId>("confirmDealPopUpId")
        .Field<&DealsShop::premiumCostId>("premiumCostId")
        .Field<&DealsShop::softCostId>("softCostId")
        .SingletonRef<&DealsShop::entityDB>("entityDB");
}

void DealsShop::OnCreate() {
    ItemShop::OnCreate();
    purchasingController->OnPurchaseSucceeded += {this, &DealsShop::OnSold};
    purchasingController->OnPurchaseFailedEvent += {this, &DealsShop::OnFailed};
}

// Clears the notification once the player really sees the tab, and stores the day's ID so that it
// stays cleared after a restart.
void DealsShop::OnFrame() {
    // Every tab is active for the menu's first frame, but only the current one is drawn.
    if (NotificationLevel == 0 || !GetComponent<Menu>(Reach::Parents)->Canvas()->Enabled()) return;
    NotificationLevel = 0;
    // `itemData` is set here, because the level is raised only after `GenerateProducts` has found
    // it filled.
    Preferences::SetString(kPrefsDealsKey, itemData->ID);
}

void DealsShop::GenerateProducts(const std::vector<UnifiedItemData>& items) {
    ItemShop::GenerateProducts(items);
    // `FormatShopCard` fills `itemData`, so this must follow the base call. It stays empty when no
    // deal could be formatted, and then there is nothing to announce.
    if (itemData && Preferences::GetString(kPrefsDealsKey) != itemData->ID) ++NotificationLevel;
    // Hands over a function rather than the number, so the menu sees the level drop when `OnFrame`
    // clears it.
    GetComponent<ShopMenuNotification>(Reach::Parents)->DealsNotificationLevel = {this,
                                                                                  [this] { return NotificationLevel; }};
}

void DealsShop::FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& /*visuals*/,
                               int index) {
    const CatalogItem& deal = item.CatalogItem;
    // Both the lines below and `DealModal::Initialize` read the first item, so an empty bundle
    // must not become clickable.
    if (!deal.Bundle || deal.Bundle->BundledItems.empty()) {
        LogError("Bundle '%' contains no items.", deal.ItemId);
        return;
    }
    const std::vector<std::string>& copies = deal.Bundle->BundledItems;
    const EntityPtr* entity = entityDB->All().Find(copies.front());
    if (!entity) {
        LogError("No entity found in DB for Playfab ID '%'.", deal.ItemId);
        return;
    }
    // Each card overwrites this. For the notification any of them will do, since the deals of a
    // day share their ID.
    itemData = DailyDealBundleData::Of(deal);
    card.GetObject().SetName("Deal" + std::to_string(index + 1));
    // Two different indices: the position picks the required level, so the fourth card (index 3)
    // needs level 5, while the catalog's own `Index` finds the deal in the purchase history.
    card.GetComponent<DealsShopCard>()->SetEntity(*entity, static_cast<int>(copies.size()),
                                                  At(kLevelRequirements, index), itemData->Index, itemData->ID);
    if (card.itemHeader) {
        const auto& texts = (*entity)->Localization();
        const bool named = texts && texts->DisplayNameContent;
        if (!named) LogError("Entity % does not have a display name localization.", (*entity)->ID());
        card.itemHeader->SetContentId(named ? texts->DisplayNameContent : ContentId::Empty);
    }
    if (card.itemCost) {
        card.itemCost->SetContentId(item.PaymentCode == "PR" ? premiumCostId : softCostId);
        card.itemCost->SetValue(PlaceholderId::Dynamic, AmountOf(deal.VirtualCurrencyPrices, item.PaymentCode));
    }
    card.PurchasableItem = item;
    // Captures the item by value, as the click comes long after this reference has ended.
    card.OnClickAction = {this, [this, item] { ShowDealModalConfirmationPopUp(item); }};
}

void DealsShop::ShowDealModalConfirmationPopUp(const PurchasableItem& item) {
    if (purchasing) return;
    const Callback<> buy(this, [this, item] { OnPurchaseClicked(item); });
    // The popup is queued and may open later, so the item and the callback are copied into the
    // lambda.
    const auto fill = [item, buy](Ref<Object> popup) {
        popup->GetComponent<DealModal>()->Initialize(item.CatalogItem.Bundle.value(), item, buy);
    };
    Singletons().Get<PopupManager>()->QueuePopup(confirmDealPopUpId, {this, fill});
}

void DealsShop::OnPurchaseClicked(const PurchasableItem& item) {
    // Set before the base call, so that an answer arriving during that call can still clear it.
    purchasing = true;
    ItemShop::OnPurchaseClicked(item);
}

// The purchase has gone through; this reports the deal's ID and index to the metagame, so that the
// history can mark it as bought. The queue is sent right away rather than left waiting.
void DealsShop::OnSold(const CatalogItem& item, const std::string& /*receipt*/) {
    purchasing = false;
    const auto deal = DailyDealBundleData::Of(item);
    const auto metagame = Singletons().Get<MetagameSystem>();
    metagame->ExecuteAction(std::make_shared<TarnexMetagame::PurchaseDailyDealAction>(deal.ID, deal.Index));
    metagame->SendQueueASAP();
}

void DealsShop::OnFailed() {
    purchasing = false;
    // The popup started celebrating without waiting for the answer, so a failed purchase has to
    // close it.
    Singletons().Get<PopupManager>()->HidePopup(confirmDealPopUpId);
}

TARNEX_REGISTER(DealsShopCard);

void DealsShopCard::Describe(Type<DealsShopCard>& type) {
    type.Field<&DealsShopCard::entitySelectionEntry>("entitySelectionEntry")
        .Field<&DealsShopCard::cardContainer>("cardContainer")
        .Field<&DealsShopCard::lockedContainer>("lockedContainer")
        .Field<&DealsShopCard::purchasedContainer>("purchasedContainer")
        .Field<&DealsShopCard::levelLabel>("levelLabel");
}

void DealsShopCard::SetEntity(EntityPtr offered, int copies, int unlockLevel, int index, std::string id) {
    entity = std::move(offered);
    quantity = copies;
    UnlockLevel = unlockLevel;
    Index = index;
    Id = std::move(id);
    UpdateLockedStatus();
}

// Not in SetEntity: on a hidden tab the widget's parts aren't created yet, and wouldn't hear of the card.
void DealsShopCard::OnStart() {
    if (entity) entitySelectionEntry->Set(entity, true, quantity);
}

// Changes made while the card was disabled went unheard, so the status is worked out again before
// listening resumes.
void DealsShopCard::OnEnable() {
    ShopCard::OnEnable();
    // Still -1 until `SetEntity` has run; before that there is no deal to show.
    if (UnlockLevel >= 0) UpdateLockedStatus();
    // The subscription lasts as long as this `Lifetime`, which `OnDisable` ends.
    DealHistory().Availability.OnChanged.ClientEvt.Add([this] { UpdateLockedStatus(); }, subscription.emplace());
}

// The level comes first: a card that needs level 5 is locked at level 4 and open at 5. Only an
// unlocked card goes on to the purchase check.
void DealsShopCard::UpdateLockedStatus() {
    const bool locked = ClientPlayerLoader::Player()->Statistic("Level").Value() < UnlockLevel;
    lockedContainer->SetActive(locked);
    if (locked) {
        cardContainer->SetActive(false);
        GetComponent<UiButton>()->SetInteractable(false);
        levelLabel->SetValue(PlaceholderId::Dynamic, UnlockLevel);
        return;
    }
    // The history counts only if it belongs to this day's deals. With another day's ID the card is
    // on offer, whatever the old availability says.
    UpdatedPurchasedStatus(DealHistory().Id.Value() == Id && !DealHistory().Availability.Get(Index).Value());
}

void DealsShopCard::UpdatedPurchasedStatus(bool purchased) {
    cardContainer->SetActive(!purchased);
    GetComponent<UiButton>()->SetInteractable(!purchased);
    purchasedContainer->SetActive(purchased);
}

TARNEX_REGISTER(DailyDealsNotification);

void DailyDealsNotification::Describe(Type<DailyDealsNotification>& type) {
    type.Field<&DailyDealsNotification::localNotificationContentId>("localNotificationContentId");
}

// Schedules on pause and cancels on return, so the reminder can only appear while the player is
// away.
void DailyDealsNotification::OnPause(bool paused) {
    const auto notifications = Singletons().Get<NotificationController>();
    if (!paused) {
        notifications->CancelLocalNotification(kDailyDealsNotificationId);
        return;
    }
    // Parsed in milliseconds, while the delay below is in seconds.
    const std::int64_t rotation =
        ParseIsoTime(ClientPlayerLoader::Player()->TitleData->DailyDealRotation, Zoneless::Local).value() / 1000;
    // Takes a delay from now, not a point in time: with the rotation 3600 seconds away, it is
    // 3720.
    notifications->ScheduleLocalNotification(
        Singletons().Get<LocalizationManager>()->GetLocalizedTextString(localNotificationContentId),
        rotation + kReminderDelaySeconds - TarnexMetagame::TimeUtil::GetTime(), kDailyDealsNotificationId);
}

}  // namespace tarnex
