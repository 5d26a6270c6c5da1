/*
 * Logs the player in to PlayFab with the device id or a Google account and holds the scene loader
 * back until that has worked. The stored preference selects the method, and both methods end in
 * the same send step. Every attempt has its own token, which the replies and the timeout watcher
 * are compared with, so that an attempt that was given up can't change the state of a later one. A
 * timeout starts a new attempt until the limit is reached. A success stores the player's data,
 * fires the login events and then opens the gate.
 */
#include "startup/login/player_login.h"

#include "base/preferences.h"
#include "base/random.h"
#include "foundation/logging/developer_option.h"
#include "metagame/analytics/bi_manager.h"
#include "platform/device.h"
#include "platform/games_service.h"
#include "platform/playfab_client_api.h"
#include "startup/game_restart_manager.h"
#include "startup/loading/loading_process.h"
#include "ui/popups/information_modal.h"
#include "utilities/activator.h"

namespace tarnex {
namespace {

constexpr const char* kInitStep = "PlayFabLogin";
constexpr std::size_t kTokenBytes = 5;

// What is read from the login reply has to be requested here. ReadVerboseLogs, for one, finds its
// two values because their keys are listed.
GetPlayerCombinedInfoRequestParams GenerateInfoRequest() {
    return {.GetTitleData = true,
            .TitleDataKeys = {"EntityStats", "Versions", "GlobalVerboseLogs"},
            .GetUserAccountInfo = true,
            .GetUserData = true,
            .UserDataKeys = {PlayerLogin::METAGAME_TUTORIAL_COMPLETE_KEY},
            .GetUserReadOnlyData = true,
            .UserReadOnlyDataKeys = {"VerboseLogs"},
            .GetPlayerProfile = true,
            .ProfileConstraints = {.ShowLocations = true}};
}

}  // namespace

TARNEX_REGISTER(PlayerLogin);

void PlayerLogin::Describe(Type<PlayerLogin>& type) {
    type.Field<&PlayerLogin::newUserEveryTime>("newUserEveryTime")
        .Field<&PlayerLogin::maxAutoLoginRetryAttempts>("maxAutoLoginRetryAttempts")
        .Field<&PlayerLogin::loginTimeoutThreshold>("loginTimeoutThreshold")
        .Field<&PlayerLogin::disableWhileProcessing>("disableWhileProcessing")
        .Field<&PlayerLogin::loginLoadingProcess>("loginLoadingProcess")
        .Field<&PlayerLogin::OnLoginStart>("OnLoginStart")
        .SingletonRef<&PlayerLogin::biManager>("biManager");
}

void PlayerLogin::OnCreate() {
    // The base class registers this object as a gate with the scene loader, so the call must stay.
    LoadingBlocker::OnCreate();
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
}

void PlayerLogin::OnStart() {
    biManager->RecordGameInitStepStart(kInitStep);
    if (startedLogin) return;
    StartTimer();
    LogInfo("Starting PlayFab login");
    OnLoginStart.Invoke();
    Activator::Request(this, disableWhileProcessing, false);
    StartLoginProcess();
}

void PlayerLogin::StartLoginProcess() {
    startedLogin = true;
    LoginToPlayfab();
    loginLoadingProcess->StartProcess();
}

void PlayerLogin::LoginToPlayfab() {
    // Sets the flag and tests its old value in one step. A call during a running attempt returns
    // before it can replace the token or raise the count. The flag is cleared by a timeout, a
    // success or a failure of the current attempt.
    if (std::exchange(authenticationInProgress, true)) return;
    Assert(!PlayFabSettings::TitleId.empty(), "PlayFabSettings.TitleId was empty when we are trying to log in.");

    // Five random bytes give ten hex digits. From here on, replies to earlier attempts no longer
    // match.
    activeLoginAttemptToken = ToHex(SecureRandomBytes(kTokenBytes));
    LogInfo("PlayFab login Attempt % - %", ++loginAttemptCount, activeLoginAttemptToken);
    biManager->RecordLoginEvent(LoginEventType::Attempt, loginAttemptCount);
    activeLoginStartTime = Time::RealNow();
    // Called for its effect: it fills deviceId, which the device login reads directly.
    GetDeviceID();

    const std::string method = Preferences::GetString(AndroidLoginMethod);
    if (method == AndroidGoogleLoginMethod) {
        LogInfo("This player has logged in before with Google, so forcing Google login.");
        ForceGoogleLogin();
        return;
    }
    // A missing key means a new user. A key with an unknown value ends in the last branch, and
    // both go on to the device login.
    if (!Preferences::HasKey(AndroidLoginMethod)) {
        LogInfo("This is a new user who doesn't have an account yet, and GPG is busted, so using device ID");
    } else if (method == AndroidIdLoginMethod) {
        LogInfo("This player has logged in before with device ID, so forcing device ID login.");
    } else {
        // The device id is the way out: its login also mends the preference.
        LogError("Invalid login method: %", method);
    }
    TryPlayfabLoginWithAndroidID();
}

const std::string& PlayerLogin::GetDeviceID() {
    // Cached, so that retries use the same id. Without this, newUserEveryTime would produce
    // another UUID, and so another account, for each attempt.
    if (!deviceId.empty()) return deviceId;
    deviceId = newUserEveryTime->Value() ? NewUuid() : Device::UniqueIdentifier();
    if (const std::string suffix = Preferences::GetString(DeviceIdSuffixKey); !suffix.empty()) {
        LogInfo("Appending the reset player suffix to deviceID. This will cause you to have a new player");
        deviceId += suffix;
    }
    return deviceId;
}

template <class Request>
void PlayerLogin::Send(Request request) {
    // The timeout starts with the request and not with the attempt, so the time a player spends in
    // the Google sign-in doesn't count against it.
    StartSequence(LoginTimeoutWatcher(activeLoginAttemptToken));
    request.Critical = true;
    // An id that the backend doesn't know gets a new account instead of an error.
    request.CreateAccount = true;
    request.TitleId = PlayFabSettings::TitleId;
    request.InfoRequestParameters = GenerateInfoRequest();
    PlayFabClientAPI::Call(request, {this, &PlayerLogin::OnPlayFabLoginSuccess},
                           {this, &PlayerLogin::OnPlayFabLoginFailed}, activeLoginAttemptToken);
}

void PlayerLogin::TryPlayfabLoginWithAndroidID() {
    // Stored before the request is sent, so the next start chooses the device id even if this
    // login fails.
    Preferences::SetString(AndroidLoginMethod, AndroidIdLoginMethod);
    Send(LoginWithAndroidDeviceIDRequest{.AndroidDeviceId = deviceId, .AndroidDevice = Device::kModel});
}

void PlayerLogin::TryGoogleLogin(Callback<> onFailure) {
    const auto onDone = [this, onFailure](bool success) {
        if (!success) return onFailure();
        // Stored after the authentication has succeeded, so a cancelled sign-in leaves the earlier
        // choice in place.
        Preferences::SetString(AndroidLoginMethod, AndroidGoogleLoginMethod);
        TryPlayfabLoginWithGoogle();
    };
    GamesService::Active().Authenticate({.oauthScopes = {"profile"}, .requestServerAuthCode = true}, {this, onDone});
}

void PlayerLogin::TryPlayfabLoginWithGoogle() {
    const std::string code = GamesService::Active().ServerAuthCode();
    if (code.empty()) {
        LogError("Got the Google Play Games auth code error, where auth code is null! Falling back to deviceID login");
        // This also replaces the Google preference that TryGoogleLogin has just stored, so the
        // next login starts with the device id.
        TryPlayfabLoginWithAndroidID();
    } else {
        Send(LoginWithGoogleAccountRequest{.ServerAuthCode = code});
    }
}

void PlayerLogin::ForceGoogleLogin() { TryGoogleLogin({this, &PlayerLogin::ForceRetryGoogleLogin}); }

void PlayerLogin::ForceRetryGoogleLogin() {
    // The button leads back to ForceGoogleLogin, so a player with a Google preference repeats the
    // sign-in until it succeeds and is not moved to the device id from here.
    ShowInformationModal(InformationModalType::GooglePlayLoginForcedRetry, {{this, &PlayerLogin::ForceGoogleLogin}});
}

void PlayerLogin::PromptGoogleLogin() {
    const Callback<> useDevice(this, &PlayerLogin::TryPlayfabLoginWithAndroidID);
    const Callback<> signIn(this, [this] { TryGoogleLogin({this, &PlayerLogin::PromptGoogleLogin}); });
    ShowInformationModal(InformationModalType::GooglePlayLoginPrompt, {useDevice, signIn});
}

// The token is taken by value, because the sequence outlives the call that started it.
Sequence PlayerLogin::LoginTimeoutWatcher(std::string attemptToken) {
    const float start = Time::RealNow();
    co_await Until([&] { return !playfabId.empty() || Time::RealNow() - start >= loginTimeoutThreshold; });
    // Another token means that a newer attempt is running, which has its own watcher.
    if (!playfabId.empty() || attemptToken != activeLoginAttemptToken) co_return;

    LogInfo("PlayFab login attempt % has timed out after % seconds", attemptToken, Time::RealNow() - start);
    biManager->RecordLoginEvent(LoginEventType::Timeout, loginAttemptCount);
    // Must come before the retry, or LoginToPlayfab would return at its first line.
    authenticationInProgress = false;
    // With a limit of 3, timeouts of attempts 1 and 2 start another one, and the timeout of
    // attempt 3 shows the dialog.
    if (loginAttemptCount < maxAutoLoginRetryAttempts) {
        LoginToPlayfab();
        co_return;
    }
    // With the token gone, a late reply to the last attempt is rejected while the dialog is open.
    activeLoginAttemptToken.clear();
    ShowInformationModal(InformationModalType::LoginFailureRestart, {{this, &PlayerLogin::OnRestartGameRequest}});
}

void PlayerLogin::OnPlayFabLoginSuccess(const LoginResult& result) {
    // A filled playfabId means that the login is complete, so further replies are ignored.
    if (!playfabId.empty()) return;
    if (result.CustomData != activeLoginAttemptToken) {
        LogError("Playfab login callback received but it is for the wrong login attempt: % vs % ", result.CustomData,
                 activeLoginAttemptToken);
        return;
    }
    biManager->RecordLoginEvent(LoginEventType::Success, loginAttemptCount);
    // These fields are set before the events fire, so that handlers can read them. The id also
    // ends the wait of the timeout watchers.
    playfabId = result.PlayFabId;
    newlyCreated = result.NewlyCreated;
    PlayerInfo = result.InfoResultPayload;
    ReadVerboseLogs();

    authenticationInProgress = false;
    OnLogin.FireSlowSafe(result);
    OnPlayerLogin.FireIsolated();
    biManager->RecordLoadingTime(kInitStep, Time::RealNow() - activeLoginStartTime);
    biManager->SetPlayerID(playfabId);
    biManager->RecordGameInitStepEnd(kInitStep);
    // Comes last, so the login events have been fired before the gate lets the next scene load.
    Ready();
}

void PlayerLogin::ReadVerboseLogs() {
    const auto read = [&](const std::string& text) {
        // Text that is not a boolean counts as false.
        VerboseLogs = ParseBool(text).value_or(false);
        if (VerboseLogs) LogInfo("ENABLING VERBOSE LOGS FOR THIS SESSION!");
    };
    if (const auto* own = PlayerInfo.UserReadOnlyData.Find("VerboseLogs")) read(own->Value);
    // The global value can switch the logs on but not off: an own "false" with a global "true"
    // gives true, and an own "true" skips the global one.
    if (const auto* global = PlayerInfo.TitleData.Find("GlobalVerboseLogs"); global && !VerboseLogs) read(*global);
}

// The request is critical, so the transport offers the restart.
void PlayerLogin::OnPlayFabLoginFailed(const PlayFabError& error) {
    // An attempt that was answered with an error must not be retried by its timeout watcher as
    // well.
    StopAllSequences();
    if (!playfabId.empty()) return;
    if (error.CustomData == activeLoginAttemptToken) {
        biManager->RecordLoginEvent(LoginEventType::Error, loginAttemptCount);
        biManager->RecordLoadingTime(kInitStep, Time::RealNow() - activeLoginStartTime);
        biManager->RecordGameInitStepEnd(kInitStep);
        // Withdraws the request that OnStart made for these objects.
        Activator::EndRequest(this, disableWhileProcessing);
        authenticationInProgress = false;
    } else {
        LogError("Playfab login FAIL callback received but it is for the wrong login attempt token: % vs % ",
                 error.CustomData, activeLoginAttemptToken);
    }
    LogError("PlayFab Login Failure (%):\n%", error.CustomData, error.ToJson());
}

void PlayerLogin::OnRestartGameRequest() {
    LogWarning("Player requested to restart the game to clear login error");
    Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::GameError);
}

}  // namespace tarnex
