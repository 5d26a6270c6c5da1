/*
 * Fills three crate windows with data and hands the player's press back to the code that opened
 * them. Each window gets its content through Initialize. The unlock and purchase windows also take
 * a callback there, hold it until their button is pressed, and empty it as they run it. The unlock
 * window stays tied to its slot as well: it asks the slot for the price on each frame, and a
 * finished ad speeds up that same slot. The league window has no action and rebuilds its list of
 * crates on each call.
 */
#include "metagame_ui/crates/crate_modals.h"

#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/ui_image.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "localization/placeholder_map.h"
#include "metagame/crates/countdown.h"
#include "metagame/player_league.h"
#include "metagame/playfab_item.h"
#include "metagame/shop/purchasable_item.h"
#include "metagame_rules/model/entity_definition.h"
#include "metagame_ui/crates/crate_contents.h"
#include "metagame_ui/small_widgets.h"
#include "ui/overlays/toaster.h"
#include "ui/popups/popup_animator.h"
#include "ui/popups/popup_registration.h"
#include "ui/widgets/canvas_helpers.h"
#include "ui/widgets/hms_timer.h"

namespace tarnex {

TARNEX_REGISTER(CrateUnlockModal);

// The slot and the pending action are not listed here, because Initialize supplies them anew for
// each crate shown.
void CrateUnlockModal::Describe(Type<CrateUnlockModal>& type) {
    type.Method<&CrateUnlockModal::Confirm>("Confirm")
        .Method<&CrateUnlockModal::WatchAd>("WatchAd")
        .Field<&CrateUnlockModal::tooltipContent>("tooltipContent")
        .Field<&CrateUnlockModal::videoButton>("videoButton")
        .Field<&CrateUnlockModal::anotherUnlockText>("anotherUnlockText")
        .Field<&CrateUnlockModal::progressBar>("progressBar")
        .Field<&CrateUnlockModal::buttonExtraText>("buttonExtraText")
        .Field<&CrateUnlockModal::crateImage>("crateImage")
        .Field<&CrateUnlockModal::buttonTime>("buttonTime")
        .Field<&CrateUnlockModal::buttonText>("buttonText")
        .Field<&CrateUnlockModal::extraButtonLocalizer>("extraButtonLocalizer")
        .Field<&CrateUnlockModal::crateTitle>("crateTitle")
        .Field<&CrateUnlockModal::timerText>("timerText")
        .Field<&CrateUnlockModal::premiumCost>("premiumCost")
        .Field<&CrateUnlockModal::adNotAvailableId>("adNotAvailableId")
        .Field<&CrateUnlockModal::hoursMinutes>("hoursMinutes")
        .Field<&CrateUnlockModal::minutesSeconds>("minutesSeconds")
        .Field<&CrateUnlockModal::openNowContentId>("openNowContentId")
        .Field<&CrateUnlockModal::startUnlockContentId>("startUnlockContentId")
        .Field<&CrateUnlockModal::unlockEarlyId>("unlockEarlyId")
        .Field<&CrateUnlockModal::placementId>("placementId")
        .Field<&CrateUnlockModal::confirmed>("confirmed")
        .ComponentRef<&CrateUnlockModal::registration>("registration");
}

// Has to run for each crate shown, since it replaces the slot, the action and the widget states
// that the last crate left behind. When the league has no contents for the type and variant, it
// logs the pair and hides the window without touching the widgets.
void CrateUnlockModal::Initialize(const std::string& crateType, const std::string& crateVariant, CrateSlotState state,
                                  const Ref<PlayfabItem>& crateItem, Callback<> onClick, Ref<CrateSlot> slot,
                                  bool otherUnlockInProgress, bool selfInProgress, bool showVideoButton) {
    // The crate in the slot, which may have been won in an earlier league than the player's.
    const auto contents = Singletons().Get<PlayerLeague>()->ContentsOf(crateType, crateVariant);
    if (!contents) {
        LogError("Unable to find crate %:%", crateType, crateVariant);
        // Dropping both keeps the previous crate's action from running under this one, and the
        // null slot makes OnFrame return early.
        onConfirm = {};
        crateSlot = nullptr;
        return registration->HideMyself();
    }
    onConfirm = std::move(onClick);
    crateSlot = std::move(slot);
    crateTitle->SetContentId(crateItem->NameContent());
    crateImage->SetSprite(crateItem->Sprite());
    tooltipContent->Initialize(*contents);
    videoButton->SetActive(showVideoButton);
    anotherUnlockText->SetActive(otherUnlockInProgress);
    progressBar->SetActive(selfInProgress);
    timerText->SetContentId(hoursMinutes);

    const bool done = state == CrateSlotState::Done;
    // A start is free only while no unlock is running. If this slot or another is already
    // unlocking, the same button spends gems instead.
    const bool costsGems = otherUnlockInProgress || selfInProgress;
    buttonExtraText->SetActive(!done);
    // This line explains the button. With an unlock running it uses openNowContentId, otherwise
    // startUnlockContentId; for a finished crate the text is hidden by the line above.
    extraButtonLocalizer->SetContentId(costsGems ? openNowContentId : startUnlockContentId);
    buttonText->GetObject().SetActive(done || costsGems);
    // Example: a crate that is not done, with selfInProgress true, has costsGems true, so the
    // label is on and reads unlockEarlyId. A finished crate reads openNowContentId whatever the
    // other flags say.
    buttonText->SetContentId(done ? openNowContentId : unlockEarlyId);
    // The exact opposite of the label's condition, so the button shows either the label or the
    // unlock time, not both. With state not done and both progress flags false, the time shows
    // what a free start would take.
    buttonTime->GetObject().SetActive(!done && !costsGems);
    buttonTime->SetStaticTimer(crateSlot->CrateUnlockTime());
    // Run once by hand so that the price and countdown are filled in before the next frame. It
    // reads crateSlot and the progress bar's active state, so it has to come after both are set.
    OnFrame();
}

// The cost is asked of the slot on each frame instead of being kept, so the label follows any
// change there. The progress bar's active state, set from selfInProgress, doubles as the flag for
// the countdown.
void CrateUnlockModal::OnFrame() {
    if (!crateSlot) return;
    buttonText->SetValue(premiumCost, crateSlot->ExpectedPremiumCost());
    if (progressBar->ActiveSelf()) ShowCountdown(timerText, crateSlot->TimeLeft(), hoursMinutes, minutesSeconds);
}

// A press that counts fires the wired event, then runs the slot's action, then hides the window. A
// press that is turned away leaves the action in place for the next one. A window without a
// PopupAnimator accepts a press at once.
void CrateUnlockModal::Confirm() {
    // The button may open the crate for gems where, in the last window or on the slot, a free start stood: a press made
    // while the window was still coming in was meant for that, and does nothing.
    if (const Ref<PopupAnimator> animator = GetComponent<PopupAnimator>(); animator && !animator->InPlace()) return;
    confirmed.Fire();
    // The member is emptied before the call, not after it, so an action that the callback itself
    // stores here would not be wiped.
    std::exchange(onConfirm, {})();
    registration->HideMyself();
}

// A failed ad shows a toast and leaves the button for another try. Any other unfinished result
// changes nothing. Only a finished ad removes the button and speeds up the slot that the window
// holds at that moment.
void CrateUnlockModal::HandleShowVideoResult(ZBShowResult result) {
    if (result == ZBShowResult::Failed) Toaster::Toast(adNotAvailableId);
    if (result != ZBShowResult::Finished) return;
    videoButton->SetActive(false);
    crateSlot->ExpediteCrate->Expedite();
}

TARNEX_REGISTER(CratePurchaseModalUI);

void CratePurchaseModalUI::Describe(Type<CratePurchaseModalUI>& type) {
    type.Method<&CratePurchaseModalUI::Purchase>("Purchase")
        .Field<&CratePurchaseModalUI::titleLocalizer>("titleLocalizer")
        .Field<&CratePurchaseModalUI::gemCostLocalizer>("gemCostLocalizer")
        .Field<&CratePurchaseModalUI::purchaseCrateTitleContent>("purchaseCrateTitleContent")
        .Field<&CratePurchaseModalUI::totalCardsDisplay>("totalCardsDisplay")
        .Field<&CratePurchaseModalUI::coinsDisplay>("coinsDisplay")
        .Field<&CratePurchaseModalUI::commonCardsDisplay>("commonCardsDisplay")
        .Field<&CratePurchaseModalUI::rareCardsDisplay>("rareCardsDisplay")
        .Field<&CratePurchaseModalUI::epicCardsDisplay>("epicCardsDisplay")
        .Field<&CratePurchaseModalUI::iconAnimation>("iconAnimation")
        .Field<&CratePurchaseModalUI::crateImage>("crateImage")
        .ComponentRef<&CratePurchaseModalUI::registration>("registration");
}

// The amounts are lower bounds: coins come from GoldMin and the three rarities from GetMin. The
// callback is stored and runs only when Purchase is called.
void CratePurchaseModalUI::Initialize(const PurchasableItem& purchasableItem, const CrateDisplayMetadata& meta,
                                      const Ref<PlayfabItem>& playfabItem, Callback<> purchaseClickedAction) {
    using enum TarnexMetagame::EntityRarityDefinition;
    const auto localization = Singletons().Get<LocalizationManager>();
    // The crate's name is translated first, then put into the title as the value of a placeholder,
    // so the title's own wording stays in its localized text.
    titleLocalizer->SetValue(purchaseCrateTitleContent,
                             localization->GetLocalizedTextString(playfabItem->NameContent()));
    totalCardsDisplay->SetQuantity(TotalCards(meta));
    coinsDisplay->SetQuantity(meta.GoldMin);
    commonCardsDisplay->SetQuantity(CrateContentsDisplay::GetMin(meta, Common));
    rareCardsDisplay->SetQuantity(CrateContentsDisplay::GetMin(meta, Rare));
    epicCardsDisplay->SetQuantity(CrateContentsDisplay::GetMin(meta, Epic));
    // The tag after the number places an inline sprite in the text, so a cost of 80 is passed on
    // as "80 <sprite=1>".
    gemCostLocalizer->ShowValue(PlaceholderValue(purchasableItem.ItemCost).ToString() + " <sprite=1>");
    onPurchase = std::move(purchaseClickedAction);

    // The skeleton asset decides which of the two pictures is enabled, so one is on and the other
    // off. The sprite is set in both cases but is seen only without a skeleton.
    const bool animated = static_cast<bool>(playfabItem->SkeletonDataAsset());
    iconAnimation->SetEnabled(animated);
    if (animated) playfabItem->ApplyTo(*iconAnimation);
    crateImage->SetEnabled(!animated);
    crateImage->SetSprite(playfabItem->Sprite());
}

// Hides the window before running the action, the reverse of the order in
// CrateUnlockModal::Confirm. The exchange empties the member, so the stored purchase is taken out
// once.
void CratePurchaseModalUI::Purchase() {
    registration->HideMyself();
    std::exchange(onPurchase, {})();
}

TARNEX_REGISTER(PlanetCratesModal);

void PlanetCratesModal::Describe(Type<PlanetCratesModal>& type) {
    type.Field<&PlanetCratesModal::planetName>("planetName")
        .Field<&PlanetCratesModal::crateInstantiator>("crateInstantiator")
        .Field<&PlanetCratesModal::crateItemsToShow>("crateItemsToShow");
}

void PlanetCratesModal::Initialize(const LeagueUserData& league) {
    planetName->SetContentId(league.Definition->Name);
    // Without this, a second call would add the new league's crates after those of the league
    // shown before.
    crateInstantiator->DestroyInstances();

    std::vector<CrateDisplayMetadata> crates;
    for (const auto& [type, crate] : league.CrateMetas) {
        // Crates whose item is not in crateItemsToShow are skipped, so an empty list shows no
        // crates.
        if (std::ranges::count(crateItemsToShow, crate.Item) > 0) crates.push_back(crate);
    }
    // Sorts by rising card total and keeps the order of CrateMetas among equals: totals of 12, 5
    // and 12 come out as 5, then the two 12s as they stood.
    std::ranges::stable_sort(crates, {}, TotalCards);
    for (const auto& crate : crates) crateInstantiator->Instantiate<CrateDisplay>()->SetCrateData(crate.Item, crate);
}

}  // namespace tarnex
