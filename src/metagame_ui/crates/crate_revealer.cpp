/*
 * Plays the opening of a crate, from its landing to the return to the menu. ShowScreen resets the
 * stage and starts the landing; SetLootData then starts the main sequence, which waits for the
 * landing, takes taps, deals the cards and turns them one by one. The continue button ends in
 * Close, while a finished ad first lets the player pick one card to double. The steps share
 * cardList, totalCards, currentCardIndex and newCards, so ShowScreen has to come before the loot,
 * and totalCards has to be set before cards are dealt.
 */
#include "metagame_ui/crates/crate_revealer.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "engine/animation/animator.h"
#include "engine/animation/easing.h"
#include "engine/animation/tween.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/notifications/notification_controller.h"
#include "metagame/playfab_item.h"
#include "metagame/skins/skin_manager.h"
#include "metagame_rules/actions/reward_actions.h"
#include "metagame_rules/model/dirty_collections.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/player_records.h"
#include "metagame_ui/crates/crate_card.h"
#include "metagame_ui/crates/crate_card_tween.h"
#include "metagame_ui/crates/crate_stage.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "services/audio/audio_manager.h"
#include "startup/game_restart_manager.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/overlays/screen_fader.h"
#include "ui/overlays/toaster.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {
namespace {

// Shared by both buttons, for sliding in and out.
constexpr float kButtonSlideSeconds = 0.5f;
constexpr float kHintSeconds = 0.25f;
// Close uses this both for the fade and for the wait after it, so the stage is cleared only once
// the cover has had its time to finish.
constexpr float kCoverSeconds = 0.5f;

// Code that acts on a tap waits a frame before asking again, so that one press is not counted
// twice.
bool DidTap() { return Input::PointerDown(); }

/// Lets the new card turn over first.
constexpr float kNewCardDelaySeconds = 0.7f;

}  // namespace

// One row of card positions. ShowCard picks the row by the number of cards dealt and the position
// by the card's place in it.
void LocationArray::Describe(Type<LocationArray>& type) { type.Field<&LocationArray::Locations>("Locations"); }

TARNEX_REGISTER(CrateRevealer);

void CrateRevealer::Describe(Type<CrateRevealer>& type) {
    type.Method<&CrateRevealer::OnAdButtonClicked>("OnAdButtonClicked")
        .Method<&CrateRevealer::OnContinueButtonClicked>("OnContinueButtonClicked")
        .Field<&CrateRevealer::openAnimationLength>("openAnimationLength")
        .Field<&CrateRevealer::spineColourAnimator>("spineColourAnimator")
        .Field<&CrateRevealer::cardCountLocalizer>("cardCountLocalizer")
        .Field<&CrateRevealer::adNotAvailableId>("adNotAvailableId")
        .Field<&CrateRevealer::crateRevealObjects>("crateRevealObjects")
        .Field<&CrateRevealer::crateDisplayRoot>("crateDisplayRoot")
        .Field<&CrateRevealer::cardCountTweenController>("cardCountTweenController")
        .Field<&CrateRevealer::cardObject>("cardObject")
        .Field<&CrateRevealer::background>("background")
        .Field<&CrateRevealer::startingXPosition>("startingXPosition")
        .Field<&CrateRevealer::endingXPosition>("endingXPosition")
        .Field<&CrateRevealer::timeToShiftOver>("timeToShiftOver")
        .Field<&CrateRevealer::objectToReverse>("objectToReverse")
        .Field<&CrateRevealer::objectToReverseTargetXLocation>("objectToReverseTargetXLocation")
        .Field<&CrateRevealer::playfabItemList>("playfabItemList")
        .Field<&CrateRevealer::crateSpineController>("crateSpineController")
        .Field<&CrateRevealer::crateBackgroundSpine>("crateBackgroundSpine")
        .Field<&CrateRevealer::tapToContinueText>("tapToContinueText")
        .Field<&CrateRevealer::tapARewardText>("tapARewardText")
        .Field<&CrateRevealer::tapToContinueRect>("tapToContinueRect")
        .Field<&CrateRevealer::tapARewardRect>("tapARewardRect")
        .Field<&CrateRevealer::tapTextTargetHeight>("tapTextTargetHeight")
        .Field<&CrateRevealer::maxCards>("maxCards")
        .Field<&CrateRevealer::hideables>("hideables")
        .Field<&CrateRevealer::Locations>("Locations")
        .Field<&CrateRevealer::crateUnlockModal>("crateUnlockModal")
        .Field<&CrateRevealer::cratePurchaseModal>("cratePurchaseModal")
        .Field<&CrateRevealer::continueButtonHiddenX>("continueButtonHiddenX")
        .Field<&CrateRevealer::adButtonHiddenX>("adButtonHiddenX")
        .Field<&CrateRevealer::continueButtonRect>("continueButtonRect")
        .Field<&CrateRevealer::adButtonRect>("adButtonRect")
        .Field<&CrateRevealer::continueButton>("continueButton")
        .Field<&CrateRevealer::adButton>("adButton")
        .Field<&CrateRevealer::dimImage>("dimImage")
        .Field<&CrateRevealer::newCardModal>("newCardModal")
        .Field<&CrateRevealer::dimAlphaTarget>("dimAlphaTarget")
        .Field<&CrateRevealer::dimFadeTime>("dimFadeTime")
        .Field<&CrateRevealer::currencyKeysToInclude>("currencyKeysToInclude")
        .SingletonRef<&CrateRevealer::entityDB>("entityDB")
        .SingletonRef<&CrateRevealer::screenFader>("screenFader");
}

