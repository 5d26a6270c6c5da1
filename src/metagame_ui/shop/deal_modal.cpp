/*
 * Shows one shop deal in a popup, takes the purchase and plays the celebration.
 * `DealModal::Initialize` stores the buy callback, the price and the copy count and fills in the
 * texts; `PurchaseItem` uses up the callback and starts `Celebrate`. That sequence flies card
 * copies into a progress bar, which pulses as they land, then swaps the button for a confirmation
 * and closes the popup. `Initialize` must run before `PurchaseItem`, and it also undoes what an
 * earlier celebration left on the icon and the button.
 */
#include "metagame_ui/shop/deal_modal.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "engine/canvas/ui_image.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/funds.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {

TARNEX_REGISTER(DealModalAnimator);

void DealModalAnimator::Describe(Type<DealModalAnimator>& type) {
    type.Field<&DealModalAnimator::buttonTransfrom>("buttonTransfrom")
        .Field<&DealModalAnimator::purchaseCompleteContainerTransform>("purchaseCompleteContainerTransform")
        .Field<&DealModalAnimator::purchaseTextTransform>("purchaseTextTransform")
        .Field<&DealModalAnimator::timeToHideButton>("timeToHideButton")
        .Field<&DealModalAnimator::intervalBetweenButtonAndConfirmation>("intervalBetweenButtonAndConfirmation")
        .Field<&DealModalAnimator::timeToSclaeUpContainer>("timeToSclaeUpContainer")
        .Field<&DealModalAnimator::timeToNormalizeContainer>("timeToNormalizeContainer")
        .Field<&DealModalAnimator::overShootContainerScale>("overShootContainerScale")
        .Field<&DealModalAnimator::timeToScaleUpText>("timeToScaleUpText")
        .Field<&DealModalAnimator::timeToNormalizeText>("timeToNormalizeText")
        .Field<&DealModalAnimator::overShootTextScale>("overShootTextScale");
}

void DealModalAnimator::Reset() {
    // Killed first, because a sequence still running would go on writing scales over the ones set
    // below.
    running.Kill();
    buttonTransfrom->SetLocalScale({1, 1, 1});
    purchaseCompleteContainerTransform->SetLocalScale({});
    purchaseTextTransform->SetLocalScale({});
}

Tween DealModalAnimator::AnimatePurchase() {
    running =
        Tweens::NewSequence()
            .Append(Tweens::Scale(buttonTransfrom, 0, timeToHideButton))
            .AppendInterval(intervalBetweenButtonAndConfirmation)
            .Append(Tweens::Scale(purchaseCompleteContainerTransform, overShootContainerScale, timeToSclaeUpContainer))
            .Append(Tweens::Scale(purchaseCompleteContainerTransform, 1, timeToNormalizeContainer))
            .Append(Tweens::Scale(purchaseTextTransform, overShootTextScale, timeToScaleUpText))
            .Append(Tweens::Scale(purchaseTextTransform, 1, timeToNormalizeText));
    return running;
}

TARNEX_REGISTER(DealModalProgressBarAnimator);

void DealModalProgressBarAnimator::Describe(Type<DealModalProgressBarAnimator>& type) {
    type.Field<&DealModalProgressBarAnimator::progressBarTransform>("progressBarTransform")
        .Field<&DealModalProgressBarAnimator::targetPulseScale>("targetPulseScale")
        .Field<&DealModalProgressBarAnimator::timeToReachTargetScale>("timeToReachTargetScale")
        .Field<&DealModalProgressBarAnimator::timeToNormalize>("timeToNormalize");
}

void DealModalProgressBarAnimator::AttemptPulse() {
    // Cards may land faster than a pulse ends. With the defaults they land 0.05 seconds apart and
    // a pulse takes 0.13, so after a landing that starts one, the next two are ignored and the
    // third starts another.
    if (pulseSequence.IsActive()) return;
    pulseSequence = Tweens::NewSequence()
                        .Append(Tweens::Scale(progressBarTransform, targetPulseScale, timeToReachTargetScale))
                        .Append(Tweens::Scale(progressBarTransform, 1, timeToNormalize));
}

TARNEX_REGISTER(DealModalCardVisual);

void DealModalCardVisual::Describe(Type<DealModalCardVisual>& type) {
    type.Field<&DealModalCardVisual::CardImage>("CardImage").Field<&DealModalCardVisual::CardBorder>("CardBorder");
}

TARNEX_REGISTER(DealModalAnimatedCardDisplayer);

