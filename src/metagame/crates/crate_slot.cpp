/*
 * Runs the crate slots of the menu: what each shows, its countdown, its price in gems and what a
 * click does. A slot's state is derived from the player's data by UpdateSlot, which runs when that
 * data changes and when a countdown ends; OnFrame keeps the clock, the time left and the price
 * current in between. Clicks lead to modals or straight to an action, and both ways of opening a
 * crate end in Open, which passes it to CrateOpener. CrateSlotManager links the slots, so that one
 * can tell whether another is unlocking.
 */
#include "metagame/crates/crate_slot.h"

#include "base/preferences.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/countdown.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/funds.h"
#include "metagame/notifications/notification_controller.h"
#include "metagame/playfab_item.h"
#include "metagame_rules/actions/crate_slot_actions.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/crates/crate_modals.h"
#include "services/audio/audio_manager.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/popup_registration.h"
#include "ui/widgets/hms_timer.h"

namespace tarnex {

TARNEX_REGISTER(ExpediteCrate);

void ExpediteCrate::Describe(Type<ExpediteCrate>& type) { type.Field<&ExpediteCrate::slot>("slot"); }

void ExpediteCrate::Expedite() {
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::ChestSpeedupAction>(slot));
}

TARNEX_REGISTER(CrateSlot);

void CrateSlot::Describe(Type<CrateSlot>& type) {
    type.Method<&CrateSlot::OnClicked>("OnClicked")
        .Method<&CrateSlot::StartUnlocking>("StartUnlocking")
        .Method<&CrateSlot::CheckTotalUnlockTime>("CheckTotalUnlockTime")
        .ComponentRef<&CrateSlot::ExpediteCrate>("ExpediteCrate")
        .Field<&CrateSlot::idleClicked>("idleClicked")
        .Field<&CrateSlot::runningClicked>("runningClicked")
        .Field<&CrateSlot::doneClicked>("doneClicked")
        .Field<&CrateSlot::slotIndex>("slotIndex")
        .Field<&CrateSlot::itemList>("itemList")
        .Field<&CrateSlot::lockedTime>("lockedTime")
        .Field<&CrateSlot::hoursMinutes>("hoursMinutes")
        .Field<&CrateSlot::minutesSeconds>("minutesSeconds")
        .Field<&CrateSlot::defaultCrateSlotContent>("defaultCrateSlotContent")
        .Field<&CrateSlot::lockedCrateSlotContent>("lockedCrateSlotContent")
        .Field<&CrateSlot::premiumCostId>("premiumCostId")
        .Field<&CrateSlot::playerLevelId>("playerLevelId")
        .Field<&CrateSlot::crateSlotText>("crateSlotText")
        .Field<&CrateSlot::timerText>("timerText")
        .Field<&CrateSlot::gemCostText>("gemCostText")
        .Field<&CrateSlot::crateNameText>("crateNameText")
        .Field<&CrateSlot::centeredCrateNameText>("centeredCrateNameText")
        .Field<&CrateSlot::crateUnlockPopupId>("crateUnlockPopupId")
        .Field<&CrateSlot::emptyRoot>("emptyRoot")
        .Field<&CrateSlot::filledRoot>("filledRoot")
        .Field<&CrateSlot::timerRoot>("timerRoot")
        .Field<&CrateSlot::idleStateRoot>("idleStateRoot")
        .Field<&CrateSlot::unlockingStateRoot>("unlockingStateRoot")
        .Field<&CrateSlot::doneStateRoot>("doneStateRoot")
        .Field<&CrateSlot::crateImage>("crateImage")
        .Field<&CrateSlot::backingImage>("backingImage")
        .Field<&CrateSlot::timerCrateName>("timerCrateName")
        .Field<&CrateSlot::openNowText>("openNowText")
        .Field<&CrateSlot::lockedInTextObject>("lockedInTextObject")
        .Field<&CrateSlot::lockedInText>("lockedInText")
        .Field<&CrateSlot::unlockHintContent>("unlockHintContent")
        .Field<&CrateSlot::waitingHintContent>("waitingHintContent")
        .Field<&CrateSlot::centeredCrateName>("centeredCrateName")
        .Field<&CrateSlot::normalBackingSprite>("normalBackingSprite")
        .Field<&CrateSlot::unlockBackingSprite>("unlockBackingSprite")
        .Field<&CrateSlot::crateNotificationId>("crateNotificationId")
        .SingletonRef<&CrateSlot::popupManager>("popupManager");
}

