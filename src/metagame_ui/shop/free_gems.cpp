/*
 * Offers gems for following social media links and through an offerwall. `SocialMediaShop` builds
 * a card for each reward, counts the unclaimed ones and hides itself when none are left; a click
 * marks the card, opens its link and queues the claim. `OfferwallShop` puts up a blocking popup,
 * requests content and then follows the service's events: success shows the content, and both
 * showing and failure take the blocker down. Currency is polled through the information modal that
 * opens along with the content.
 */
#include "metagame_ui/shop/free_gems.h"

#include "base/child_process.h"
#include "engine/canvas/canvas.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/playfab_item.h"
#include "metagame/shop/currency_poller.h"
#include "metagame_rules/actions/shop_actions.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

// Compares against the claims in the player's data, where `Find` gives null if no entry has this
// ID.
bool IsClaimed(const std::string& itemId) {
    const auto& claimed = ClientPlayerLoader::Player()->UserReadOnlyData.SocialMediaRewards.Value;
    return claimed.Find([&](const TarnexMetagame::DString& id) { return id.Value() == itemId; }) != nullptr;
}

}  // namespace

TARNEX_REGISTER(SocialMediaCard);

void SocialMediaCard::Describe(Type<SocialMediaCard>& type) {
    type.Field<&SocialMediaCard::completedMarker>("completedMarker").Field<&SocialMediaCard::group>("group");
}

// Swaps the header and cost for the marker and turns input off, so a claimed card can't be clicked
// again. It works in both directions, as `GenerateProducts` also calls it for unclaimed cards.
void SocialMediaCard::SetCompleted(bool completed) {
    itemHeader->GetObject().SetActive(!completed);
    itemCost->GetObject().SetActive(!completed);
    group->SetInteractable(!completed);
    completedMarker->SetActive(completed);
}

TARNEX_REGISTER(SocialMediaShop);

void SocialMediaShop::Describe(Type<SocialMediaShop>& type) { type.Field<&SocialMediaShop::divider>("divider"); }

// Counts from zero on each run, so generating again doesn't add to an old total.
void SocialMediaShop::GenerateProducts(const std::vector<UnifiedItemData>& items) {
    unclaimed = 0;
    for (const UnifiedItemData& record : items) {
        const std::string& id = record.CatalogItem.ItemId;
        // A record without a matching item gets no card, and it isn't counted either; otherwise
        // the count could never reach 0 and the shop would stay open with nothing to claim.
        if (!playfabItemList->FindByName(id)) {
            LogError("Couldn't find playfab item % in %", id, playfabItemList->Name());
            continue;
        }
        const bool completed = IsClaimed(id);
        GenerateShopCard(PurchasableItem::From(record))->GetComponent<SocialMediaCard>()->SetCompleted(completed);
        if (!completed) ++unclaimed;
    }
    HideWhenAllClaimed();
}

void SocialMediaShop::FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                                     int /*index*/) {
    card.itemHeader->SetContentId(visuals->NameContent());
    const auto& rewards = ClientPlayerLoader::Player()->TitleData->SocialMediaRewards;
    const auto reward =
        std::ranges::find(rewards, item.CatalogItem.ItemId, &TarnexMetagame::SocialMediaReward::RewardName);
    // Without an entry in the title data the card is still shown and can be clicked; just its
    // amount isn't set.
    if (reward != rewards.end()) {
        card.itemAmount->SetValue(PlaceholderId::Dynamic, reward->RewardValue);
    } else {
        LogWarning("Could not find % in TitleData.SocialMediaRewards", item.CatalogItem.ItemId);
    }
    card.SetImage(visuals->Sprite(), false);
    // Keeps its own copy of the item and a handle to the card for the later click.
    card.OnClickAction = {this,
                          [this, item, page = card.GetComponent<SocialMediaCard>()] { PurchaseCard(item, *page); }};
}

// Updates the display at once, without waiting for the claim to be processed. With two rewards
// open, the first click takes `unclaimed` to 1 and the shop stays; the second takes it to 0 and
// hides it.
void SocialMediaShop::PurchaseCard(const PurchasableItem& item, SocialMediaCard& card) {
    --unclaimed;
    card.SetCompleted(true);
    HideWhenAllClaimed();
    const std::string url = Json::Parse(item.CatalogItem.CustomData)["URL"].AsString();
    // A missing or unopened link doesn't stop the claim below.
    if (!url.empty() && !OpenLink(url)) LogWarning("Couldn't open %", url);
    Singletons().Get<MetagameSystem>()->ExecuteAction(
        std::make_shared<TarnexMetagame::PurchaseSocialMedia>(item.CatalogItem.ItemId));
}

