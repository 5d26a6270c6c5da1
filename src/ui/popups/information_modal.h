#pragma once

#include "foundation/zb_behaviour.h"
#include "localization/placeholder_map.h"

namespace tarnex {

class ButtonTheme;
class LocalizedTextSetter;
class Sprite;
class ThemedButton;
class UiButton;
class UiImage;

/// The texts and buttons of each kind are in content/templates/Popups/InformationModal.json.
enum class InformationModalType {
    Undefined,
    SuddenShutdown,
    SuddenDisconnect,
    NullInRoster,
    LoginErrorRetry,
    Reconnect,
    ForceClientUpgrade,
    ClientUpgradeAvailable,
    CantConnectToGameserver,
    InsufficientFundsGold,
    InsufficientFundsGems,
    LoginFailureRestart,
    VersionDataLoadFailure,
    OpponentSearchTimeout,
    TrainingConfirmation,
    CantDownloadAssetBundle,
    CrossUnlock,
    PurchasingDisabledForFocusGroup,
    AccountLinkingPrompt,
    AccountLinkSuccess,
    AccountLinkOpRetry,
    RestoreExistingAccountPrompt,
    AccountRestoreRestartPrompt,
    IdleGameDetected,
    NoProfile,
    DownloadingAssets,
    FailedToMatchmake,
    DownForMaintenance,
    PushNotificationPrompt,
    CriticalError,
    GooglePlayLoginPrompt,
    GooglePlayLoginForcedRetry,
    AreYouSure,
    OpenEmailSupport,
    OfferwallCompleted,
};
TARNEX_ENUM(InformationModalType, Undefined, SuddenShutdown, SuddenDisconnect, NullInRoster, LoginErrorRetry, Reconnect,
            ForceClientUpgrade, ClientUpgradeAvailable, CantConnectToGameserver, InsufficientFundsGold,
            InsufficientFundsGems, LoginFailureRestart, VersionDataLoadFailure, OpponentSearchTimeout,
            TrainingConfirmation, CantDownloadAssetBundle, CrossUnlock, PurchasingDisabledForFocusGroup,
            AccountLinkingPrompt, AccountLinkSuccess, AccountLinkOpRetry, RestoreExistingAccountPrompt,
            AccountRestoreRestartPrompt, IdleGameDetected, NoProfile, DownloadingAssets, FailedToMatchmake,
            DownForMaintenance, PushNotificationPrompt, CriticalError, GooglePlayLoginPrompt,
            GooglePlayLoginForcedRetry, AreYouSure, OpenEmailSupport, OfferwallCompleted);

struct DialogButton {
    static void Describe(Type<DialogButton>& type);

    Ref<ContentId> Text;
    Ref<ButtonTheme> Theme;
    /// The back key answers with this option, in a dialog that has no close button.
    bool Back = false;
    Callback<> OnPress;
};

struct InformationModalConfig {
    static void Describe(Type<InformationModalConfig>& type);

    InformationModalType ModalType = InformationModalType::Undefined;
    Ref<ContentId> TitleContent;
    Ref<ContentId> MessageContent;
    Ref<Sprite> Image;
    std::vector<DialogButton> Options;
    Callback<> CloseButtonAction;
    bool ShowCloseButton = true;
    /// Nothing closes such a dialog: it ends in a restart, or in leaving the game.
    bool KeepOpenAfterButton = false;
};

/// The face of the shared dialog.
class InformationModalUI : public ZBBehaviour {
public:
    static void Describe(Type<InformationModalUI>& type);

    void Initialize(InformationModalConfig newConfig);
    /// None changes nothing.
    void OverrideTitle(const Ref<ContentId>& id);
    void OverrideMessage(const Ref<ContentId>& id);
    void SetWindowBackground(bool useFooterStyle);
    void Hide();

    /// Null before the first `Initialize`.
    [[nodiscard]] const InformationModalConfig* Config() const { return config ? &*config : nullptr; }
    [[nodiscard]] const Ref<LocalizedTextSetter>& TitleText() const { return titleText; }
    [[nodiscard]] const Ref<LocalizedTextSetter>& MessageText() const { return messageText; }
    [[nodiscard]] const std::vector<Ref<ThemedButton>>& Buttons() const { return buttons; }
    [[nodiscard]] const Ref<Object>& Footer() const { return footer; }
    /// The close button, or else the option marked `Back`, or none.
    [[nodiscard]] Ref<ThemedButton> BackButton() const;

    std::vector<Ref<LocalizedTextSetter>> buttonText;
    Ref<Object> ImageHolder;
    Ref<ThemedButton> CloseButton;

private:
    void OnDisable() override;
    void RemoveListeners();
    void Offer(ThemedButton& button, const Callback<>& action);

    Ref<LocalizedTextSetter> titleText;
    Ref<LocalizedTextSetter> messageText;
    std::vector<Ref<ThemedButton>> buttons;
    Ref<UiImage> image;
    Ref<Object> footer;
    std::optional<InformationModalConfig> config;
};

/// Fills the shared dialog. Override the texts before filling their placeholders.
class InformationModalConfigurer : public ZBBehaviour {
public:
    static void Describe(Type<InformationModalConfigurer>& type);

    /// One action per button of that kind; an empty one only closes.
    InformationModalConfigurer& Configure(InformationModalType type, std::vector<Callback<>> actions = {},
                                          Callback<> cancelAction = {});
    InformationModalConfigurer& OverrideTitle(const Ref<ContentId>& id);
    InformationModalConfigurer& OverrideMessage(const Ref<ContentId>& id);
    InformationModalConfigurer& LocalizeMessage(const Ref<PlaceholderId>& id, PlaceholderGetter getter);
    InformationModalConfigurer& LocalizeMessage(const PlaceholderMap& placeholders);
    InformationModalConfigurer& LocalizeButtons(const Ref<PlaceholderId>& id, const PlaceholderGetter& getter);
    InformationModalConfigurer& UpdateLocalizations();

    [[nodiscard]] const std::vector<InformationModalConfig>& Configurations() const { return configurations; }

private:
    [[nodiscard]] std::vector<Ref<LocalizedTextSetter>> AllTexts() const;

    std::vector<InformationModalConfig> configurations;
    Ref<InformationModalUI> ui;
};

using AmendModal = Callback<InformationModalConfigurer&>;

/// Queues the shared dialog, once there is a PopupManager. When its turn comes it is configured and handed to `amend`,
/// for overrides and placeholders. It is shown even if the caller is gone by then.
void ShowInformationModal(InformationModalType type, std::vector<Callback<>> actions = {}, Callback<> cancelAction = {},
                          AmendModal amend = {});

class ButtonObject : public ZBBehaviour {
public:
    static void Describe(Type<ButtonObject>& type);

    [[nodiscard]] const Ref<LocalizedTextSetter>& Text() const { return text; }
    [[nodiscard]] Ref<UiButton> Button() const;

private:
    Ref<LocalizedTextSetter> text;
};

class WindowObject : public ZBBehaviour {
public:
    static void Describe(Type<WindowObject>& type);

    [[nodiscard]] const Ref<LocalizedTextSetter>& Text() const { return text; }
    [[nodiscard]] const Ref<Object>& ButtonGroup() const { return buttonGroup; }
    [[nodiscard]] const Ref<Object>& Modal() const { return modal; }

private:
    Ref<LocalizedTextSetter> text;
    Ref<Object> buttonGroup;
    Ref<Object> modal;
};

}  // namespace tarnex
