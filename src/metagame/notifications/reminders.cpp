/*
 * Turns the local player's crate slots, the time of the next video crate and a list of fixed
 * delays into local notifications when the game pauses. Reminder::OnPause fetches the localization
 * and passes it to the virtual Schedule, where each subclass decides what is due and in how many
 * seconds. The crate reminders go through ScheduleOnce, which checks the preferences first, while
 * TimeWithoutPlayingNotifications calls the controller directly. LocalNotificationTest is no
 * Reminder and schedules from OnStart.
 */
#include "metagame/notifications/reminders.h"

#include "base/preferences.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/playfab_item.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

using TarnexMetagame::TimeUtil;

TARNEX_REGISTER(Reminder);

void Reminder::Describe(Type<Reminder>& type) {
    type.SingletonRef<&Reminder::notificationController>("notificationController");
}

// Resuming schedules nothing. The controller is checked here, so the Schedule overrides and
// ScheduleOnce use it without a check of their own.
void Reminder::OnPause(bool paused) {
    const Ref<LocalizationManager> localization = Singletons().TryGet<LocalizationManager>();
    if (paused && localization && notificationController) Schedule(*localization);
}

void Reminder::ScheduleOnce(const std::string& message, std::int64_t seconds, const LocalNotificationId& id) const {
    // A non-empty preference under the id's name marks the reminder as already scheduled. This
    // method only reads that mark.
    if (!Preferences::GetString(id.Name()).empty()) return;
    notificationController->ScheduleLocalNotification(message, seconds, id.Name());
}

TARNEX_REGISTER(LocalNotificationCrateUnlock);

void LocalNotificationCrateUnlock::Describe(Type<LocalNotificationCrateUnlock>& type) {
    type.Field<&LocalNotificationCrateUnlock::itemList>("itemList")
        .Field<&LocalNotificationCrateUnlock::cratePlaceHolder>("cratePlaceHolder")
        .Field<&LocalNotificationCrateUnlock::localNotificationMessage>("localNotificationMessage")
        .Field<&LocalNotificationCrateUnlock::localNotificationIds>("localNotificationIds")
        .Field<&LocalNotificationCrateUnlock::videoCrateId>("videoCrateId")
        .Field<&LocalNotificationCrateUnlock::videoCrateNotificationMessage>("videoCrateNotificationMessage");
}

void LocalNotificationCrateUnlock::Schedule(const LocalizationManager& localization) {
    const auto& player = ClientPlayerLoader::Player();
    if (!player) return;
    const std::int64_t now = TimeUtil::GetTime();

    const auto& slots = player->UserReadOnlyData.CrateSlots.Value.Slots.GetAll();
    for (int index = 0; const auto& slot : slots) {
        // Slots and ids are paired by position, so the index moves on before any continue can skip
        // a slot. Empty slots need their place in the id list too.
        const Ref<LocalNotificationId>& id = At(localNotificationIds, index++);
        if (!slot || !player->TitleData->Crates.Contains(slot->Key())) continue;
        // With an unlock time of 1000 and a clock at 940, the reminder is due in 60 seconds. A
        // difference of zero or less means that nothing is unlocking in this slot, so it gets no
        // reminder.
        const std::int64_t seconds = slot->UnlockTime.Value() - now;
        if (seconds < 1) continue;
        if (!id) {
            LogError("Notification ID null!");
            continue;
        }
        const Ref<PlayfabItem> item = itemList ? itemList->FindByName(slot->CrateType.Value()) : nullptr;
        if (!item) {
            // The index has already moved on to the next slot, hence the minus one.
            LogError("No catalogue item for the crate % in slot %", slot->CrateType.Value(), index - 1);
            continue;
        }
        const std::string name = localization.GetLocalizedTextString(item->NameContent());
        const PlaceholderMap values{{cratePlaceHolder, {this, [name]() -> PlaceholderValue { return name; }}}};
        ScheduleOnce(localization.GetLocalizedTextString(localNotificationMessage, values), seconds, *id);
    }

    // Independent of the slots: a slot that was skipped or had an error doesn't keep the video
    // crate from its reminder.
    const std::int64_t untilVideoCrate = player->UserReadOnlyData.NextSupplyCrateTimeSeconds.Value.Value() - now;
    if (untilVideoCrate <= 0) return;
    if (!videoCrateId) return LogError("Notification ID null!");
    ScheduleOnce(localization.GetLocalizedTextString(videoCrateNotificationMessage), untilVideoCrate, *videoCrateId);
}

