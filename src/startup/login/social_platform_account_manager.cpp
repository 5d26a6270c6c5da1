/*
 * Links the player's PlayFab account to Game Center or Google, offers to bring back an account
 * already linked there, and moves accounts between devices with a token. Login starts the work:
 * the games service signs in, PlayFab is asked who owns that identity, and the answer picks a
 * dialog whose buttons lead to linking or restoring. Callbacks and sequences meet in a few
 * members: platformEvalInProgress, platformEvalStatus and latestError. Restoring and token
 * transfer share one order: log in as the target account, link this device to it, then leave the
 * rest to a restart.
 */
#include "startup/login/social_platform_account_manager.h"

#include "base/preferences.h"
#include "base/random.h"
#include "foundation/logging/developer_option.h"
#include "localization/localization_ids.h"
#include "metagame_rules/host.h"
#include "platform/account_link_calls.h"
#include "platform/device.h"
#include "platform/games_service.h"
#include "platform/playfab_client_api.h"
#include "startup/application_life_cycle.h"
#include "startup/game_restart_manager.h"
#include "startup/login/player_login.h"

namespace tarnex {
namespace {

using Self = SocialPlatformAccountManager;

// Key in the player's PlayFab user data, not in the local preferences: written when a linking
// token is made and removed once that token has been used.
constexpr const char* kCustomLinkTimestamp = "CustomLinkTokenTS";
constexpr const char* kLastAutoLinkAttempt = "LastAutoLinkAttemptTS";
constexpr const char* kAutoLinkDisabled = "DisableAutoAccountLinking";
constexpr std::size_t kTokenBytes = 4;
constexpr int kLookupAttempts = 2;

// Whatever isn't Game Center takes the Google branch in the methods that ask this.
bool OnGameCenter() { return GamesService::Active().GetKind() == GamesService::Kind::GameCenter; }
std::string LocalUserId() { return GamesService::Active().LocalUserId(); }
std::string CreateStorageTimestamp() { return std::to_string(TarnexMetagame::TimeUtil::GetTime()); }

template <class Request>
Request WithTitle(Request request) {
    request.TitleId = PlayFabSettings::TitleId;
    return request;
}

bool IsInMatch() {
    // With no life cycle object the state counts as Loading, so the answer is false and a prompt
    // isn't held back.
    const auto lifeCycle = Singletons::MainInstance().TryGet<ApplicationLifeCycle>();
    const ApplicationState state = lifeCycle ? lifeCycle->CurrentState() : ApplicationState::Loading;
    return state == ApplicationState::Matchmaking || state == ApplicationState::Battle;
}

}  // namespace

void SocialPlatformText::Describe(Type<SocialPlatformText>& type) {
    type.Field<&SocialPlatformText::LinkAccountPrompt>("LinkAccountPrompt")
        .Field<&SocialPlatformText::RestoreExistingAccountPrompt>("RestoreExistingAccountPrompt")
        .Field<&SocialPlatformText::AccountLinkFailRetryPrompt>("AccountLinkFailRetryPrompt")
        .Field<&SocialPlatformText::AccountLinkSuccess>("AccountLinkSuccess")
        .Field<&SocialPlatformText::AccountRestoreSuccessMessage>("AccountRestoreSuccessMessage")
        .Field<&SocialPlatformText::LinkDeviceFailureMessage>("LinkDeviceFailureMessage")
        .Field<&SocialPlatformText::SocialAccountLoginFailureRetryPrompt>("SocialAccountLoginFailureRetryPrompt");
}

TARNEX_REGISTER(SocialPlatformAccountManager);

void Self::Describe(Type<Self>& type) {
    type.Field<&Self::enableDeviceLinking>("enableDeviceLinking")
        .Field<&Self::gameCenterText>("gameCenterText")
        .Field<&Self::googlePlayText>("googlePlayText")
        .Field<&Self::maxPlatformAuthTimeout>("maxPlatformAuthTimeout");
}

bool Self::PlatformAccountLinkingEnabled() const {
    return GamesService::Active().SupportsLinking() && enableDeviceLinking->Value();
}

const SocialPlatformText& Self::PlatformText() const { return OnGameCenter() ? gameCenterText : googlePlayText; }

void Self::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
    Singletons().Depend<PlayerLogin>(this, [this](const Ref<PlayerLogin>& login) {
        playerLogin = login;
        // Decided when PlayerLogin is handed over. If linking is off at that point, Authenticate
        // isn't subscribed, so no account lookup runs and no prompt appears.
        if (PlatformAccountLinkingEnabled()) login->OnLogin += {this, &Self::Authenticate};
    });
}