// The cardObject from the scene serves as the first card and as the model for the rest: with
// maxCards at 8, seven copies are made. It is switched off before the copying. Both buttons are
// moved to their hidden places at once, without a visible slide.
void CrateRevealer::OnCreate() {
    ZBBehaviour::OnCreate();
    cardObject->GetObject().SetActive(false);
    cardList = {cardObject};
    while (std::ssize(cardList) < maxCards)
        cardList.push_back(Instantiate(cardObject, cardObject->GetObject().Parent()));
    for (std::size_t i = 0; i < cardList.size(); ++i) cardList[i]->GetObject().SetName("Card" + std::to_string(i + 1));
    HideContinueButton(true);
    HideAdButton(true);
}

// Matches by substring and returns the first hit, so the order of the list matters when an id is
// contained in several names. Returns null when no name contains it.
Ref<PlayfabItem> CrateRevealer::FindPlayFabItem(const std::string& crateId) const {
    for (const auto& item : playfabItemList->Value()) {
        if (item->Name().find(crateId) != std::string::npos) return item;
    }
    return nullptr;
}

// Undoes whatever an earlier opening left behind, then starts the landing. It can follow an
// opening that was cut short, so it stops running sequences first and resets each moved, shown or
// dimmed part itself. Only the landing starts here; the loot comes through SetLootData.
void CrateRevealer::ShowScreen(const std::string& crateId) {
    cratePlayFabItem = FindPlayFabItem(crateId);
    // A missing definition is only logged, with the known keys joined by commas, and the screen
    // still goes on. For crateId "Gold" the key looked up is "Gold_1".
    if (const auto& crates = ClientPlayerLoader::Player()->TitleData->Crates; !crates.Contains(crateId + "_1")) {
        std::string keys;
        for (const auto& [key, crate] : crates) keys += (keys.empty() ? "" : ", ") + key;
        LogWarning("Couldn't find crate defn for %. All crate defns: %", crateId, keys);
    }
    Assert(cratePlayFabItem, "Couldn't find PlayFabItem for %", crateId);

    const auto popups = Singletons().Get<PopupManager>();
    popups->HidePopup(crateUnlockModal);
    popups->HidePopup(cratePurchaseModal);

    // Comes before the resets below, so that a sequence from the last crate cannot wake later and
    // move the stage again.
    StopAllSequences();
    IsRevealing = true;
    HideTapText(tapToContinueRect, tapToContinueText, true);
    HideTapText(tapARewardRect, tapARewardText, true);
    cardCountTweenController->DoZeroOut();
    for (const auto& card : cardList) card->GetObject().SetActive(false);
    for (const auto& hideable : hideables) hideable->SetActive(false);
    if (newCardModal) newCardModal->GetObject().SetActive(false);
    objectToReverse->SetAnchoredPosition({0, 0});
    background->SetLocalPosition({startingXPosition, 0, 0});
    dimImage->SetColor({0, 0, 0, 0});
    crateDisplayRoot->SetActive(true);
    crateRevealObjects->SetActive(false);
    // The handle is kept because ProcessCrate waits on it before it lets the player tap.
    presenting = StartSequence(PresentCrate());
}

