/*
 * Declares three windows: one that acts on a crate slot, one that confirms a purchase, and one
 * that lists a league's crates. Each is filled by Initialize before it has anything to show. The
 * first two keep a one-use callback from that call until Confirm or Purchase runs it, and hide
 * themselves through their registration.
 */
#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame/crates/crate_slot.h"
#include "services/ads.h"

namespace tarnex {

class ContentId;
class CrateContentsTooltipContent;
class HMSTimer;
class ItemAmountDisplay;
class LocalizedTextSetter;
class PlaceholderId;
class PlayfabItem;
class PopupRegistration;
class PrefabInstantiator;
class UiImage;
class UiSkeleton;

struct CrateDisplayMetadata;
struct LeagueUserData;
struct PurchasableItem;

/// A slot's crate, with one button whose meaning the slot decides.
class CrateUnlockModal : public ZBBehaviour {
public:
    static void Describe(Type<CrateUnlockModal>& type);

    // Takes over the callback and the slot. The three flags choose which parts of the window are
    // seen, and the first two, with the state, also decide what the button says.
    void Initialize(const std::string& crateType, const std::string& crateVariant, CrateSlotState state,
                    const Ref<PlayfabItem>& crateItem, Callback<> onClick, Ref<CrateSlot> slot,
                    bool otherUnlockInProgress, bool selfInProgress, bool showVideoButton);
    void Confirm();
    // Only starts the ad. The reward waits for HandleShowVideoResult, which receives the outcome.
    void WatchAd() { ZBAds::ShowAd(placementId, {this, &CrateUnlockModal::HandleShowVideoResult}); }

private:
    void OnFrame() override;
    void HandleShowVideoResult(ZBShowResult result);

    Ref<CrateContentsTooltipContent> tooltipContent;
    Ref<Object> videoButton;
    Ref<Object> anotherUnlockText;
    // Its active state is also read by OnFrame, to tell whether the countdown has to be updated.
    Ref<Object> progressBar;
    Ref<Object> buttonExtraText;
    Ref<UiImage> crateImage;
    // Shows the full unlock time as a fixed value, not a running countdown.
    Ref<HMSTimer> buttonTime;
    Ref<LocalizedTextSetter> buttonText;
    Ref<LocalizedTextSetter> extraButtonLocalizer;
    Ref<LocalizedTextSetter> crateTitle;
    Ref<LocalizedTextSetter> timerText;
    // The placeholder in buttonText that OnFrame fills with the slot's current price.
    Ref<PlaceholderId> premiumCost;
    Ref<ContentId> adNotAvailableId;
    // Passed with minutesSeconds to ShowCountdown as the two formats for the time left.
    Ref<ContentId> hoursMinutes;
    Ref<ContentId> minutesSeconds;
    Ref<ContentId> openNowContentId;
    Ref<ContentId> startUnlockContentId;
    Ref<ContentId> unlockEarlyId;
    std::string placementId = "rewardedVideo";
    /// Runs before the slot's action, on a press that counts.
    WiredEvent<> confirmed;
    Ref<PopupRegistration> registration;

    // Null until Initialize succeeds and again after it fails, which is why OnFrame checks it
    // first.
    Ref<CrateSlot> crateSlot;
    // Emptied by the press that runs it, and by an Initialize that finds no contents.
    Callback<> onConfirm;
};

/// Asks before a crate is bought for gems.
class CratePurchaseModalUI : public ZBBehaviour {
public:
    static void Describe(Type<CratePurchaseModalUI>& type);

    void Initialize(const PurchasableItem& purchasableItem, const CrateDisplayMetadata& meta,
                    const Ref<PlayfabItem>& playfabItem, Callback<> purchaseClickedAction);
    void Purchase();

private:
    Ref<LocalizedTextSetter> titleLocalizer;
    Ref<LocalizedTextSetter> gemCostLocalizer;
    // A placeholder within the title, filled with the translated crate name, not a text of its
    // own.
    Ref<PlaceholderId> purchaseCrateTitleContent;
    Ref<ItemAmountDisplay> totalCardsDisplay;
    Ref<ItemAmountDisplay> coinsDisplay;
    Ref<ItemAmountDisplay> commonCardsDisplay;
    Ref<ItemAmountDisplay> rareCardsDisplay;
    Ref<ItemAmountDisplay> epicCardsDisplay;
    Ref<UiSkeleton> iconAnimation;
    /// For an item without a skeleton.
    Ref<UiImage> crateImage;
    Ref<PopupRegistration> registration;

    // Set by Initialize and emptied by Purchase as it runs.
    Callback<> onPurchase;
};

/// The crates of one league, from the smallest up.
class PlanetCratesModal : public ZBBehaviour {
public:
    static void Describe(Type<PlanetCratesModal>& type);

    void Initialize(const LeagueUserData& league);

private:
    Ref<LocalizedTextSetter> planetName;
    Ref<PrefabInstantiator> crateInstantiator;
    // Acts as a filter on the league's crates; the order shown comes from their card totals, not
    // from this list.
    std::vector<Ref<PlayfabItem>> crateItemsToShow;
};

}  // namespace tarnex
