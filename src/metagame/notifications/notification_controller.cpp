/*
 * Schedules reminders on the device and registers it for push messages, both subject to the
 * player's stored consent. NotificationController takes requests and the answers to either prompt,
 * and hands the work to a platform handler and a registration component. RecordAnswer writes the
 * consent; scheduling and the login handler read it. On Android a reminder's number is stored in a
 * preference under its id, which is how a single one is found again for cancelling.
 */
#include "metagame/notifications/notification_controller.h"

#include "base/log.h"
#include "base/preferences.h"
#include "localization/localization_manager.h"
#include "metagame/analytics/bi_manager.h"
#include "platform/native_pop_up.h"
#include "platform/playfab_client_api.h"
#include "startup/login/player_login.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

constexpr const char* kRespondedToPushPrompt = "RespondedToPushPrompt2";
constexpr const char* kRegisterForPush = "RegisterForPushNotifications2";
// The stored flags are inverted.
constexpr int kTrue = 0;
constexpr int kFalse = 1;

// A key never written reads as not set, because the default is kFalse: a stored 0 gives true, a
// stored 1 or a missing key gives false.
bool IsSet(const char* key) { return Preferences::GetInt(key, kFalse) == kTrue; }

void LogPushMessage(const PushMessaging::Message& message) {
    EngineLog::Info("PlayFab : Recieved a new message from : " + message.from);
    // A message can come without a notification part; then the sender is all that gets logged.
    if (!message.notification) return;
    EngineLog::Info("PlayFab: Recieved a notification");
    EngineLog::Info("Title : " + message.notification->title);
    EngineLog::Info("Body : " + message.notification->body);
}

void LogRegistered() {
    EngineLog::Info("In AndroidPushNotificationRegistration.OnPlayFabAndroidReg");
    EngineLog::Info("PNS Token registered with PlayFab");
}

// Only logs. The next attempt comes with the next login or agreeing answer.
void LogRegistrationFailure(const PlayFabError& error) {
    EngineLog::Info("In PushNotificationRegistration.OnPlayFabFail");
    EngineLog::Info("Failed to register PNS token : " + error.GenerateErrorReport());
}

}  // namespace

TARNEX_REGISTER(LocalNotificationId);
TARNEX_REGISTER(LocalNotificationCollection);

void LocalNotificationCollection::Describe(Type<LocalNotificationCollection>& type) {
    type.Field<&LocalNotificationCollection::Clearables>("Clearables");
}

TARNEX_REGISTER(LocalNotificationPlatform);
TARNEX_REGISTER(IOSLocalNotificationHandler);

void LocalNotificationPlatform::Describe(Type<LocalNotificationPlatform>& type) {
    type.Field<&LocalNotificationPlatform::clearNotificationsOnAwake>("clearNotificationsOnAwake")
        .Field<&LocalNotificationPlatform::cancelNotificationsOnAwake>("cancelNotificationsOnAwake")
        .Field<&LocalNotificationPlatform::clearRelevantPlayerPrefs>("clearRelevantPlayerPrefs")
        .Field<&LocalNotificationPlatform::registerOnAwake>("registerOnAwake")
        .Field<&LocalNotificationPlatform::notificationCollection>("notificationCollection");
}

// The calls are virtual and so reach the device's own handler; on a handler that overrides none of
// them, only the preferences are touched.
void LocalNotificationPlatform::OnCreate() {
    ZBBehaviour::OnCreate();
    if (clearNotificationsOnAwake) ClearAllLocalNotifications();
    if (cancelNotificationsOnAwake) CancelAllLocalNotifications();
    if (clearRelevantPlayerPrefs) {
        // A new handler's scheduledIds is empty, so cancelling all cannot blank numbers stored by
        // an earlier run. The ids listed in the collection are blanked here instead, and the
        // collection must be assigned while this flag is on.
        for (const auto& id : notificationCollection->Clearables) Preferences::SetString(id->Name(), "");
    }
    if (registerOnAwake) RegisterForLocalNotifications();
}

TARNEX_REGISTER(AndroidLocalNotificationHandler);

void AndroidLocalNotificationHandler::Describe(Type<AndroidLocalNotificationHandler>& type) {
    type.Field<&AndroidLocalNotificationHandler::gameName>("gameName");
}