void DealModalAnimatedCardDisplayer::Describe(Type<DealModalAnimatedCardDisplayer>& type) {
    type.Field<&DealModalAnimatedCardDisplayer::cardIcon>("cardIcon")
        .Field<&DealModalAnimatedCardDisplayer::cardBorder>("cardBorder")
        .Field<&DealModalAnimatedCardDisplayer::cardObjectToClone>("cardObjectToClone")
        .Field<&DealModalAnimatedCardDisplayer::numberOfCardsToClone>("numberOfCardsToClone")
        .Field<&DealModalAnimatedCardDisplayer::parentContainer>("parentContainer")
        .Field<&DealModalAnimatedCardDisplayer::defaultColor>("defaultColor")
        .Field<&DealModalAnimatedCardDisplayer::startingYTarget>("startingYTarget")
        .Field<&DealModalAnimatedCardDisplayer::startingTargetScale>("startingTargetScale")
        .Field<&DealModalAnimatedCardDisplayer::timeToReachStartingYTarget>("timeToReachStartingYTarget")
        .Field<&DealModalAnimatedCardDisplayer::endingYTarget>("endingYTarget")
        .Field<&DealModalAnimatedCardDisplayer::endingTargetScale>("endingTargetScale")
        .Field<&DealModalAnimatedCardDisplayer::timeToReachEndingYTarget>("timeToReachEndingYTarget")
        .Field<&DealModalAnimatedCardDisplayer::timeInBetweenCards>("timeInBetweenCards")
        .Field<&DealModalAnimatedCardDisplayer::maxNumberOfCardsWillShow>("maxNumberOfCardsWillShow")
        .ComponentRef<&DealModalAnimatedCardDisplayer::barAnimator>("barAnimator");
}

// Builds the pool once, with each clone inactive until `Fly` needs it, so no objects are created
// during the animation.
void DealModalAnimatedCardDisplayer::OnCreate() {
    ZBBehaviour::OnCreate();
    for (int i = 0; i < numberOfCardsToClone; ++i) {
        cardClones.emplace_back(Instantiate(cardObjectToClone, parentContainer))->GetObject().SetActive(false);
    }
}

// Closing the popup can catch cards in mid-flight. Hiding them here keeps them from showing up,
// stuck halfway, when it is opened again.
void DealModalAnimatedCardDisplayer::OnDisable() {
    for (const auto& clone : cardClones) clone->GetObject().SetActive(false);
}

// Dresses the whole pool before the first launch, as the clones may still carry the card of an
// earlier deal. The sprites are read at this moment, so `cardIcon` and `cardBorder` must already
// show the bought card.
Sequence DealModalAnimatedCardDisplayer::AnimateCardsIn(int count) {
    for (const auto& clone : cardClones) {
        clone->CardImage->SetSprite(cardIcon->GetSprite());
        clone->CardImage->SetColor(defaultColor);
        clone->CardBorder->SetSprite(cardBorder->GetSprite());
    }
    // For 40 copies only 30 cards fly, and with 15 clones the launches 0 and 15 share the first
    // one. A count of 0 launches nothing.
    for (int i = 0; i < std::min(count, maxNumberOfCardsWillShow); ++i) {
        Fly(&At(cardClones, i % numberOfCardsToClone)->GetObject());
        // The wait follows the last launch too: three cards take about 0.15 seconds here, and the
        // last is then still on its way.
        co_await Seconds(timeInBetweenCards);
    }
}

// Sends one clone off and returns at once; the tween does the rest. Position and scale are put
// back first, because a reused clone still has those of its last landing.
void DealModalAnimatedCardDisplayer::Fly(const Ref<Object>& clone) {
    clone->SetActive(true);
    clone->SetPosition(cardObjectToClone->GetObject().Position());
    // The default ending scale is 0, so without this a clone would be invisible on its second
    // flight.
    clone->SetLocalScale({1, 1, 1});
    // Captures the handle by value, since the lambda runs long after the parameter is gone.
    const auto land = [this, clone] {
        barAnimator->AttemptPulse();
        clone->SetActive(false);
    };
    // Two legs, each moving and scaling at the same time: `Append` starts a leg after the one
    // before, and `Join` runs beside the tween just appended.
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveY(clone, startingYTarget, timeToReachStartingYTarget))
        .Join(Tweens::Scale(clone, startingTargetScale, timeToReachStartingYTarget))
        .Append(Tweens::LocalMoveY(clone, endingYTarget, timeToReachEndingYTarget))
        .Join(Tweens::Scale(clone, endingTargetScale, timeToReachEndingYTarget))
        .OnComplete({this, land});
}

TARNEX_REGISTER(DealModal);

