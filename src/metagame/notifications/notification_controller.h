#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "platform/notifications.h"

namespace tarnex {

class ContentId;
class LocalizationManager;

/// A reminder's id, which is also the preference that holds its number while it is scheduled.
class LocalNotificationId final : public ZBScriptableObject {};

class LocalNotificationCollection final : public ZBScriptableObject {
public:
    static void Describe(Type<LocalNotificationCollection>& type);
    std::vector<Ref<LocalNotificationId>> Clearables;
};

/// The device's side of reminders. This base does nothing.
class LocalNotificationPlatform : public ZBBehaviour {
public:
    static void Describe(Type<LocalNotificationPlatform>& type);

    virtual void CancelAllLocalNotifications() {}
    virtual void ClearAllLocalNotifications() {}
    virtual void ScheduleLocalNotification(const std::string& message, std::int64_t time,
                                           const std::string& correspondingNotificationId) {}
    virtual void RegisterForLocalNotifications() {}
    virtual void CancelLocalNotification(const std::string& id) {}

protected:
    void OnCreate() override;

private:
    bool clearNotificationsOnAwake = true;
    bool cancelNotificationsOnAwake = true;
    bool clearRelevantPlayerPrefs = true;
    bool registerOnAwake = false;
    Ref<LocalNotificationCollection> notificationCollection;
};

class AndroidLocalNotificationHandler final : public LocalNotificationPlatform {
public:
    static void Describe(Type<AndroidLocalNotificationHandler>& type);

    /// Also forgets the reminders' numbers, so that the next pause schedules them again.
    void CancelAllLocalNotifications() override;
    void ClearAllLocalNotifications() override { LocalNotifications::ClearDisplayed(); }
    void ScheduleLocalNotification(const std::string& message, std::int64_t time,
                                   const std::string& correspondingNotificationId) override;
    void CancelLocalNotification(const std::string& id) override;

private:
    void OnCreate() override;

    Ref<ContentId> gameName;
    std::string gameNameString = "Quorvic Brannock";
    std::vector<std::string> scheduledIds;
};

class IOSLocalNotificationHandler final : public LocalNotificationPlatform {};

/// Hands the device's push token to the backend. This base does nothing.
class PushNotificationRegistration : public ZBBehaviour {
public:
    virtual void Register();
};

class AndroidPushNotificationRegistration final : public PushNotificationRegistration {
public:
    /// Does nothing before a token has arrived.
    void Register() override;

private:
    void OnStart() override;

    std::string pushToken;
};

class IOSPushNotificationRegistration final : public PushNotificationRegistration {};

/// Schedules reminders only for a player who has agreed to them, and asks for that once.
class NotificationController final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<NotificationController>& type);

    /// Replaces the reminder of that id.
    void ScheduleLocalNotification(const std::string& message, std::int64_t secondsUntilNotification,
                                   const std::string& notificationId);
    void CancelLocalNotification(const std::string& id) { localNotificationHandler->CancelLocalNotification(id); }
    void CancelAllLocalNotifications() { localNotificationHandler->CancelAllLocalNotifications(); }
    void ClearAllLocalNotifications() { localNotificationHandler->ClearAllLocalNotifications(); }

    /// Only until it has been answered.
    void ShowPushNotificationPrompt();
    void WantedToBeNotified();
    void DidNotWantToBeNotified();
    /// The same question in the platform's own message box.
    void SetUpPushNotificationPrompt();

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnPause(bool paused) override;
    void NativePopUpCallback(const std::string& recievedMessage);
    void RecordAnswer(bool agreed);

    Ref<LocalNotificationPlatform> localNotificationHandler;
    Ref<PushNotificationRegistration> pushNotificationRegistrater;
    Ref<ContentId> acceptButtonMessage;
    Ref<ContentId> declineButtonMessage;
    Ref<ContentId> promptTitle;
    Ref<ContentId> promptBody;
    Ref<LocalizationManager> localizationManager;
    std::string storedId;
};

}  // namespace tarnex