TARNEX_REGISTER(NoActiveUnlockMessage);

void NoActiveUnlockMessage::Describe(Type<NoActiveUnlockMessage>& type) {
    type.Field<&NoActiveUnlockMessage::seconds>("seconds")
        .Field<&NoActiveUnlockMessage::localNotificationId>("localNotificationId")
        .Field<&NoActiveUnlockMessage::localNotificationMessage>("localNotificationMessage");
}

void NoActiveUnlockMessage::OnPause(bool paused) {
    // Schedule dereferences the id without a check, so a missing one must stop the call here.
    if (!localNotificationId) return LogError("Notification ID null!");
    Reminder::OnPause(paused);
}

void NoActiveUnlockMessage::Schedule(const LocalizationManager& localization) {
    const auto& player = ClientPlayerLoader::Player();
    if (!player) return;

    bool holdsCrate = false;
    // Starts at -1 because the increment comes first in the body, ahead of the continue. The first
    // slot is thus reported as 0.
    for (int index = -1; const auto& slot : player->UserReadOnlyData.CrateSlots.Value.Slots.GetAll()) {
        ++index;
        if (!slot) LogError("Slot % was null", index);
        if (!slot || !player->TitleData->Crates.Contains(slot->Key())) continue;
        // One crate that is still unlocking cancels the whole reminder, even if earlier slots set
        // holdsCrate. Crates with an unlock time in the past count as held: at a clock of 600,
        // times of 0 and 500 lead to a reminder, while 0 and 700 lead to none.
        if (slot->UnlockTime.Value() >= TimeUtil::GetTime()) return;
        holdsCrate = true;
    }
    if (!holdsCrate) return;
    ScheduleOnce(localization.GetLocalizedTextString(localNotificationMessage), seconds, *localNotificationId);
}

void TimeBasedNotification::Describe(Type<TimeBasedNotification>& type) {
    type.Field<&TimeBasedNotification::SecondsUntilNotification>("SecondsUntilNotification")
        .Field<&TimeBasedNotification::MessageId>("MessageId");
}

TARNEX_REGISTER(TimeWithoutPlayingNotifications);

void TimeWithoutPlayingNotifications::Describe(Type<TimeWithoutPlayingNotifications>& type) {
    type.Field<&TimeWithoutPlayingNotifications::notifications>("notifications");
}

// Doesn't go through ScheduleOnce, so each pause hands all entries to the controller again with
// their full delay. An entry needs its MessageId, which gives both the text and the id.
void TimeWithoutPlayingNotifications::Schedule(const LocalizationManager& localization) {
    for (const TimeBasedNotification& entry : notifications) {
        notificationController->ScheduleLocalNotification(localization.GetLocalizedTextString(entry.MessageId),
                                                          entry.SecondsUntilNotification, entry.MessageId->Name());
    }
}

TARNEX_REGISTER(LocalNotificationTest);

void LocalNotificationTest::Describe(Type<LocalNotificationTest>& type) {
    type.Field<&LocalNotificationTest::timeBeforeMessage>("timeBeforeMessage")
        .SingletonRef<&LocalNotificationTest::notificationController>("notificationController");
}

void LocalNotificationTest::OnStart() {
    if (!Engine::Flags().development) return;
    notificationController->ScheduleLocalNotification("Test Local Notification", timeBeforeMessage, "");
}

}  // namespace tarnex