void Self::Authenticate() {
    // The callback only logs. ExecuteAccountManagementWorkflow learns of success by watching for a
    // local user id, so a sign-in that yields none shows up there as a timeout.
    const auto onDone = [this, start = Time::Now()](bool success) {
        success ? LogInfo("Platform auth success. Time %s", Time::Now() - start)
                : LogInfo("Platform auth error: %. Time %s", "refused", Time::Now() - start);
    };
    GamesService::Active().Authenticate({.requestServerAuthCode = true}, {this, onDone});
    StartSequence(LookupPlayFabAccountInfo());
    StartSequence(ExecuteAccountManagementWorkflow());
}

// Waits for a local user id, looks up its owner, waits for that answer, sits out any match, then
// prompts. The limit applies to each of the first two waits on its own, so with the default of 300
// they can take about 600 seconds together.
Sequence Self::ExecuteAccountManagementWorkflow() {
    const auto limit = static_cast<float>(maxPlatformAuthTimeout);
    for (const float start = Time::Now(); LocalUserId().empty();) {
        co_await Seconds(0.1F);
        if (Time::Now() - start <= limit) continue;
        LogWarning("Failed to authenticate with % within max time limit: % s", OnGameCenter() ? "GameCenter" : "Google",
                   Time::Now() - start);
        co_return;
    }

    EvaluateSocialPlatformAccountLinks();
    LogInfo("Waiting for validation of social platform ID");
    for (const float start = Time::Now(); platformEvalInProgress;) {
        co_await Seconds(1);
        if (Time::Now() - start <= limit) continue;
        LogWarning("Failed lookup PlayFab account with social ID");
        // An answer that arrives after this still updates the status members, but no prompt
        // follows from it.
        co_return;
    }
    // A failed lookup also clears platformEvalInProgress and so ends the wait above. Without this
    // check PromptForStatus would go by a status that this lookup didn't set.
    if (latestError) co_return;
    while (IsInMatch()) co_await Seconds(1);
    PromptForStatus();
}

// Unknown matches no branch and shows nothing. In both dialogs the first action is the player's
// consent and the second the refusal.
void Self::PromptForStatus() {
    if (platformEvalStatus == AccountStatus::AccountAlreadyLinked) {
        LogInfo("Player % is already linked to account %", playerLogin->PlayfabID(), LocalUserId());
    } else if (platformEvalStatus == AccountStatus::SocialAccountUnlinked) {
        LogInfo("Prompting player to link social account");
        ShowDialog(InformationModalType::AccountLinkingPrompt, PlatformText().LinkAccountPrompt,
                   {{this, &Self::LinkSocialAccount}, {this, &Self::CancelSocialAccountLinking}});
    } else if (platformEvalStatus == AccountStatus::AccountLinkedToOtherPlayer) {
        LogInfo("Prompting player to restore existing account to this device");
        ShowDialog(InformationModalType::RestoreExistingAccountPrompt, PlatformText().RestoreExistingAccountPrompt,
                   {{this, &Self::RestoreAccount}, {this, &Self::DisableSocialAccountLinking}});
    }
}

void Self::EvaluateSocialPlatformAccountLinks() {
    latestError.reset();
    // Raised before the request goes out, so that an answer delivered straight away can't be
    // overwritten and leave the workflow waiting until its limit.
    platformEvalInProgress = true;
    const Callback<const PlatformIdsResult&> onDone(this, &Self::OnEvaluated);
    const Callback<const PlayFabError&> onError(this, [this](const PlayFabError& error) {
        LogError("Failed to load platform IDs from PlayFab: %", error.ErrorMessage);
        // Stored before the flag is cleared, since the workflow reads latestError once the flag
        // lets it go on.
        latestError = error;
        platformEvalInProgress = false;
    });
    if (OnGameCenter()) {
        LogInfo("Lookup PlayFab ids for GameCenter ID: %", LocalUserId());
        PlayFabClientAPI::Call(GetPlayFabIDsFromGameCenterIDsRequest{.GameCenterIDs = {LocalUserId()}}, onDone,
                               onError);
    } else {
        LogInfo("Lookup PlayFab ids for Google user ID: %", LocalUserId());
        PlayFabClientAPI::Call(GetPlayFabIDsFromGoogleIDsRequest{.GoogleIDs = {LocalUserId()}}, onDone, onError);
    }
}