void CrateRevealer::HideScreen() {
    StopAllSequences();
    for (const auto& hideable : hideables) hideable->SetActive(true);
    crateDisplayRoot->SetActive(false);
    IsRevealing = false;
}

// The stage appears 0.5 seconds after ShowScreen and the landing sound follows 0.2 seconds later,
// 0.7 seconds in all. The background's skin is set before its Initialize call.
Sequence CrateRevealer::PresentCrate() {
    co_await Seconds(0.5f);
    crateRevealObjects->SetActive(true);
    spineColourAnimator->SetTrigger("FadeIn");
    crateBackgroundSpine->initialSkin = cratePlayFabItem->BackgroundSkin();
    crateBackgroundSpine->Initialize(true);
    PlayThenLoop(crateBackgroundSpine, "Setup", "IdleLoop");
    crateSpineController->ShowCrate(cratePlayFabItem);
    crateSpineController->QueueClosedIdle();
    co_await Seconds(0.2f);
    AudioManager::PostEvent(cratePlayFabItem->CrateLandEventId, &GetObject());
}

// Either kind of grant is enough to go on. With neither, the screen is taken down so that the menu
// parts return, and a game restart is requested.
void CrateRevealer::SetLootData(const TarnexMetagame::LootGrants& loot) {
    if (!loot.CurrencyGrants.empty() || !loot.ItemGrants.empty()) {
        StartSequence(ProcessCrate(loot));
        return;
    }
    HideScreen();
    LogError("User received bad loot data, problem.");
    Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::GameError);
}

// Counts cards, not amounts. With only gold among the included currencies, a loot of gold, gems,
// two known entities and an unknown id gives 1 + 0 + 2 + 0 = 3. The tests must match those in Deal
// and DealItem, since this total also picks the row of positions. The result is capped at
// maxCards.
int CrateRevealer::CountCards(const TarnexMetagame::LootGrants& loot) const {
    int count = 0;
    for (const auto& [key, grant] : loot.CurrencyGrants)
        count += std::ranges::count(currencyKeysToInclude, grant.id) > 0;
    for (const auto& [key, grant] : loot.ItemGrants) {
        count += entityDB->All().Contains(grant.id) || EntityDB::AllSkins().Contains(grant.id);
    }
    return std::min(count, maxCards);
}

// Takes the loot by value because the sequence outlives the call that started it; the copy lives
// in the coroutine's frame, where a reference could dangle.
Sequence CrateRevealer::ProcessCrate(TarnexMetagame::LootGrants loot) {
    // A quick backend answers before there is a crate to tap.
    co_await presenting;
    IsRevealing = true;
    totalCards = CountCards(loot);
    cardCountLocalizer->ShowValue(totalCards);
    ShowTapText(tapToContinueRect, tapToContinueText);
    cardCountTweenController->DoCardShow();

    while (!DidTap()) co_await NextFrame();
    crateSpineController->OpenCrate();
    // Lets the opening tap pass, or the wait below would read it at once as a wish to skip the
    // animation.
    co_await NextFrame();
    AudioManager::PostEvent(cratePlayFabItem->CrateOpenEventId, &GetObject());
    const float endTime = Time::Now() + openAnimationLength;
    while (Time::Now() < endTime && !DidTap()) co_await NextFrame();
    // Read in the same frame in which the wait ended, before the next NextFrame clears it. It is
    // true when the animation was cut short by a tap, and it then speeds up the deal.
    const bool impatient = DidTap();
    co_await NextFrame();

    Deal(loot, impatient);
    std::vector<SequenceHandle> turns;
    for (int i = 0; i < totalCards; ++i) {
        // The tap that cut the animation short also turns the first card. With three cards, an
        // impatient player needs two more taps and a patient one three.
        if (i > 0 || !impatient) {
            while (!DidTap()) co_await NextFrame();
        }
        // Each turn runs as its own sequence, so the next card can be tapped while this one still
        // animates. The handles are kept for the wait at the end.
        turns.push_back(StartSequence(FlipCard(cardList[i])));
        // Keeps one press from turning two cards.
        co_await NextFrame();
        // The key is the card's place in the deal. The loop stands still until the player has
        // finished with the panel, so taps made there do not turn further cards.
        if (const auto found = newCards.find(i); found != newCards.end()) co_await PresentNewCard(found->second);
    }
    HideTapText(tapToContinueRect, tapToContinueText, false);
    // A player collects as soon as the button comes, so it waits for every bar to end its count: the count last seen
    // on a card is then the one that the collection shows, and not one that was still on its way up.
    for (SequenceHandle& turn : turns) co_await turn;
    ShowContinueButton();
    if (loot.AdBonusEnabled) ShowAdButton();
}