void CrateSlot::OnCreate() {
    ZBBehaviour::OnCreate();
    // The text asks for the price only when it updates, so a new expectedPremiumCost stays unseen
    // until DoUpdateLocalization is called, as OnFrame does.
    gemCostText->AddReplacementAndUpdate(premiumCostId, {this, [this] { return expectedPremiumCost; }});
    Slot().CrateType.OnChanged.ClientEvt.Add([this] { UpdateSlot(); }, lifetime);
    Slot().CrateVariant.OnChanged.ClientEvt.Add([this] { UpdateSlot(); }, lifetime);
    Slot().UnlockTime.OnChanged.ClientEvt.Add([this] { UpdateSlot(); }, lifetime);
    ClientPlayerLoader::Player()->Statistic("Level").OnChanged.ClientEvt.Add([this] { UpdateCaption(); }, lifetime);
    // The events above tell only of later changes, so the first state has to be drawn by hand.
    UpdateSlot();
    UpdateCaption();
}

TarnexMetagame::PlayerCrateSlot& CrateSlot::Slot() const {
    return ClientPlayerLoader::Player()->UserReadOnlyData.CrateSlots.Value.Slots.Get(slotIndex);
}

// With a required level of 5, level 4 shows the locked caption and level 5 the default one. This
// affects the caption alone; the slot's state doesn't depend on the level.
void CrateSlot::UpdateCaption() {
    const auto& player = *ClientPlayerLoader::Player();
    const int required = At(player.TitleData->CrateSlots, slotIndex).UnlockLevel;
    const bool locked = player.Statistic("Level").Value() < required;
    crateSlotText->SetContentId(locked ? lockedCrateSlotContent : defaultCrateSlotContent);
    crateSlotText->SetValue(playerLevelId, required);
}

void CrateSlot::UpdateSlot() {
    using enum CrateSlotState;
    const TarnexMetagame::PlayerCrateSlot& slot = Slot();
    const int unlockTime = slot.UnlockTime.Value();
    // A negative unlock time means that unlocking hasn't started. With an unlock time of 1000, the
    // slot is Running at 999 and Done from 1000 on. The clock is frameTime, as last read by
    // OnFrame, so that has to be refreshed before a call that should notice the end.
    state = slot.IsEmpty() ? Empty : unlockTime < 0 ? Idle : frameTime < unlockTime ? Running : Done;
    ShowState();
    // What follows looks up the crate by its type, which an empty slot doesn't have.
    if (state == Empty) return;

    const Ref<PlayfabItem> item = itemList->FindByName(slot.CrateType.Value());
    Assert(item, "Couldn't find crate with name '%'", slot.CrateType.Value());
    crateImage->SetSprite(state == Done ? item->HighlightSprite() : item->Sprite());
    crateNameText->SetContentId(item->NameContent());
    centeredCrateNameText->SetContentId(item->NameContent());

    // The type changes before the variant, so for a moment there may be no such crate.
    const auto& player = *ClientPlayerLoader::Player();
    const auto& crates = player.TitleData->Crates;
    // The 0 is short-lived: the change of the variant calls UpdateSlot again, and then the key
    // matches.
    crateUnlockTime = crates.Contains(slot.Key()) ? crates.At(slot.Key()).UnlockTime : 0;
    // The price of the full unlock time, which is right for an idle crate. For a running one
    // OnFrame replaces it by the price of the time left.
    expectedPremiumCost = TarnexMetagame::PremiumUtil::BuyTime(player, crateUnlockTime);
    if (state == Idle) {
        lockedTime->SetStaticTimer(crateUnlockTime);
        CheckTotalUnlockTime();
    } else {
        // No countdown reads like this, so the next frame renders.
        timeLeft = {.Hours = -1};
    }
}

void CrateSlot::ShowState() {
    using enum CrateSlotState;
    emptyRoot->SetActive(state == Empty);
    filledRoot->SetActive(state != Empty);
    backingImage->SetSprite(state == Done ? unlockBackingSprite : normalBackingSprite);
    // While the countdown runs, timerCrateName shows in place of the centered name.
    centeredCrateName->SetActive(state != Running);
    for (const auto& part : {idleStateRoot, lockedInTextObject}) part->SetActive(state == Idle);
    for (const auto& part : {timerRoot, unlockingStateRoot, timerCrateName, openNowText}) {
        part->SetActive(state == Running);
    }
    doneStateRoot->SetActive(state == Done);
}