// Also hides a shop that got no cards at all, since the count is then 0. The divider is a separate
// object and has to be hidden along with it.
void SocialMediaShop::HideWhenAllClaimed() {
    if (unclaimed > 0) return;
    divider->SetActive(false);
    GetObject().SetActive(false);
}

TARNEX_REGISTER(OfferwallShop);

void OfferwallShop::Describe(Type<OfferwallShop>& type) {
    type.SingletonRef<&OfferwallShop::popupManager>("popupManager")
        .Field<&OfferwallShop::blockerPopup>("blockerPopup")
        .Method<&OfferwallShop::OpenOfferwall>("OpenOfferwall");
}

// The offerwall's events are static and outlive this component, so each handler added here needs
// its counterpart in `OnDestroy`. The user ID comes from the loaded player, who must be there by
// now.
void OfferwallShop::OnCreate() {
    ZBBehaviour::OnCreate();
    Offerwall::OnRequestSuccess += {this, &OfferwallShop::OnRequestSuccess};
    Offerwall::OnRequestFailure += {this, &OfferwallShop::OnRequestFailure};
    Offerwall::OnContentReady += {this, &OfferwallShop::OnContentReady};
    Offerwall::OnContentShow += {this, &OfferwallShop::OnContentShow};
    Offerwall::OnContentDismiss += {this, &OfferwallShop::OnContentDismiss};
    Offerwall::UserId = ClientPlayerLoader::Player()->AccountInfo.PlayFabId;
}

void OfferwallShop::OnDestroy() {
    Offerwall::OnRequestSuccess -= {this, &OfferwallShop::OnRequestSuccess};
    Offerwall::OnRequestFailure -= {this, &OfferwallShop::OnRequestFailure};
    Offerwall::OnContentReady -= {this, &OfferwallShop::OnContentReady};
    Offerwall::OnContentShow -= {this, &OfferwallShop::OnContentShow};
    Offerwall::OnContentDismiss -= {this, &OfferwallShop::OnContentDismiss};
}

void OfferwallShop::OpenOfferwall() {
    if (!Offerwall::IsConnected()) {
        LogError("The offerwall was asked for while its service was not connected");
        return;
    }
    // The request starts from the popup's callback, so the blocker is already there when an answer
    // tries to hide it.
    popupManager->QueuePopup(blockerPopup, {this, [this](Ref<Object>) { StartRequest(); }});
}

void OfferwallShop::StartRequest() { Offerwall::RequestContent({"offerwall_unit"}); }

void OfferwallShop::OnRequestSuccess(const Placement& placement) {
    LogInfo("Offerwall status: request success: %", placement.Name);
    Offerwall::ShowContent(placement);
}

// The blocker must go here as well, or the player would be stuck behind it when no content comes.
void OfferwallShop::OnRequestFailure(const Placement& /*placement*/, const std::string& error) {
    LogInfo("Offerwall status: request failure D: %", error);
    popupManager->HidePopup(blockerPopup);
}

void OfferwallShop::OnContentReady(const Placement& placement) {
    LogInfo("Offerwall status: content ready: %", placement.Name);
}

// The content now covers the screen, so the blocker has done its work. The modal is opened already
// at this point, and its callback fetches the currency the player may have earned.
void OfferwallShop::OnContentShow(const Placement& placement) {
    LogInfo("Offerwall status: Content Show: %", placement.Name);
    popupManager->HidePopup(blockerPopup);
    ShowInformationModal(InformationModalType::OfferwallCompleted, {{this, &OfferwallShop::PollCurrency}});
}

// Only logs: the polling hangs on the modal from `OnContentShow`, not on this event.
void OfferwallShop::OnContentDismiss(const Placement& placement) {
    LogInfo("Offerwall status: Content Dismiss: %", placement.Name);
}

void OfferwallShop::PollCurrency() { Singletons().Get<CurrencyPoller>()->PollCurrency(); }

}  // namespace tarnex
