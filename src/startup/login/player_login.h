#pragma once

#include "platform/playfab_http.h"
#include "startup/loading/loading_blocker.h"

namespace tarnex {

class BIManager;
class DeveloperOption;
class LoadingProcess;

/// The first gate: logs this device in to the backend, which makes an account for one that it doesn't know.
class PlayerLogin : public LoadingBlocker, public Singleton {
public:
    static constexpr const char* METAGAME_TUTORIAL_COMPLETE_KEY = "MetaGameCompleted";
    static constexpr const char* AndroidLoginMethod = "player-login-android-method";
    static constexpr const char* AndroidGoogleLoginMethod = "player-login-used-google";
    static constexpr const char* AndroidIdLoginMethod = "player-login-used-id";
    /// The preference that is appended to the device id, so that a developer can start a new account.
    static constexpr const char* DeviceIdSuffixKey = "player-reset-devid-suffix";

    static void Describe(Type<PlayerLogin>& type);

    void StartLoginProcess();

    /// Empty until the login has succeeded.
    [[nodiscard]] const std::string& PlayfabID() const { return playfabId; }
    /// The login credential: never log or store it.
    [[nodiscard]] const std::string& DeviceID() const { return deviceId; }
    [[nodiscard]] bool NewlyCreated() const { return newlyCreated; }

    /// Whether the backend has asked for this player's logs in full.
    static inline bool VerboseLogs = false;

    GetPlayerCombinedInfoResultPayload PlayerInfo;
    OneTimeEvent<const LoginResult&> OnLogin;
    /// After `OnLogin`. A subscriber that comes later is never called.
    Signal<> OnPlayerLogin;

private:
    void OnCreate() override;
    void OnStart() override;

    void LoginToPlayfab();
    const std::string& GetDeviceID();
    void TryPlayfabLoginWithAndroidID();
    void TryGoogleLogin(Callback<> onFailure);
    void TryPlayfabLoginWithGoogle();
    void ForceGoogleLogin();
    void ForceRetryGoogleLogin();
    void PromptGoogleLogin();
    template <class Request>
    void Send(Request request);

    Sequence LoginTimeoutWatcher(std::string attemptToken);
    void OnPlayFabLoginSuccess(const LoginResult& result);
    void OnPlayFabLoginFailed(const PlayFabError& error);
    void ReadVerboseLogs();
    void OnRestartGameRequest();

    Ref<DeveloperOption> newUserEveryTime;
    int maxAutoLoginRetryAttempts = 3;
    float loginTimeoutThreshold = 20;
    std::vector<Ref<Object>> disableWhileProcessing;
    Ref<LoadingProcess> loginLoadingProcess;
    EmptyEvent OnLoginStart;
    Ref<BIManager> biManager;

    std::string playfabId;
    std::string deviceId;
    bool newlyCreated = false;
    bool startedLogin = false;
    bool authenticationInProgress = false;
    int loginAttemptCount = 0;
    /// Travels with the request as its custom data, and so tells a stale answer from the current one.
    std::string activeLoginAttemptToken;
    float activeLoginStartTime = 0;
};

}  // namespace tarnex