void CrateSlot::OnFrame() {
    // Read before anything else, as both the time left and the UpdateSlot call below depend on it.
    frameTime = TarnexMetagame::TimeUtil::GetTime();
    if (state == CrateSlotState::Idle) UpdateIdleHint();
    if (state != CrateSlotState::Running) return;

    // A frame rarely falls on the exact second, so the time may have passed already; the clamp
    // keeps the countdown and the price from going below zero.
    const int seconds = std::max(0, Slot().UnlockTime.Value() - frameTime);
    expectedPremiumCost = TarnexMetagame::PremiumUtil::BuyTime(*ClientPlayerLoader::Player(), seconds);
    // Stores the new time and compares it with the old in one go, so the texts are written once a
    // second and not in each frame. The gem price changes with the time, so it is refreshed here
    // too.
    if (const auto split = ZBTimeUtil::GetHMSFromSeconds(seconds); std::exchange(timeLeft, split) != split) {
        ShowCountdown(timerText, timeLeft, hoursMinutes, minutesSeconds);
        gemCostText->DoUpdateLocalization();
    }
    if (seconds > 0) return;

    // Now that the clock has reached the unlock time, this turns the state to Done. The next frame
    // then returns early, so the rest runs once for each countdown.
    UpdateSlot();
    // Has to follow UpdateSlot, which has just set the marker for a redraw and the price of the
    // full unlock time. A finished crate has neither a countdown nor a price, and OpenForGems
    // would read that price if the time ran out during its own OnFrame call.
    timeLeft = {};
    expectedPremiumCost = 0;
    const auto tutorial = Singletons().Get<MetaGameTutorialController>();
    // Moves the tutorial on only if it is unfinished and its crate was started in this session; a
    // crate from an earlier one doesn't count.
    if (!tutorial->CompletedTutorials && tutorial->StartedCrateThisSession) tutorial->AdvanceTutorial();
}

// While another crate unlocks, a click on this one offers to open it for gems, not to start it: the slot says so before
// the window does.
void CrateSlot::UpdateIdleHint() {
    // SlotManager is null until the manager's OnCreate has set it. Until then the slot counts as
    // not waiting.
    const bool waits = SlotManager && SlotManager->GetCurrentRunning();
    const Ref<ContentId>& hint = waits ? waitingHintContent : unlockHintContent;
    // Runs in each idle frame, so the text is set only when the hint differs. A slot without a
    // hint keeps its text.
    if (hint && lockedInText->GetContentId() != hint) lockedInText->SetContentId(hint);
}

// The state is read once, before the handler. Opening a finished crate may change the slot, yet
// doneClicked is still the event that fires.
void CrateSlot::OnClicked() {
    switch (state) {
        case CrateSlotState::Empty: return;
        case CrateSlotState::Idle: OnStartButtonPressed(); return idleClicked.Invoke();
        case CrateSlotState::Running: OnGemButtonPressed(); return runningClicked.Invoke();
        case CrateSlotState::Done: OnOpenButtonPressed(); return doneClicked.Invoke();
    }
}

void CrateSlot::OnStartButtonPressed() {
    if (SlotManager->GetCurrentRunning()) {
        // The lambda drops the result of UnlockEarly, which matters to CrossUnlock but not to a
        // modal.
        ShowModal({this, [this] { UnlockEarly(); }}, true);
    } else {
        ShowModal({this, &CrateSlot::StartUnlocking}, false);
    }
}

void CrateSlot::OnGemButtonPressed() {
    ShowModal({this, [this] { OpenForGems(false); }}, false);
}

void CrateSlot::OnOpenButtonPressed() {
    // A copy taken before the action, which may change the slot, as Open still needs the type
    // afterwards.
    const std::string crateType = Slot().CrateType.Value();
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::OpenCrateSlotAction>(slotIndex));
    Open(crateType);
}