void Self::OnEvaluated(const PlatformIdsResult& result) {
    LogInfo("PlayFab ID lookup results: %", result.Data.size());
    platformEvalInProgress = false;
    // Unlinked is the starting assumption, and both early returns below leave it in place: an
    // empty result and a pair with no PlayFab id mean the same.
    platformEvalStatus = AccountStatus::SocialAccountUnlinked;
    if (result.Data.empty()) return LogInfo("Playfab account is currently unlinked to social platform");

    const PlatformIdsResult::Pair& pair = result.Data.front();
    LogInfo("Found element: % == %", OnGameCenter() ? pair.GameCenterId : pair.GoogleId, pair.PlayFabId);
    if (pair.PlayFabId.empty()) return LogInfo("Account is unlinked");
    // For instance, if this player is P1 and the pair names P2, isOurs is false, the status
    // becomes AccountLinkedToOtherPlayer and PromptForStatus offers a restore. A pair naming P1
    // gives AccountAlreadyLinked, which is only logged.
    const bool isOurs = pair.PlayFabId == playerLogin->PlayfabID();
    LogInfo(isOurs ? "Account already linked" : "Account linked to another player");
    platformEvalStatus = isOurs ? AccountStatus::AccountAlreadyLinked : AccountStatus::AccountLinkedToOtherPlayer;
}

// Serves as its own retry: the error dialog gets this method as its first action and an empty one
// as its second.
void Self::LinkSocialAccount() {
    const Callback<const PlayFabResultCommon&> onDone(this, [this] {
        LogInfo("Platform account linking was successful");
        // The cached ids are reloaded from the dialog's action, so LinkedToGoogle and
        // LinkedToGameCenter don't report the new link until the player has answered and the
        // lookup is done.
        ShowDialog(InformationModalType::AccountLinkSuccess, PlatformText().AccountLinkSuccess,
                   {{this, [this] { StartSequence(LookupPlayFabAccountInfo()); }}});
    });
    const Callback<const PlayFabError&> onError(this, [this](const PlayFabError& error) {
        LogWarning("Error occured while linking social platform account: % - %", error.Error, error.ErrorMessage);
        ShowDialog(InformationModalType::AccountLinkOpRetry, PlatformText().AccountLinkFailRetryPrompt,
                   {{this, &Self::LinkSocialAccount}, {}});
    });
    if (OnGameCenter()) {
        LogInfo("Attempting to link playfab account to social platform account %", LocalUserId());
        PlayFabClientAPI::Call(LinkGameCenterAccountRequest{.GameCenterId = LocalUserId()}, onDone, onError);
    } else {
        // Read at each attempt, not kept, because a Google server auth code can be redeemed only
        // once.
        const std::string code = GamesService::Active().ServerAuthCode();
        PlayFabClientAPI::Call(LinkGoogleAccountRequest{.ServerAuthCode = code, .ForceLink = true}, onDone, onError);
    }
}

// Fills googleId and gameCenterId from PlayFab. If the first request fails, a second follows at
// once; after two failures the ids keep the values they had.
Sequence Self::LookupPlayFabAccountInfo() {
    for (int attempt = 1; attempt <= kLookupAttempts; ++attempt) {
        LogInfo("DEBUG: Lookup account info for PlayFab account. Attempt = %", attempt);
        // Empty while the answer is pending, then true or false. The callbacks hold the pointer
        // too, so the flag outlives the sequence if an answer comes late, and each attempt gets a
        // new one.
        const auto succeeded = std::make_shared<std::optional<bool>>();
        const auto onDone = [this, succeeded](const GetAccountInfoResult& result) {
            googleId = result.AccountInfo.Get("GoogleInfo").GetString("GoogleId");
            gameCenterId = result.AccountInfo.Get("GameCenterInfo").GetString("GameCenterId");
            LogInfo("DEBUG: Got user account info for PlayFab account. Google = %,   GameCenter = %", googleId,
                    gameCenterId);
            *succeeded = true;
        };
        const auto onError = [this, succeeded](const PlayFabError& error) {
            LogError("Unable to load account info for active user: %", error.ErrorMessage);
            *succeeded = false;
        };
        PlayFabClientAPI::Call(GetAccountInfoRequest{}, {this, onDone}, {this, onError});
        co_await Until([&] { return succeeded->has_value(); });
        if (**succeeded) co_return;
    }
}

void Self::CancelSocialAccountLinking() {
    LogInfo("User cancelled out of account linking");
    Preferences::SetString(kLastAutoLinkAttempt, CreateStorageTimestamp());
}

void Self::DisableSocialAccountLinking() {
    LogInfo("User chose to disable social account linking and avoid restoring a linked account");
    Preferences::SetInt(kAutoLinkDisabled, 1);
}