void AndroidLocalNotificationHandler::OnCreate() {
    LocalNotificationPlatform::OnCreate();
    // Reminders scheduled before this callback has run carry the initial value of gameNameString
    // as their title.
    Singletons().Depend<LocalizationManager>(this, [this](const Ref<LocalizationManager>& localization) {
        gameNameString = localization->GetLocalizedTextString(gameName);
    });
}

void AndroidLocalNotificationHandler::CancelAllLocalNotifications() {
    LocalNotifications::CancelAll();
    // Taking the list out empties it in the same step. An id that was cancelled and scheduled
    // again is in it twice, and blanking it twice changes nothing.
    for (const std::string& id : std::exchange(scheduledIds, {})) Preferences::SetString(id, "");
}

void AndroidLocalNotificationHandler::ScheduleLocalNotification(const std::string& message, std::int64_t time,
                                                                const std::string& correspondingNotificationId) {
    // The returned number is what a later cancel needs: 7 is stored as "7" under the id, and
    // CancelLocalNotification parses it back.
    const int number = LocalNotifications::Schedule(time, gameNameString, message);
    // Without an id the number is dropped, so such a reminder can be withdrawn only together with
    // all the others.
    if (correspondingNotificationId.empty()) return;
    Preferences::SetString(correspondingNotificationId, std::to_string(number));
    scheduledIds.push_back(correspondingNotificationId);
}

void AndroidLocalNotificationHandler::CancelLocalNotification(const std::string& id) {
    const std::string number = Preferences::GetString(id);
    // A blank value means that nothing is scheduled under this id.
    if (number.empty()) return;
    LocalNotifications::Cancel(ParseInt(number).value_or(0));
    // Blanked so that a second cancel does not act on a number already used up.
    Preferences::SetString(id, "");
}

TARNEX_REGISTER(AndroidPushNotificationRegistration);
TARNEX_REGISTER(IOSPushNotificationRegistration);

// The iOS class adds nothing to this base, so there a registration ends with this log line.
void PushNotificationRegistration::Register() { EngineLog::Info("In PushNotificationRegistration.Register"); }

void AndroidPushNotificationRegistration::OnStart() {
    EngineLog::Info("In AndroidPushNotificationRegistration.Start");
    // Both listeners are added before the token is requested, so that a quick answer is not
    // missed.
    PushMessaging::TokenReceived.Add(this, [this](const std::string& token) {
        EngineLog::Info("In AndroidPushNotificationRegistration.OnTokenRecieved");
        // A later token replaces an earlier one. Storing it tells the backend nothing; that is
        // left to Register.
        pushToken = token;
    });
    PushMessaging::MessageReceived.Add(this, &LogPushMessage);
    PushMessaging::RequestToken();
}

void AndroidPushNotificationRegistration::Register() {
    EngineLog::Info("In AndroidPushNotificationRegistration.Register");
    if (pushToken.empty()) return;
    PlayFabClientAPI::Call(
        AndroidDevicePushNotificationRegistrationRequest{
            .DeviceToken = pushToken,
            .SendPushNotificationConfirmation = true,
            .ConfirmationMessage = "Push notifications registered successfully"},
        &LogRegistered, &LogRegistrationFailure);
}

TARNEX_REGISTER(NotificationController);

// The methods are listed so that they can be found by name. The native message box is given the
// string "NativePopUpCallback", which therefore has to match the entry here.
void NotificationController::Describe(Type<NotificationController>& type) {
    type.ComponentRef<&NotificationController::localNotificationHandler>("localNotificationHandler")
        .ComponentRef<&NotificationController::pushNotificationRegistrater>("pushNotificationRegistrater")
        .SingletonRef<&NotificationController::localizationManager>("localizationManager")
        .Field<&NotificationController::acceptButtonMessage>("acceptButtonMessage")
        .Field<&NotificationController::declineButtonMessage>("declineButtonMessage")
        .Field<&NotificationController::promptTitle>("promptTitle")
        .Field<&NotificationController::promptBody>("promptBody")
        .Method<&NotificationController::ShowPushNotificationPrompt>("ShowPushNotificationPrompt")
        .Method<&NotificationController::SetUpPushNotificationPrompt>("SetUpPushNotificationPrompt")
        .Method<&NotificationController::NativePopUpCallback>("NativePopUpCallback");
}