// Places the cards and rewrites the player's LatestCrate from the same loot. Currencies are dealt
// before items, so when the cap is reached it is the last items that go without a card: with
// maxCards at 4, two included currencies and three known items show four cards, yet all five are
// recorded.
void CrateRevealer::Deal(const TarnexMetagame::LootGrants& loot, bool goFast) {
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveX(background, endingXPosition, timeToShiftOver))
        .Join(Tweens::AnchoredX(objectToReverse, objectToReverseTargetXLocation, timeToShiftOver))
        .SetTimeScale(goFast ? 2 : 1);

    // Doubling names a reward by its index, so those without a card are recorded too.
    using Records = TarnexMetagame::DirtyArray<TarnexMetagame::CrateRewardGrant>::Elements;
    Records currencies;
    Records items;
    currentCardIndex = 0;
    newCards.clear();
    for (const auto& [key, grant] : loot.CurrencyGrants) {
        if (std::ranges::count(currencyKeysToInclude, grant.id) > 0 && currentCardIndex < totalCards) {
            // The index is the reward's place in the record, not the card's place on the table. If
            // gems come first without a card and gold second with one, gold's card is at place 0
            // but carries index 1.
            ShowCard(goFast, false)
                ->ActivateCurrencyAttributes(grant.id, grant.count, static_cast<int>(currencies.size()));
        }
        currencies.push_back(std::make_shared<TarnexMetagame::CrateRewardGrant>(grant.id, grant.count));
    }
    for (const auto& [key, grant] : loot.ItemGrants) {
        DealItem(grant, static_cast<int>(items.size()), goFast);
        items.push_back(std::make_shared<TarnexMetagame::CrateRewardGrant>(grant.id, grant.count));
    }
    auto& latest = ClientPlayerLoader::Player()->UserReadOnlyData.LatestCrate.Value;
    // The whole arrays are replaced, so nothing of the previous crate remains to be matched by an
    // index.
    latest.CurrencyGrants.CloneArray(std::move(currencies));
    latest.ItemGrants.CloneArray(std::move(items));
}

// Deals one item as an entity card or a skin card. An id found in neither table is logged and gets
// no card, which agrees with CountCards, but Deal still records it so that later indexes keep
// their place.
void CrateRevealer::DealItem(const TarnexMetagame::RewardGrant& grant, int index, bool goFast) {
    // Also guards ShowCard, which looks up a row with totalCards - 1 and so may not be called when
    // the total is 0.
    const bool hasRoom = currentCardIndex < totalCards;
    if (entityDB->All().Contains(grant.id)) {
        const EntityPtr& entity = entityDB->All().At(grant.id);
        const bool isNew = IsNewCard(entity, grant.count);
        // Does not depend on hasRoom: a new entity is reported even when it gets no card.
        if (isNew) Singletons().Get<BIManager>()->RecordCardUnlock(entity);
        // Has to come before ShowCard, which moves currentCardIndex on; afterwards the entry would
        // name the next card.
        if (hasRoom && isNew) newCards[currentCardIndex] = entity;
        if (hasRoom) ShowCard(goFast, isNew)->ActivateTurretAttributes(entity, grant.count, index);
    } else if (EntityDB::AllSkins().Contains(grant.id)) {
        if (hasRoom) ShowCard(goFast, true)->ActivateSkinAttributes(EntityDB::AllSkins().At(grant.id), index);
    } else {
        LogError("Couldn't get item grant with id '%'", grant.id);
    }
}

// Only a record made in this run starts at level 1; one from the backend counts from 0.
bool CrateRevealer::IsNewCard(const EntityPtr& entity, int numberReceived) const {
    // The player's record is expected to hold the grant already. For 5 received, the entity is new
    // when RemainingUses is 6, the level is 1 and the level's delta is 0; with 7 uses it was owned
    // before.
    const TarnexMetagame::EntityItem& item = ClientPlayerLoader::Player()->Item(entity->ID());
    const auto& level = item.CustomData.Level;
    return item.RemainingUses.Value() == numberReceived + 1 && level.Value() == 1 && level.Delta() == 0;
}