// Switches the PlayFab session to the account that owns the social identity, then links this
// device to it. The order matters: LinkThisDevice acts for whichever account the session belongs
// to, so linking first would tie the device to the account being left.
void Self::RestoreAccount() {
    LogInfo("User wants to restore an account, fire login using that social platform identity");
    const Callback<const LoginResult&> onDone(this, [this] {
        LogInfo("Login with social platform ID was successful, link device ID");
        LinkThisDevice({this, &Self::RestoreSuccessful}, {this, &Self::RestoreAccountError});
    });
    const Callback<const PlayFabError&> onError(this, &Self::HandleSocialAccountLoginError);
    if (OnGameCenter()) {
        PlayFabClientAPI::Call(WithTitle(LoginWithGameCenterRequest{.PlayerId = LocalUserId()}), onDone, onError);
    } else {
        const std::string code = GamesService::Active().ServerAuthCode();
        PlayFabClientAPI::Call(WithTitle(LoginWithGoogleAccountRequest{.ServerAuthCode = code}), onDone, onError);
    }
}

void Self::LinkThisDevice(const Callback<const PlayFabResultCommon&>& onDone,
                          const Callback<const PlayFabError&>& onError) const {
    // This is the credential that the device logs in with, so once it is linked, a later login by
    // device id reaches the target account.
    const std::string& id = playerLogin->DeviceID();
    if (OnGameCenter()) {
        PlayFabClientAPI::Call(LinkIOSDeviceIDRequest{{}, id, Device::kModel, Device::kPlatformName, true}, onDone,
                               onError);
    } else {
        PlayFabClientAPI::Call(LinkAndroidDeviceIDRequest{{}, id, Device::kModel, Device::kPlatformName, true}, onDone,
                               onError);
    }
}

void Self::RestoreSuccessful() {
    LogInfo("Linking device ID was successful");
    ShowDialog(InformationModalType::AccountRestoreRestartPrompt, PlatformText().AccountRestoreSuccessMessage,
               {{this, &Self::RestartGame}});
}

// The session already belongs to the restored account but the device isn't linked to it, so the
// dialog offers a restart and no retry.
void Self::RestoreAccountError(const PlayFabError& error) {
    latestError = error;
    LogWarning("Error occured while linking device ID to playfab account: % - %", error.Error, error.ErrorMessage);
    ShowDialog(InformationModalType::AccountRestoreRestartPrompt, PlatformText().LinkDeviceFailureMessage,
               {{this, &Self::RestartGame}});
}

// The login itself failed, so no device link was attempted and the player may try again or stay as
// they are.
void Self::HandleSocialAccountLoginError(const PlayFabError& error) {
    latestError = error;
    LogWarning("Error occured while signing into the social platform identity: % - %", error.Error, error.ErrorMessage);
    ShowDialog(InformationModalType::AccountLinkOpRetry, PlatformText().SocialAccountLoginFailureRetryPrompt,
               {{this, &Self::RestoreAccount}, {}});
}

void Self::RestartGame() {
    Singletons().Get<GameRestartManager>()->InitiateGameRestart(latestError ? RestartCause::GameError
                                                                            : RestartCause::RestoreAccount);
}

void Self::ShowDialog(InformationModalType type, const Ref<ContentId>& message, std::vector<Callback<>> actions) {
    // An unset message isn't an error: the modal is then left as it is. The message is captured by
    // value because the caller's reference may be gone when the modal runs this.
    const auto amend = [this, message](InformationModalConfigurer& dialog) {
        if (!message) return;
        LogInfo("using dialog message %", message->Name());
        dialog.OverrideMessage(message);
    };
    ShowInformationModal(type, std::move(actions), {}, {this, amend});
}

void Self::UnlinkPlatformAccount(SocialAccountPlatform platform, const Callback<bool>& resultCallback) {
    const bool gameCenter = platform == SocialAccountPlatform::GAME_CENTER;
    // Answers false without a request when the cached ids show no link to the given platform. NONE
    // ends here too, and so does a call while linking is off, as LinkedToGoogle and
    // LinkedToGameCenter are then false.
    if (gameCenter ? !LinkedToGameCenter() : platform == SocialAccountPlatform::NONE || !LinkedToGoogle()) {
        return resultCallback(false);
    }
    // Clears the id before the callback runs, so that a caller asking LinkedToGoogle or
    // LinkedToGameCenter from there gets the new state.
    const auto finish = [this, gameCenter, resultCallback](bool unlinked) {
        if (unlinked) (gameCenter ? gameCenterId : googleId).clear();
        resultCallback(unlinked);
    };
    const Callback<const PlayFabResultCommon&> onDone(this, [finish] { finish(true); });
    const Callback<const PlayFabError&> onError(this, [this, gameCenter, finish](const PlayFabError& error) {
        LogError("Problem unlinking % account: %", gameCenter ? "GameCenter" : "Google", error.ErrorMessage);
        // If PlayFab says that the account isn't linked, the goal is already met: the cached id
        // was stale, so it is cleared and the caller gets true. Other errors leave the id alone
        // and give false.
        finish(error.Error == PlayFabErrorCode::AccountNotLinked);
    });
    gameCenter ? PlayFabClientAPI::Call(UnlinkGameCenterAccountRequest{}, onDone, onError)
               : PlayFabClientAPI::Call(UnlinkGoogleAccountRequest{}, onDone, onError);
}