void NotificationController::OnCreate() {
    ZBBehaviour::OnCreate();
    LogInfo("Notification controller ready!");
    Singletons().Register(this);
    Singletons().Depend<PlayerLogin>(this, [this](const Ref<PlayerLogin>& login) {
        login->OnLogin.Add(this, [this](const LoginResult& result) {
            // A stored id also marks that a login has happened, which WantedToBeNotified checks.
            storedId = result.PlayFabId;
            // Serves consent from an earlier run and consent given before login. In the second
            // case WantedToBeNotified stores the yes but skips Register for want of an id, and
            // this line makes up for it.
            if (IsSet(kRegisterForPush)) pushNotificationRegistrater->Register();
        });
    });
}

// Returning to the game withdraws the pending reminders; going to the background does nothing
// here.
void NotificationController::OnPause(bool paused) {
    if (!paused) CancelAllLocalNotifications();
}

void NotificationController::ScheduleLocalNotification(const std::string& message,
                                                       std::int64_t secondsUntilNotification,
                                                       const std::string& notificationId) {
    // A refused call ends before the cancel below, so a reminder already held under the id stays.
    // With 0 seconds the call is only logged; with 3600 seconds, a text and consent, it replaces
    // the old reminder.
    if (secondsUntilNotification <= 0 || message.empty()) {
        LogInfo(
            "Not scheduling local notification because secondsUntilNotification is <=0 or message is empty. "
            "secondsUntilNotification: %, message: %, id: %",
            secondsUntilNotification, message, notificationId);
    } else if (!IsSet(kRegisterForPush)) {
        LogInfo("Not scheduling local notification because user hasn't agreed to get notifications yet.");
    } else {
        // Has to come first: scheduling overwrites the stored number, after which the old reminder
        // could no longer be cancelled by its id and would appear beside the new one.
        CancelLocalNotification(notificationId);
        localNotificationHandler->ScheduleLocalNotification(message, secondsUntilNotification, notificationId);
    }
}

void NotificationController::ShowPushNotificationPrompt() {
    if (IsSet(kRespondedToPushPrompt)) return;
    // The refusing callback is passed first and the accepting one second; swapping them would
    // record the opposite answer.
    ShowInformationModal(
        InformationModalType::PushNotificationPrompt,
        {{this, &NotificationController::DidNotWantToBeNotified}, {this, &NotificationController::WantedToBeNotified}});
}

void NotificationController::WantedToBeNotified() {
    Preferences::SetInt(kRespondedToPushPrompt, kTrue);
    RecordAnswer(true);
    // Before login there is no id, and the login handler registers later from the consent just
    // stored.
    if (!storedId.empty()) pushNotificationRegistrater->Register();
}

// A refusal counts as a response too, so the prompt does not come back.
void NotificationController::DidNotWantToBeNotified() {
    Preferences::SetInt(kRespondedToPushPrompt, kTrue);
    RecordAnswer(false);
}

// Looks the four texts up at the moment of asking. The call brings no answer itself; that arrives
// in NativePopUpCallback.
void NotificationController::SetUpPushNotificationPrompt() {
    const auto text = [this](const Ref<ContentId>& id) { return localizationManager->GetLocalizedTextString(id); };
    LogInfo("Showing native PN pompt!");
    NativePopUp::CallAlertWithMultipleButtons(text(promptTitle), text(promptBody), text(acceptButtonMessage),
                                              text(declineButtonMessage), GetObject(), "NativePopUpCallback");
}

void NotificationController::NativePopUpCallback(const std::string& recievedMessage) {
    LogInfo("Recieved native callback: %", recievedMessage);
    // Any message other than the positive one counts as a refusal and overwrites an earlier
    // consent.
    const bool agreed = recievedMessage == NativePopUp::PositiveFeedback;
    RecordAnswer(agreed);
    if (agreed) pushNotificationRegistrater->Register();
}

// Both prompts end here: agreement stores 0, refusal stores 1, and analytics gets the answer.
// Despite the key's name, the flag also decides whether local reminders are scheduled.
void NotificationController::RecordAnswer(bool agreed) {
    Preferences::SetInt(kRegisterForPush, agreed ? kTrue : kFalse);
    Singletons().Get<BIManager>()->RecordPushNotificationAnswer(agreed);
}

}  // namespace tarnex