void CrateSlot::ShowModal(Callback<> onConfirm, bool otherUnlockInProgress) {
    // Filled when the popup manager calls it, so the type, variant and state are those of that
    // moment, while onConfirm and otherUnlockInProgress are still those of the click. The last
    // argument holds only for a running crate that hasn't been expedited yet.
    const auto fill = [this, onConfirm, otherUnlockInProgress](const Ref<Object>& popup) {
        const TarnexMetagame::PlayerCrateSlot& slot = Slot();
        const bool running = state == CrateSlotState::Running;
        popup->GetComponent<CrateUnlockModal>()->Initialize(
            slot.CrateType.Value(), slot.CrateVariant.Value(), state, itemList->FindByName(slot.CrateType.Value()),
            onConfirm, this, otherUnlockInProgress, running, running && !slot.Expedited.Value());
    };
    popupManager->QueuePopup(crateUnlockPopupId, {this, fill});
}

// Doesn't touch the state itself. The change of UnlockTime calls UpdateSlot through the
// subscription made in OnCreate, and that makes the slot Running.
void CrateSlot::StartUnlocking() {
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::UseCrateSlotAction>(slotIndex));
}

bool CrateSlot::OpenForGems(bool early) {
    // The rules refuse any price but that of this very second.
    OnFrame();
    const int price = expectedPremiumCost;
    // Gives up before anything has changed when the gems don't suffice. The false tells
    // CrossUnlock not to start the other crate.
    if (!FundsChecker::CheckIfHasEnoughFunds(price, FundingType::Gems, {}, true, nullptr)) return false;

    // Both are copied before the action alters the slot: the type for Open, the key for the
    // analytics record.
    const std::string crateType = Slot().CrateType.Value();
    const std::string key = Slot().Key();
    Singletons().Get<MetagameSystem>()->ExecuteAction(
        std::make_shared<TarnexMetagame::OpenCrateSlotAction>(slotIndex, price, early));
    Singletons().Get<BIManager>()->RecordCrateForceOpen(key, price);
    Open(crateType);
    return true;
}

// Call this after the slot's action has been executed: OpenCrates sends the queued actions first,
// and the backend can open only a crate that such an action has put into the inventory. The local
// notification goes too, together with the preference stored under its name, as there is no longer
// a crate to announce.
void CrateSlot::Open(const std::string& crateType) {
    Singletons().Get<CrateOpener>()->OpenCrates(crateType, true);
    Singletons().Get<NotificationController>()->CancelLocalNotification(crateNotificationId->Name());
    Preferences::SetString(crateNotificationId->Name(), "");
    AudioManager::PostEvent(CrateOpener::kUnlockSound, &GetObject());
}

TARNEX_REGISTER(CrateSlotManager);

void CrateSlotManager::Describe(Type<CrateSlotManager>& type) {
    type.Method<&CrateSlotManager::CrossUnlock>("CrossUnlock").Field<&CrateSlotManager::slots>("slots");
}

void CrateSlotManager::OnCreate() {
    ZBBehaviour::OnCreate();
    // Gives the slots their way back to the manager, which they need to ask whether another crate
    // is unlocking.
    for (const auto& slot : slots) slot->SlotManager = this;
    // A static copy, so that GetNumCratesReady can be called without a manager at hand, as the
    // menu button does.
    staticSlots = slots;
}

// Gives the first running slot in list order, or null when none is running. Callers use it as a
// yes or no as well.
Ref<CrateSlot> CrateSlotManager::GetCurrentRunning() const {
    const auto found =
        std::ranges::find(slots, CrateSlotState::Running, [](const auto& slot) { return slot->State(); });
    return found == slots.end() ? nullptr : *found;
}

// The order matters: the running crate has to be opened first to make way. If that fails, the
// other isn't started and the countdown goes on as before.
void CrateSlotManager::CrossUnlock(Ref<CrateSlot> currentlyRunning, Ref<CrateSlot> wantingToStartCrate) {
    if (currentlyRunning->UnlockEarly()) wantingToStartCrate->StartUnlocking();
}

// Gives 0 before a manager has been created, as the list is then empty. The list is replaced only
// by the next manager's OnCreate and may outlast its slots, hence the null check.
int CrateSlotManager::GetNumCratesReady() {
    const auto isReady = [](const auto& slot) { return slot && slot->State() == CrateSlotState::Done; };
    return static_cast<int>(std::ranges::count_if(staticSlots, isReady));
}

}  // namespace tarnex
