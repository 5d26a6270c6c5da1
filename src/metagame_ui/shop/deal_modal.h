/*
 * Declares the deal popup and the animated parts it drives. `DealModal` holds the state of one
 * offer and directs `DealModalAnimator` and `DealModalAnimatedCardDisplayer`; the latter keeps a
 * pool of `DealModalCardVisual` clones and asks `DealModalProgressBarAnimator` for a pulse at each
 * landing. The durations here are defaults that `Describe` exposes as fields, and some depend on
 * each other, above all the pool size and the flight times.
 */
#pragma once

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"
#include "metagame/shop/purchasable_item.h"

namespace tarnex {

class ContentId;
class Entity;
class EntityDB;
class EntitySelectionEntry;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class PopupRegistration;
class RarityFrameMapping;

/// Swaps the buy button for a confirmation.
class DealModalAnimator final : public ZBBehaviour {
public:
    static void Describe(Type<DealModalAnimator>& type);

    void Reset();
    Tween AnimatePurchase();

private:
    Ref<Object> buttonTransfrom;
    Ref<Object> purchaseCompleteContainerTransform;
    Ref<Object> purchaseTextTransform;
    float timeToHideButton = 0.12f;
    float intervalBetweenButtonAndConfirmation = 0.05f;
    float timeToSclaeUpContainer = 0.15f;
    float timeToNormalizeContainer = 0.08f;
    // Above 1, so that the container grows past its final size and then settles back to 1.
    float overShootContainerScale = 1.1f;
    float timeToScaleUpText = 0.15f;
    float timeToNormalizeText = 0.08f;
    float overShootTextScale = 1.1f;
    Tween running;
};

// Gives the bar a short swell when a card lands, growing to `targetPulseScale` and back to 1.
class DealModalProgressBarAnimator final : public ZBBehaviour {
public:
    static void Describe(Type<DealModalProgressBarAnimator>& type);

    /// Pulses never overlap.
    void AttemptPulse();

private:
    // Drops the handle from before the object was disabled, so that an unfinished pulse can't make
    // `AttemptPulse` return early from then on.
    void OnEnable() override { pulseSequence = {}; }

    Tween pulseSequence;
    Ref<Object> progressBarTransform;
    float targetPulseScale = 1.15f;
    float timeToReachTargetScale = 0.05f;
    float timeToNormalize = 0.08f;
};

// Gives the displayer direct access to the two images of a clone, so that it can repaint them for
// each deal.
class DealModalCardVisual final : public ZBBehaviour {
public:
    static void Describe(Type<DealModalCardVisual>& type);

    Ref<UiImage> CardImage;
    Ref<UiImage> CardBorder;
};

/// Flies copies of the bought card into its progress bar.
class DealModalAnimatedCardDisplayer final : public ZBBehaviour {
public:
    static void Describe(Type<DealModalAnimatedCardDisplayer>& type);

    /// Ends as the last card sets off.
    Sequence AnimateCardsIn(int count);

private:
    void OnCreate() override;
    void OnDisable() override;
    void Fly(const Ref<Object>& clone);

    Ref<UiImage> cardIcon;
    Ref<UiImage> cardBorder;
    Ref<DealModalCardVisual> cardObjectToClone;
    // Must be above 0, as launches are taken modulo this number. A clone is used again after 15 *
    // 0.05 = 0.75 seconds, longer than its flight of 0.2 + 0.25 = 0.45; a smaller pool or slower
    // flights could restart a card still in the air.
    int numberOfCardsToClone = 15;
    Ref<Object> parentContainer;
    Color defaultColor = Color::White();
    float startingYTarget = 0;
    float startingTargetScale = 1;
    float timeToReachStartingYTarget = 0.2f;
    float endingYTarget = 0;
    float endingTargetScale = 0;
    float timeToReachEndingYTarget = 0.25f;
    float timeInBetweenCards = 0.05f;
    // Limits the animation only: the text still gives the full number of copies.
    int maxNumberOfCardsWillShow = 30;
    std::vector<Ref<DealModalCardVisual>> cardClones;
    Ref<DealModalProgressBarAnimator> barAnimator;
};

/// Offers one deal.
class DealModal final : public ZBBehaviour {
public:
    static void Describe(Type<DealModal>& type);

    void Initialize(const CatalogItemBundleInfo& bundle, const PurchasableItem& item, Callback<> purchase);
    /// Buys at most once for each `Initialize`.
    void PurchaseItem();

private:
    void ShowTexts(const Entity& entity);
    Sequence Celebrate();

    Ref<RarityFrameMapping> frameMapping;
    Ref<UiImage> cardIcon;
    Ref<LocalizedTextSetter> modalHeaderLocalizer;
    Ref<LocalizedTextSetter> costLocalizer;
    Ref<LocalizedTextSetter> cardNameLocalizer;
    Ref<LocalizedTextSetter> cardAmountAndRarityLocalizer;
    Ref<ContentId> premiumCostContentId;
    Ref<ContentId> softCostContentId;
    Color unavaliableColor = Color::White();
    Color defaultColor = Color::White();
    Ref<PlaceholderId> cardName;
    Ref<PlaceholderId> cardAmountPlaceholderId;
    Ref<PlaceholderId> cardColorPlaceholderId;
    Ref<PlaceholderId> cardRarityPlaceholderId;
    Ref<DealModalAnimator> modalAnimator;
    Ref<EntitySelectionEntry> selectionEntry;
    Ref<PopupRegistration> popupRegistration;
    Ref<DealModalAnimatedCardDisplayer> animatedCardDisplayer;
    Ref<LocalizationManager> localizationManager;
    Ref<EntityDB> entityDb;

    // Empty before `Initialize` and after a purchase, which is how `PurchaseItem` knows there is
    // nothing to buy.
    Callback<> cachedAction;
    int copies = 0;
    // In gems or gold, depending on `costsGems`.
    int price = 0;
    bool costsGems = false;
};

}  // namespace tarnex