void Self::GenerateLinkingTokenForAccount(const Callback<bool, const std::string&>& resultCallback) {
    if (!resultCallback) return;
    // The 4 random bytes become a token of 8 hex digits.
    const std::string token = ToHex(SecureRandomBytes(kTokenBytes));
    const auto onDone = [this, token, resultCallback] {
        const auto onStampError = [this](const PlayFabError& error) {
            LogError("Failed to add linking token expiry: % - %", error.Error, error.ErrorMessage);
        };
        // Sent once the link exists, and not waited for: the caller gets the token straight away,
        // and a failed stamp is logged without turning the result into an error.
        PlayFabClientAPI::Call(UpdateUserDataRequest{.Data = {{kCustomLinkTimestamp, CreateStorageTimestamp()}}}, {},
                               {this, onStampError});
        resultCallback(true, token);
    };
    const auto onError = [this, resultCallback](const PlayFabError& error) {
        LogError("Failed to link a token: % - %", error.Error, error.ErrorMessage);
        resultCallback(false, error.ErrorMessage);
    };
    PlayFabClientAPI::Call(LinkCustomIDRequest{.CustomId = token, .ForceLink = true}, {this, onDone}, {this, onError});
}

void Self::LinkWithCustomLinkingToken(const std::string& token, const Callback<CustomLinkingResult>& resultCallback) {
    if (!resultCallback) return;
    if (!PlatformAccountLinkingEnabled()) return resultCallback(CustomLinkingResult::DISABLED);
    // Builds an error callback with its result fixed in advance, since a failure means something
    // different at each stage. If the login fails the session is unchanged, which gives ERROR;
    // after it the session belongs to the other account, so a failed device link gives
    // ERROR_REQUIRE_RESTART.
    const auto failWith = [this, resultCallback](CustomLinkingResult result) {
        return Callback<const PlayFabError&>(this, [this, resultCallback, result](const PlayFabError& error) {
            LogError("Failed to move the account: % - %", error.Error, error.ErrorMessage);
            resultCallback(result);
        });
    };
    const auto onLoggedIn = [=, this] {
        LinkThisDevice({this, [=, this] { FinishTransfer(token, resultCallback); }},
                       failWith(CustomLinkingResult::ERROR_REQUIRE_RESTART));
    };
    PlayFabClientAPI::Call(WithTitle(LoginWithCustomIDRequest{.CustomId = token}), {this, onLoggedIn},
                           failWith(CustomLinkingResult::ERROR));
}

// Unlinks the token so that it can't be used for another login. The device is already linked to
// the account by now, so a failure here still reports SUCCESS_RESTART and skips the removal of the
// timestamp.
void Self::FinishTransfer(const std::string& token, const Callback<CustomLinkingResult>& resultCallback) {
    const auto onDone = [this, resultCallback] {
        const auto onStampError = [this](const PlayFabError& error) {
            LogError("Failed to remove linking token expiry: % - %", error.Error, error.ErrorMessage);
        };
        // The session is now that of the account which made the token, so this removes the key
        // that GenerateLinkingTokenForAccount wrote.
        PlayFabClientAPI::Call(UpdateUserDataRequest{.KeysToRemove = {kCustomLinkTimestamp}}, {}, {this, onStampError});
        resultCallback(CustomLinkingResult::SUCCESS_RESTART);
    };
    const auto onError = [this, resultCallback](const PlayFabError& error) {
        LogError("Failed to unlink the used token: % - %", error.Error, error.ErrorMessage);
        resultCallback(CustomLinkingResult::SUCCESS_RESTART);
    };
    PlayFabClientAPI::Call(UnlinkCustomIDRequest{.CustomId = token}, {this, onDone}, {this, onError});
}

}  // namespace tarnex
