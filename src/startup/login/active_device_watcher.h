#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;
class PlayerLogin;
struct GetUserDataResult;
struct PlayFabError;

/// Keeps one device active per account: it marks this one after the login, and restarts the game when another has
/// put its own mark there.
class ActiveDeviceWatcher : public ZBBehaviour {
public:
    static constexpr const char* ACTIVE_DEVICE_DATA_KEY = "ActiveDevice";

    static void Describe(Type<ActiveDeviceWatcher>& type);

private:
    static constexpr int MAX_UPDATE_ATTEMPTS = 3;

    void OnStart() override;
    [[nodiscard]] std::string DeviceMark() const;
    void UpdateActiveDeviceID();
    void OnUpdateSucceeded();
    void OnUpdateFailed();
    Sequence TrackDeviceSessions();
    void OnGetActiveDeviceDataResult(const GetUserDataResult& result);
    void OnGetActiveDeviceDataError(const PlayFabError& error);
    void OfferRestart(const Ref<ContentId>& message);
    void OnGameRestartRequest();

    Ref<ContentId> ActiveDeviceUpdateFailMsg;
    Ref<ContentId> DifferentActiveDeviceDetectedMsg;
    bool sessionWatchingEnabled = true;
    float sessionCheckTime = 30;
    Ref<PlayerLogin> playerLogin;

    int lastDataVersionChecked = 0;
    int updateAttempts = 0;
};

}  // namespace tarnex
