#pragma once

#include "metagame/notifications/notification_controller.h"

namespace tarnex {

class PlaceholderId;
class PlayfabItemList;

/// Schedules its reminders whenever the game goes to the background.
class Reminder : public ZBBehaviour {
public:
    static void Describe(Type<Reminder>& type);

protected:
    virtual void Schedule(const LocalizationManager& localization) = 0;
    /// Leaves a reminder that is already scheduled as it is.
    void ScheduleOnce(const std::string& message, std::int64_t seconds, const LocalNotificationId& id) const;

    void OnPause(bool paused) override;

    Ref<NotificationController> notificationController;
};

/// For each crate that is unlocking, and for the next video crate.
class LocalNotificationCrateUnlock final : public Reminder {
public:
    static void Describe(Type<LocalNotificationCrateUnlock>& type);

private:
    void Schedule(const LocalizationManager& localization) override;

    Ref<PlayfabItemList> itemList;
    Ref<PlaceholderId> cratePlaceHolder;
    Ref<ContentId> localNotificationMessage;
    /// One for each slot.
    std::vector<Ref<LocalNotificationId>> localNotificationIds;
    Ref<LocalNotificationId> videoCrateId;
    Ref<ContentId> videoCrateNotificationMessage;
};

/// For a player who holds crates and is unlocking none.
class NoActiveUnlockMessage final : public Reminder {
public:
    static void Describe(Type<NoActiveUnlockMessage>& type);

private:
    /// A missing id is reported on every pause and resume, not only when there is something to schedule.
    void OnPause(bool paused) override;
    void Schedule(const LocalizationManager& localization) override;

    int seconds = 300;
    Ref<LocalNotificationId> localNotificationId;
    Ref<ContentId> localNotificationMessage;
};

struct TimeBasedNotification {
    static void Describe(Type<TimeBasedNotification>& type);
    std::int64_t SecondsUntilNotification = 0;
    /// Its name is also the reminder's id.
    Ref<ContentId> MessageId;
};

class TimeWithoutPlayingNotifications final : public Reminder {
public:
    static void Describe(Type<TimeWithoutPlayingNotifications>& type);

private:
    void Schedule(const LocalizationManager& localization) override;

    std::vector<TimeBasedNotification> notifications;
};

/// Schedules one reminder at the start of a development build.
class LocalNotificationTest final : public ZBBehaviour {
public:
    static void Describe(Type<LocalNotificationTest>& type);

private:
    void OnStart() override;

    std::int64_t timeBeforeMessage = 0;
    Ref<NotificationController> notificationController;
};

}  // namespace tarnex
