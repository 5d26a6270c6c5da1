#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/model/crate_definition.h"
#include "services/ads.h"

namespace tarnex {

class Animator;
class CardCountObjectTweener;
class ContentId;
class CrateCard;
class CrateRevealSpineController;
class EntityDB;
class LocalizedTextSetter;
class NewCardModal;
class PlayfabItem;
class PlayfabItemList;
class PopupID;
class ScreenFader;
class UiButton;
class UiImage;
class UiRect;
class UiSkeleton;

/// Where each card of one deal goes.
struct LocationArray {
    static void Describe(Type<LocationArray>& type);

    std::vector<Vec2> Locations;
};

/// The screen on which a crate is opened: it drops in, a tap opens it, and each further tap turns one card over.
class CrateRevealer : public ZBBehaviour {
public:
    static void Describe(Type<CrateRevealer>& type);

    /// Before the loot is known.
    void ShowScreen(const std::string& crateId);
    /// The player already owns it. Loot with nothing in it restarts the game.
    void SetLootData(const TarnexMetagame::LootGrants& loot);
    /// Without ceremony, after an error.
    void HideScreen();

    void OnAdButtonClicked();
    void OnContinueButtonClicked();
    void StartOnSelectedCardForDoubling(Ref<CrateCard> card) { StartSequence(OnSelectedCardForDoubling(card)); }

    bool IsRevealing = false;

private:
    void OnCreate() override;
    [[nodiscard]] Ref<PlayfabItem> FindPlayFabItem(const std::string& crateId) const;
    Sequence PresentCrate();
    Sequence ProcessCrate(TarnexMetagame::LootGrants loot);
    [[nodiscard]] int CountCards(const TarnexMetagame::LootGrants& loot) const;
    void Deal(const TarnexMetagame::LootGrants& loot, bool goFast);
    void DealItem(const TarnexMetagame::RewardGrant& grant, int index, bool goFast);
    [[nodiscard]] bool IsNewCard(const EntityPtr& entity, int numberReceived) const;
    Ref<CrateCard> ShowCard(bool goFast, bool showUnlockText);
    Sequence FlipCard(Ref<CrateCard> card);
    /// Holds the reveal until the player has seen the card that is new to them.
    Sequence PresentNewCard(EntityPtr entity);
    void OnAdResult(ZBShowResult result);
    Sequence OnSelectedCardForDoubling(Ref<CrateCard> card);
    Sequence Close();

    void ShowContinueButton();
    void HideContinueButton(bool immediate);
    void ShowAdButton();
    void HideAdButton(bool immediate);
    void ShowTapText(const Ref<UiRect>& rect, const Ref<LocalizedTextSetter>& text) const;
    static void HideTapText(const Ref<UiRect>& rect, const Ref<LocalizedTextSetter>& text, bool immediate);

    /// A second tap within this time deals at double speed.
    float openAnimationLength = 0.7f;
    Ref<Animator> spineColourAnimator;
    Ref<LocalizedTextSetter> cardCountLocalizer;
    Ref<ContentId> adNotAvailableId;
    Ref<Object> crateRevealObjects;
    Ref<Object> crateDisplayRoot;
    Ref<CardCountObjectTweener> cardCountTweenController;
    Ref<CrateCard> cardObject;
    /// Moves aside to make room for the cards.
    Ref<Object> background;
    float startingXPosition = 0;
    float endingXPosition = 0;
    float timeToShiftOver = 0.3f;
    Ref<UiRect> objectToReverse;
    float objectToReverseTargetXLocation = 0;
    Ref<PlayfabItemList> playfabItemList;
    Ref<CrateRevealSpineController> crateSpineController;
    Ref<UiSkeleton> crateBackgroundSpine;
    Ref<LocalizedTextSetter> tapToContinueText;
    Ref<LocalizedTextSetter> tapARewardText;
    Ref<UiRect> tapToContinueRect;
    Ref<UiRect> tapARewardRect;
    float tapTextTargetHeight = 0;
    int maxCards = 6;
    std::vector<Ref<Object>> hideables;
    /// For one card, for two, and so on.
    std::vector<LocationArray> Locations;
    Ref<PopupID> crateUnlockModal;
    Ref<PopupID> cratePurchaseModal;
    float continueButtonHiddenX = 2;
    float adButtonHiddenX = -1;
    Ref<UiRect> continueButtonRect;
    Ref<UiRect> adButtonRect;
    Ref<UiButton> continueButton;
    Ref<UiButton> adButton;
    Ref<UiImage> dimImage;
    /// Optional: the panel that introduces a card the player didn't have.
    Ref<NewCardModal> newCardModal;
    float dimAlphaTarget = 0.7f;
    float dimFadeTime = 0.25f;
    std::vector<std::string> currencyKeysToInclude{"PR", "SO"};
    Ref<EntityDB> entityDB;
    Ref<ScreenFader> screenFader;

    std::vector<Ref<CrateCard>> cardList;
    /// By the index of the card that shows them.
    std::map<int, EntityPtr> newCards;
    Ref<PlayfabItem> cratePlayFabItem;
    SequenceHandle presenting;
    int totalCards = 0;
    int currentCardIndex = 0;
};

}  // namespace tarnex