// Takes the next free card. The caller must have checked that currentCardIndex is below
// totalCards.
Ref<CrateCard> CrateRevealer::ShowCard(bool goFast, bool showUnlockText) {
    // The row depends on the whole deal, so the layout suits the number of cards: the second of
    // three uses row 2, position 1. The index is read here before the next line raises it.
    const Vec2 target = At(At(Locations, totalCards - 1).Locations, currentCardIndex);
    const Ref<CrateCard> card = cardList[currentCardIndex++];
    card->GetObject().SetActive(true);
    card->CrateRevealer = this;
    card->Tweener()->AnimateCardOut(target.x, target.y, showUnlockText).SetTimeScale(goFast ? 2 : 1);
    cardCountTweenController->DoCardPunchUp();
    return card;
}

// Ends only when ShowUpgrade has ended, and that is what ProcessCrate waits for before it brings
// in the continue button.
Sequence CrateRevealer::FlipCard(Ref<CrateCard> card) {
    card->PlayFlipSFx();
    card->Tweener()->DoCardFlip();
    crateSpineController->AwardCard();
    co_await Seconds(0.5f);
    card->Tweener()->TweenTexts();
    co_await card->ShowUpgrade();
}

// Does nothing when no panel is set. The delay of 0.7 seconds is longer than the 0.5 seconds after
// which FlipCard starts the card's texts, so those begin before the panel covers them.
Sequence CrateRevealer::PresentNewCard(EntityPtr entity) {
    if (!newCardModal) co_return;
    co_await Seconds(kNewCardDelaySeconds);
    Object& panel = newCardModal->GetObject();
    // Scaled to nothing before it is switched on, so it is not seen at full size before AnimateIn
    // starts.
    panel.SetLocalScale(Vec3(0, 0, 0));
    panel.SetActive(true);
    newCardModal->SetUp(entity);
    newCardModal->AnimateIn();
    while (!newCardModal->FinishedWithModal) co_await NextFrame();
    co_await newCardModal->AnimateOut();
    panel.SetActive(false);
}

// The button is taken away before the ad starts and no result brings it back, so a crate offers
// one try.
void CrateRevealer::OnAdButtonClicked() {
    HideAdButton(false);
    ZBAds::ShowAd("cratedoubler", {this, &CrateRevealer::OnAdResult});
}

// Only a finished ad leads to the choice of a card. Otherwise the continue button stays as it was
// and the player can leave.
void CrateRevealer::OnAdResult(ZBShowResult result) {
    LogInfo("ad result: %", result);
    if (result == ZBShowResult::Failed) Toaster::Toast(adNotAvailableId);
    if (result != ZBShowResult::Finished) return;
    // Leaving is blocked while a card is to be chosen; OnSelectedCardForDoubling brings the button
    // back.
    HideContinueButton(false);
    ShowTapText(tapARewardRect, tapARewardText);
    for (const auto& card : cardList) card->SetButtonEnabled(true);
}

// Requests the bonus first and animates afterwards, so the reward does not depend on the animation
// reaching its end. A skin cannot be doubled: it is logged, and the continue button returns so
// that the player is not stuck.
Sequence CrateRevealer::OnSelectedCardForDoubling(Ref<CrateCard> card) {
    if (card->Grant() == GrantType::Skin) {
        LogError("grant type out of bounds: %", card->Grant());
        ShowContinueButton();
        co_return;
    }
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::CrateRewardBonusAction>(
        card->ID(), card->Grant() == GrantType::Card ? "Item" : "Currency"));
    HideTapText(tapARewardRect, tapARewardText, false);
    // No co_await stands between the bonus and this line, so no frame passes in which a second
    // card could be chosen.
    for (const auto& each : cardList) each->SetButtonEnabled(false);

    // The later of two siblings is drawn on top, so the dimming goes last and then the card after
    // it: the card stays bright and the rest darkens. Swapping the two lines would dim the card as
    // well.
    dimImage->GetObject().SetAsLastSibling();
    card->GetObject().SetAsLastSibling();
    Tweens::Kill(dimImage);
    Tweens::Fade(dimImage, dimAlphaTarget, dimFadeTime);
    card->PlayFlipSFx();
    co_await card->DoublingScaleUp();
    co_await card->DoublingDoText();
    co_await Seconds(0.35f);

    // Started without waiting, so the card shrinks while the dimming fades. Only the fade is
    // awaited before the button returns.
    StartSequence(card->DoublingScaleDown());
    Tweens::Kill(dimImage);
    co_await Tweens::Fade(dimImage, 0, dimFadeTime);
    ShowContinueButton();
}