void DealModal::Describe(Type<DealModal>& type) {
    type.Field<&DealModal::frameMapping>("frameMapping")
        .Field<&DealModal::cardIcon>("cardIcon")
        .Field<&DealModal::modalHeaderLocalizer>("modalHeaderLocalizer")
        .Field<&DealModal::costLocalizer>("costLocalizer")
        .Field<&DealModal::cardNameLocalizer>("cardNameLocalizer")
        .Field<&DealModal::cardAmountAndRarityLocalizer>("cardAmountAndRarityLocalizer")
        .Field<&DealModal::premiumCostContentId>("premiumCostContentId")
        .Field<&DealModal::softCostContentId>("softCostContentId")
        .Field<&DealModal::unavaliableColor>("unavaliableColor")
        .Field<&DealModal::defaultColor>("defaultColor")
        .Field<&DealModal::cardName>("cardName")
        .Field<&DealModal::cardAmountPlaceholderId>("cardAmountPlaceholderId")
        .Field<&DealModal::cardColorPlaceholderId>("cardColorPlaceholderId")
        .Field<&DealModal::cardRarityPlaceholderId>("cardRarityPlaceholderId")
        .Field<&DealModal::selectionEntry>("selectionEntry")
        .ComponentRef<&DealModal::modalAnimator>("modalAnimator")
        .ComponentRef<&DealModal::popupRegistration>("popupRegistration")
        .ComponentRef<&DealModal::animatedCardDisplayer>("animatedCardDisplayer")
        .SingletonRef<&DealModal::localizationManager>("localizationManager")
        .SingletonRef<&DealModal::entityDb>("entityDb")
        .Method<&DealModal::PurchaseItem>("PurchaseItem");
}

// Prepares the popup for one offer and arms `PurchaseItem` with a new callback. The bundle must
// hold at least one item; `DealsShop::FormatShopCard` turns away empty ones before they can be
// clicked.
void DealModal::Initialize(const CatalogItemBundleInfo& bundle, const PurchasableItem& item, Callback<> purchase) {
    cachedAction = std::move(purchase);
    // The bundle lists an entry per copy, so its size is the number of cards sold, and the first
    // entry is enough to identify the card.
    copies = static_cast<int>(bundle.BundledItems.size());
    // Any payment code other than "PR" is charged as gold, at the "SO" price.
    costsGems = item.PaymentCode == "PR";
    price = item.CatalogItem.VirtualCurrencyPrices.At(costsGems ? "PR" : "SO");

    // `Celebrate` leaves the icon in `unavaliableColor`.
    cardIcon->SetColor(defaultColor);
    modalAnimator->Reset();
    const EntityPtr& entity = entityDb->All().At(At(bundle.BundledItems, 0));
    selectionEntry->Set(entity);
    ShowTexts(*entity);
}

void DealModal::ShowTexts(const Entity& entity) {
    costLocalizer->SetContentId(costsGems ? premiumCostContentId : softCostContentId);
    costLocalizer->SetValue(PlaceholderId::Dynamic, price);

    const std::string name =
        localizationManager->GetLocalizedTextString(entity.Localization().value().DisplayNameContent);
    modalHeaderLocalizer->SetValue(cardName, name);
    cardNameLocalizer->SetValue(cardName, name);

    const auto rarity = entity.Definition().Rarity;
    // Builds an opening rich text tag such as "<color=#RRGGBB>". Seven characters hold the # and
    // six hex digits, so an alpha part behind them is dropped.
    const std::string colorTag = "<color=" + frameMapping->GetColor(rarity).ToHex().substr(0, 7) + ">";
    cardAmountAndRarityLocalizer->SetValue(cardAmountPlaceholderId, copies);
    cardAmountAndRarityLocalizer->SetValue(cardColorPlaceholderId, colorTag);
    // The placeholder is given finished text, so the rarity's label has to be localized before it
    // is passed on.
    cardAmountAndRarityLocalizer->SetValue(
        cardRarityPlaceholderId, localizationManager->GetLocalizedTextString(frameMapping->GetMapping(rarity)->label));
}

// Charges nothing itself: it checks the funds, then lets the callback from `Initialize` start the
// purchase. The celebration begins as soon as the callback returns, without waiting for the
// backend.
void DealModal::PurchaseItem() {
    const FundingType funding = costsGems ? FundingType::Gems : FundingType::Gold;
    // The callback is tested first, so a second press doesn't check the funds again. When the
    // funds fall short it stays in place, and the player can try again later.
    if (!cachedAction || !FundsChecker::CheckIfHasEnoughFunds(price, funding, {}, true, nullptr)) return;
    // Emptied before it is called, so that a press arriving during the call or the celebration
    // finds nothing to run.
    std::exchange(cachedAction, {})();
    StartSequence(Celebrate());
}

// The button stays visible while the cards set off; only `AnimatePurchase` shrinks it. The icon
// changes color once the last card has left.
Sequence DealModal::Celebrate() {
    co_await animatedCardDisplayer->AnimateCardsIn(copies);
    cardIcon->SetColor(unavaliableColor);
    co_await modalAnimator->AnimatePurchase();
    co_await Seconds(0.5f);
    popupRegistration->HideMyself();
}

}  // namespace tarnex
