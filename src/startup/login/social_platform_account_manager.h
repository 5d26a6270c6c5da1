/*
 * Declares the manager that ties a PlayFab account to a games service identity. Its private steps
 * are driven by login and by the player's answers to dialogs, while the public calls let other
 * code unlink an identity or carry an account to another device by token. Results come back
 * through callbacks, and the state members are filled in as answers arrive.
 */
#pragma once

#include "foundation/zb_behaviour.h"
#include "platform/playfab_http.h"
#include "ui/popups/information_modal.h"

namespace tarnex {

class DeveloperOption;
class PlayerLogin;
struct PlatformIdsResult;

// One set of dialog texts for each games service. ShowDialog makes no override for a message left
// unset.
struct SocialPlatformText {
    static void Describe(Type<SocialPlatformText>& type);

    Ref<ContentId> LinkAccountPrompt;
    Ref<ContentId> RestoreExistingAccountPrompt;
    Ref<ContentId> AccountLinkFailRetryPrompt;
    Ref<ContentId> AccountLinkSuccess;
    Ref<ContentId> AccountRestoreSuccessMessage;
    Ref<ContentId> LinkDeviceFailureMessage;
    Ref<ContentId> SocialAccountLoginFailureRetryPrompt;
};

enum class SocialAccountPlatform { NONE, GAME_CENTER, GOOGLE };
// ERROR leaves the session as it was; the two RESTART results mean that it has already moved to
// the other account.
enum class CustomLinkingResult { DISABLED, ERROR, ERROR_REQUIRE_RESTART, SUCCESS_RESTART };

/// Ties the account to the player's games service, and moves accounts between devices. All of it but the making of a
/// linking token is off where the games service doesn't support linking, as on the desktop.
class SocialPlatformAccountManager final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<SocialPlatformAccountManager>& type);

    [[nodiscard]] bool PlatformAccountLinkingEnabled() const;
    // False until LookupPlayFabAccountInfo has its answer, even for an account that is linked.
    [[nodiscard]] bool LinkedToGoogle() const { return PlatformAccountLinkingEnabled() && !googleId.empty(); }
    [[nodiscard]] bool LinkedToGameCenter() const { return PlatformAccountLinkingEnabled() && !gameCenterId.empty(); }

    void UnlinkPlatformAccount(SocialAccountPlatform platform, const Callback<bool>& resultCallback = {});
    /// Gives the token, which is a credential of the account, or the error's message.
    void GenerateLinkingTokenForAccount(const Callback<bool, const std::string&>& resultCallback);
    void LinkWithCustomLinkingToken(const std::string& token, const Callback<CustomLinkingResult>& resultCallback);

private:
    // Unknown holds until the first ownership lookup succeeds, and prompts nothing.
    enum class AccountStatus { Unknown, AccountAlreadyLinked, AccountLinkedToOtherPlayer, SocialAccountUnlinked };

    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void Authenticate();
    Sequence ExecuteAccountManagementWorkflow();
    void PromptForStatus();
    void EvaluateSocialPlatformAccountLinks();
    void OnEvaluated(const PlatformIdsResult& result);
    void LinkSocialAccount();
    Sequence LookupPlayFabAccountInfo();
    void CancelSocialAccountLinking();
    void DisableSocialAccountLinking();
    void RestoreAccount();
    void LinkThisDevice(const Callback<const PlayFabResultCommon&>& onDone,
                        const Callback<const PlayFabError&>& onError) const;
    void RestoreSuccessful();
    void RestoreAccountError(const PlayFabError& error);
    void HandleSocialAccountLoginError(const PlayFabError& error);
    void RestartGame();
    void FinishTransfer(const std::string& token, const Callback<CustomLinkingResult>& resultCallback);
    void ShowDialog(InformationModalType type, const Ref<ContentId>& message, std::vector<Callback<>> actions);
    [[nodiscard]] const SocialPlatformText& PlatformText() const;

    Ref<DeveloperOption> enableDeviceLinking;
    SocialPlatformText gameCenterText;
    SocialPlatformText googlePlayText;
    // In seconds, and applied to two waits in turn: for the local user id and for the lookup of
    // its owner.
    int maxPlatformAuthTimeout = 300;

    Ref<PlayerLogin> playerLogin;
    std::string googleId;
    std::string gameCenterId;
    AccountStatus platformEvalStatus = AccountStatus::Unknown;
    bool platformEvalInProgress = false;
    // Set when the ownership lookup, the restoring login or the device link after it fails. It
    // ends the workflow before the prompt and decides the restart cause.
    std::optional<PlayFabError> latestError;
};

}  // namespace tarnex
