/*
 * Declares the player's crate slots, with their countdowns and their opening for gems. A CrateSlot
 * keeps its state, time left and gem cost as copies for display beside access to the stored
 * record, and its getters hand out those copies. Listeners get a separate event for an idle, a
 * running and a done slot. CrateSlotManager holds the slots together, so a step that concerns two
 * of them goes through it.
 */
#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/model/player_records.h"
#include "utilities/timers.h"

namespace tarnex {

class ContentId;
// CrateSlot holds a Ref to the manager before the manager is defined, so the name has to be known
// here.
class CrateSlotManager;
class HMSTimer;
class LocalNotificationId;
class LocalizedTextSetter;
class PlaceholderId;
class PlayfabItemList;
class PopupID;
class PopupManager;
class Sprite;
class UiImage;

enum class CrateSlotState { Empty, Idle, Running, Done };
TARNEX_ENUM(CrateSlotState, Empty, Idle, Running, Done);

/// Takes time off one slot's countdown, once per crate.
class ExpediteCrate : public ZBBehaviour {
public:
    static void Describe(Type<ExpediteCrate>& type);

    void Expedite();

private:
    int slot = 0;
};

/// One of the player's crate slots. It follows the slot's record and changes it only through actions.
class CrateSlot : public ZBBehaviour {
public:
    static void Describe(Type<CrateSlot>& type);

    void OnClicked();
    void StartUnlocking();
    /// Opens a crate whose timer hasn't started, for gems. False when the player can't pay.
    bool UnlockEarly() { return OpenForGems(true); }
    // Checks nothing: it overwrites the time left with the whole duration, so with 10800 seconds
    // TimeLeft() then returns 3 hours, 0 minutes and 0 seconds.
    void CheckTotalUnlockTime() { timeLeft = ZBTimeUtil::GetHMSFromSeconds(crateUnlockTime); }

    [[nodiscard]] CrateSlotState State() const { return state; }
    [[nodiscard]] HoursMinutesSeconds TimeLeft() const { return timeLeft; }
    [[nodiscard]] int ExpectedPremiumCost() const { return expectedPremiumCost; }
    /// The whole duration, in seconds.
    [[nodiscard]] int CrateUnlockTime() const { return crateUnlockTime; }

    Ref<CrateSlotManager> SlotManager;
    // The type is qualified because the member takes the same name and hides it inside the class.
    Ref<tarnex::ExpediteCrate> ExpediteCrate;
    EmptyEvent idleClicked;
    EmptyEvent runningClicked;
    EmptyEvent doneClicked;

private:
    void OnCreate() override;
    void OnFrame() override;
    // Const covers only this component; the record behind the returned reference can still be
    // changed through it.
    [[nodiscard]] TarnexMetagame::PlayerCrateSlot& Slot() const;
    void UpdateSlot();
    void ShowState();
    void UpdateCaption();
    void UpdateIdleHint();

    void OnStartButtonPressed();
    void OnGemButtonPressed();
    void OnOpenButtonPressed();
    void ShowModal(Callback<> onConfirm, bool otherUnlockInProgress);
    bool OpenForGems(bool early);
    void Open(const std::string& crateType);

    int slotIndex = 0;
    Ref<PlayfabItemList> itemList;
    Ref<HMSTimer> lockedTime;
    Ref<ContentId> hoursMinutes;
    Ref<ContentId> minutesSeconds;
    Ref<ContentId> defaultCrateSlotContent;
    Ref<ContentId> lockedCrateSlotContent;
    Ref<PlaceholderId> premiumCostId;
    Ref<PlaceholderId> playerLevelId;
    Ref<LocalizedTextSetter> crateSlotText;
    Ref<LocalizedTextSetter> timerText;
    Ref<LocalizedTextSetter> gemCostText;
    Ref<LocalizedTextSetter> crateNameText;
    Ref<LocalizedTextSetter> centeredCrateNameText;
    Ref<PopupID> crateUnlockPopupId;
    Ref<Object> emptyRoot;
    Ref<Object> filledRoot;
    Ref<Object> timerRoot;
    Ref<Object> idleStateRoot;
    Ref<Object> unlockingStateRoot;
    Ref<Object> doneStateRoot;
    Ref<UiImage> crateImage;
    Ref<UiImage> backingImage;
    Ref<Object> timerCrateName;
    Ref<Object> openNowText;
    Ref<Object> lockedInTextObject;
    Ref<LocalizedTextSetter> lockedInText;
    /// Under an idle crate: it can be started, or it waits while another crate unlocks.
    Ref<ContentId> unlockHintContent;
    Ref<ContentId> waitingHintContent;
    Ref<Object> centeredCrateName;
    Ref<Sprite> normalBackingSprite;
    Ref<Sprite> unlockBackingSprite;
    Ref<LocalNotificationId> crateNotificationId;
    Ref<PopupManager> popupManager;

    // Until the first update a slot reports Empty and a cost of 0.
    CrateSlotState state = CrateSlotState::Empty;
    HoursMinutesSeconds timeLeft;
    int expectedPremiumCost = 0;
    int crateUnlockTime = 0;
    /// The backend's time at the last frame.
    int frameTime = 0;
    // Declared last and so destroyed first, while the fields above still exist.
    TarnexMetagame::Lifetime lifetime;
};

class CrateSlotManager : public ZBBehaviour {
public:
    static void Describe(Type<CrateSlotManager>& type);

    /// None while no slot is unlocking.
    [[nodiscard]] Ref<CrateSlot> GetCurrentRunning() const;
    // Both arguments have the same type, so swapping them compiles: the running slot comes first,
    // the one waiting to start second.
    void CrossUnlock(Ref<CrateSlot> currentlyRunning, Ref<CrateSlot> wantingToStartCrate);
    // Static, so it needs no manager object, but it can reach only staticSlots and not the slots
    // of one manager.
    [[nodiscard]] static int GetNumCratesReady();

private:
    void OnCreate() override;

    static inline std::vector<Ref<CrateSlot>> staticSlots;
    std::vector<Ref<CrateSlot>> slots;
};

}  // namespace tarnex