// Both buttons stop taking presses here, so Close is not started a second time while they slide
// out.
void CrateRevealer::OnContinueButtonClicked() {
    HideAdButton(false);
    HideContinueButton(false);
    StartSequence(Close());
}

// Changes the stage only after the cover's fade has had its time, so the swap from cards to menu
// is not seen. The cards, their count and the crate are put away before the menu takes over.
Sequence CrateRevealer::Close() {
    screenFader->FadeIn(kCoverSeconds);
    co_await Seconds(kCoverSeconds);
    for (const auto& hideable : hideables) hideable->SetActive(true);
    // The cards have shown what the crate gave, so the counters are right as soon as the menu is seen again.
    if (const auto awards = Singletons().TryGet<RewardAnimationDispatcher>()) {
        for (const RewardType type : {RewardType::Gold, RewardType::Gems}) awards->ShowNow(type);
    }
    screenFader->CallFadeOut(kCoverSeconds, 0);
    IsRevealing = false;
    crateRevealObjects->SetActive(false);
    crateDisplayRoot->SetActive(false);
    for (const auto& card : cardList) {
        card->HideUI();
        card->Tweener()->HideCard();
    }
    cardCountTweenController->DoCardHide();

    // With the tutorials completed, the crate's end is used to ask about push notifications;
    // during the tutorial it moves the tutorial on instead.
    if (const auto tutorial = Singletons().Get<MetaGameTutorialController>(); tutorial->CompletedTutorials) {
        Singletons().Get<NotificationController>()->ShowPushNotificationPrompt();
    } else {
        tutorial->AdvanceTutorial();
    }
}

// Kills a slide that is still running, so the two do not pull the same anchor in opposite
// directions. The button takes presses at once, before the slide has ended.
void CrateRevealer::ShowContinueButton() {
    Tweens::Kill(continueButtonRect);
    Tweens::AnchorMax(continueButtonRect, {1, 1}, kButtonSlideSeconds).SetEase(Ease::OutBack);
    continueButton->SetInteractable(true);
}

// Presses are refused from the start of the slide. With immediate set, the tween is completed on
// the spot, which puts the button at its hidden place.
void CrateRevealer::HideContinueButton(bool immediate) {
    continueButton->SetInteractable(false);
    Tweens::Kill(continueButtonRect);
    const Tween slide = Tweens::AnchorMax(continueButtonRect, {continueButtonHiddenX, 1}, kButtonSlideSeconds);
    if (immediate) slide.Complete();
}

// Works as ShowContinueButton does, but moves the lower anchor, with x going to 0.
void CrateRevealer::ShowAdButton() {
    Tweens::Kill(adButtonRect);
    Tweens::AnchorMin(adButtonRect, {0, 0}, kButtonSlideSeconds).SetEase(Ease::OutBack);
    adButton->SetInteractable(true);
}

void CrateRevealer::HideAdButton(bool immediate) {
    adButton->SetInteractable(false);
    Tweens::Kill(adButtonRect);
    const Tween slide = Tweens::AnchorMin(adButtonRect, {adButtonHiddenX, 0}, kButtonSlideSeconds);
    if (immediate) slide.Complete();
}

// Opens the hint by growing its height while the text fades in. Rect and text have separate
// tweens, so both are killed first.
void CrateRevealer::ShowTapText(const Ref<UiRect>& rect, const Ref<LocalizedTextSetter>& text) const {
    Tweens::Kill(rect);
    Tweens::Kill(text->Text());
    Tweens::SizeDelta(rect, {0, tapTextTargetHeight}, kHintSeconds).SetEase(Ease::OutBack);
    Tweens::Fade(text->Text(), 1, kHintSeconds);
}

// Shrinks and fades in one sequence, so a single Complete finishes both when the hint has to
// vanish at once.
void CrateRevealer::HideTapText(const Ref<UiRect>& rect, const Ref<LocalizedTextSetter>& text, bool immediate) {
    Tweens::Kill(rect);
    Tweens::Kill(text->Text());
    const Tween hide = Tweens::NewSequence()
                           .Append(Tweens::SizeDelta(rect, {0, 0}, kHintSeconds))
                           .Join(Tweens::Fade(text->Text(), 0, kHintSeconds));
    if (immediate) hide.Complete();
}

}  // namespace tarnex
