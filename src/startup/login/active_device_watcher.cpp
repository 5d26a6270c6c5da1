/*
 * Marks this device as the account's active one in the backend's user data and then polls that
 * mark. The login event starts the upload, which is repeated on failure up to a limit. A
 * successful upload starts the polling sequence. If the uploads run out or a different mark turns
 * up, a dialog offers the restart of the game.
 */
#include "startup/login/active_device_watcher.h"

#include "base/digest.h"
#include "localization/localization_ids.h"
#include "platform/playfab_client_api.h"
#include "startup/game_restart_manager.h"
#include "startup/login/player_login.h"
#include "ui/popups/information_modal.h"

namespace tarnex {

TARNEX_REGISTER(ActiveDeviceWatcher);

void ActiveDeviceWatcher::Describe(Type<ActiveDeviceWatcher>& type) {
    type.Field<&ActiveDeviceWatcher::ActiveDeviceUpdateFailMsg>("ActiveDeviceUpdateFailMsg")
        .Field<&ActiveDeviceWatcher::DifferentActiveDeviceDetectedMsg>("DifferentActiveDeviceDetectedMsg")
        .Field<&ActiveDeviceWatcher::sessionWatchingEnabled>("sessionWatchingEnabled")
        .Field<&ActiveDeviceWatcher::sessionCheckTime>("sessionCheckTime")
        .SingletonRef<&ActiveDeviceWatcher::playerLogin>("playerLogin");
}

void ActiveDeviceWatcher::OnStart() {
    playerLogin->OnPlayerLogin += {this, &ActiveDeviceWatcher::UpdateActiveDeviceID};
}

// The device id itself would let whoever reads it log in.
std::string ActiveDeviceWatcher::DeviceMark() const { return Digest(ACTIVE_DEVICE_DATA_KEY + playerLogin->DeviceID()); }

void ActiveDeviceWatcher::UpdateActiveDeviceID() {
    LogInfo("Attempt to update % in userdata for player", ACTIVE_DEVICE_DATA_KEY);
    // Counted before the request goes out. With a limit of 3, failures at counts 1 and 2 send
    // again, and the failure at count 3 opens the dialog.
    ++updateAttempts;
    UpdateUserDataRequest request;
    // The mark depends on the key and the device id alone, so a new login on the same device
    // writes the same value and is not taken for another device.
    request.Data[ACTIVE_DEVICE_DATA_KEY] = DeviceMark();
    PlayFabClientAPI::Call(request, {this, &ActiveDeviceWatcher::OnUpdateSucceeded},
                           {this, &ActiveDeviceWatcher::OnUpdateFailed});
}

// Polling starts after the own mark is stored. Started earlier, it could find the mark that
// another device left before this login.
void ActiveDeviceWatcher::OnUpdateSucceeded() { StartSequence(TrackDeviceSessions()); }

void ActiveDeviceWatcher::OnUpdateFailed() {
    LogError("Failed to update Active Device on PlayFab on attempt %", updateAttempts);
    if (updateAttempts < MAX_UPDATE_ATTEMPTS) {
        UpdateActiveDeviceID();
    } else {
        OfferRestart(ActiveDeviceUpdateFailMsg);
    }
}

Sequence ActiveDeviceWatcher::TrackDeviceSessions() {
    while (true) {
        // The wait comes before the check of the flag, so a disabled watcher still sleeps between
        // rounds and picks up a change of the flag at the next one.
        co_await Seconds(sessionCheckTime);
        if (!sessionWatchingEnabled) continue;
        PlayFabClientAPI::Call(GetUserDataRequest{.Keys = {ACTIVE_DEVICE_DATA_KEY}},
                               {this, &ActiveDeviceWatcher::OnGetActiveDeviceDataResult},
                               {this, &ActiveDeviceWatcher::OnGetActiveDeviceDataError});
    }
}

void ActiveDeviceWatcher::OnGetActiveDeviceDataResult(const GetUserDataResult& result) {
    // 0 means that no version has been confirmed yet. An unchanged version still holds the mark
    // that was compared before.
    if (lastDataVersionChecked != 0 && lastDataVersionChecked == result.DataVersion) return;

    const UserDataRecord* active = result.Data.Find(ACTIVE_DEVICE_DATA_KEY);
    if (!active) {
        LogWarning("Unable to get % data from playfab response: %", ACTIVE_DEVICE_DATA_KEY, json_record::Write(result));
    } else if (active->Value == DeviceMark()) {
        // Stored for a matching mark alone, so a reply without the key is examined again at the
        // next poll even if its version is the same.
        lastDataVersionChecked = result.DataVersion;
    } else {
        LogError("Another device [%] was detected as the Active Device.  Disabling this client session", active->Value);
        OfferRestart(DifferentActiveDeviceDetectedMsg);
    }
}

void ActiveDeviceWatcher::OnGetActiveDeviceDataError(const PlayFabError& error) {
    // A failed read proves nothing about other devices, so the session goes on and the next poll
    // asks again.
    LogWarning("Unable to load % user data from PlayFab: %", ACTIVE_DEVICE_DATA_KEY, error.ErrorMessage);
}

void ActiveDeviceWatcher::OfferRestart(const Ref<ContentId>& message) {
    ShowInformationModal(InformationModalType::LoginFailureRestart,
                         {{this, &ActiveDeviceWatcher::OnGameRestartRequest}}, {},
                         {this, [message](InformationModalConfigurer& dialog) { dialog.OverrideMessage(message); }});
}

void ActiveDeviceWatcher::OnGameRestartRequest() {
    Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::OtherDeviceActive);
}

}  // namespace tarnex
