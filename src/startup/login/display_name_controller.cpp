/*
 * Asks a player without a display name for one, checks its length here and leaves the other checks
 * to the backend. The controller queues the popup and keeps the dialog inside it. The dialog
 * passes the typed text back to the controller, which sends it on. A success updates the local
 * player data and the localized texts and hides the popup, while a refusal is shown as a text in
 * the dialog, which stays open for another try.
 */
#include "startup/login/display_name_controller.h"

#include "base/log.h"
#include "engine/canvas/input_field.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "platform/playfab_client_api.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

constexpr int kShortestName = 3;
constexpr int kLongestName = 16;

int Utf16Length(std::string_view text) {
    int length = 0;
    // Characters above U+FFFF take two UTF-16 units, so "ab" and one emoji have length 4, although
    // they are six bytes of UTF-8.
    for (const char32_t character : DecodeUtf8(text)) length += character > 0xFFFF ? 2 : 1;
    return length;
}

}  // namespace

void ErrorMessage::Describe(Type<ErrorMessage>& type) {
    type.Field<&ErrorMessage::ErrorCode>("ErrorCode").Field<&ErrorMessage::ContendId>("ContendId");
}

TARNEX_REGISTER(ErrorCodeMessages);

void ErrorCodeMessages::Describe(Type<ErrorCodeMessages>& type) {
    type.Field<&ErrorCodeMessages::errorMessages>("errorMessages");
}

Ref<ContentId> ErrorCodeMessages::GetErrorMessage(PlayFabErrorCode errorCode) const {
    // The first entry with the code wins if there are duplicates. An entry whose text is the empty
    // one is treated below like a missing entry.
    const auto found = std::ranges::find(errorMessages, static_cast<int>(errorCode), &ErrorMessage::ErrorCode);
    if (found != errorMessages.end() && found->ContendId != ContentId::Empty) return found->ContendId;
    EngineLog::Info("System did not have corresponding error message so will return empty.");
    EngineLog::Info("Consider adding the error message.");
    return ContentId::Empty;
}

TARNEX_REGISTER(NameInputModal);

void NameInputModal::Describe(Type<NameInputModal>& type) {
    type.Field<&NameInputModal::descriptionText>("descriptionText")
        .Field<&NameInputModal::textInput>("textInput")
        .Method<&NameInputModal::ValidateName>("ValidateName");
}

void NameInputModal::ValidateName() {
    Singletons().Depend<DisplayNameController>(
        this, [this](Ref<DisplayNameController> controller) { controller->ValidateName(textInput->Text()); });
}

void NameInputModal::UpdateDescriptionTextWithError(const Ref<ContentId>& error) {
    descriptionText->SetContentId(error);
}

TARNEX_REGISTER(DisplayNameController);

void DisplayNameController::Describe(Type<DisplayNameController>& type) {
    type.Field<&DisplayNameController::fallbackErrorMessage>("fallbackErrorMessage")
        .Field<&DisplayNameController::errorCodes>("errorCodes")
        .Field<&DisplayNameController::playerNameId>("playerNameId")
        .Field<&DisplayNameController::popupId>("popupId")
        .SingletonRef<&DisplayNameController::localization>("localization")
        .Method<&DisplayNameController::ShowDisplayNamePromptIfNeeded>("ShowDisplayNamePromptIfNeeded");
}

void DisplayNameController::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void DisplayNameController::OnStart() {
    const auto tutorial = Singletons().TryGet<MetaGameTutorialController>();
    // While the tutorial is unfinished nothing is shown from here, and the prompt has to be
    // requested through ShowDisplayNamePromptIfNeeded, which Describe exposes by name.
    if (!tutorial || tutorial->CompletedTutorials) ShowDisplayNamePromptIfNeeded();
}

void DisplayNameController::OnDestroy() { Singletons().Withdraw(this); }

void DisplayNameController::ShowDisplayNamePromptIfNeeded() {
    // The client's player must be loaded by now. A name that is already set ends the matter, so
    // repeated calls do no harm to a named player.
    if (!ClientPlayerLoader::Player()->AccountInfo.TitleInfo.DisplayName.empty()) return;
    Singletons().Depend<PopupManager>(this, [this](Ref<PopupManager> popups) {
        popups->QueuePopup(popupId, {this, &DisplayNameController::OnPromptShown});
    });
}

void DisplayNameController::OnPromptShown(Ref<Object> window) {
    // Kept so that a later refusal can be written into this dialog.
    nameModal = window->GetComponent<NameInputModal>();
    window->GetComponent<InputField>(Reach::Children)->Focus();
}

void DisplayNameController::ValidateName(const std::string& playerName) {
    // Both limits are allowed: 3 and 16 units pass, 2 and 17 do not. A bad length takes the same
    // path as the backend's InvalidParams, so the player sees the same text without a request
    // being sent.
    if (const int length = Utf16Length(playerName); length < kShortestName || length > kLongestName) {
        OnPlayFabError({.Error = PlayFabErrorCode::InvalidParams});
        return;
    }
    PlayFabClientAPI::Call(UpdateUserTitleDisplayNameRequest{.DisplayName = playerName},
                           {this, &DisplayNameController::OnNameChangeSuccess},
                           {this, &DisplayNameController::OnPlayFabError});
}

void DisplayNameController::OnNameChangeSuccess(const UpdateUserTitleDisplayNameResult& result) {
    // Uses the name that the backend returned, not the typed one. With the local copy filled,
    // ShowDisplayNamePromptIfNeeded returns early from now on.
    ClientPlayerLoader::Player()->AccountInfo.TitleInfo.DisplayName = result.DisplayName;
    // The old replacement goes before the new one is registered under the same id, and the change
    // is announced last, when the new name can be looked up.
    localization->UnregisterReplacement(playerNameId);
    localization->RegisterReplacement(playerNameId, ConstantGetter(result.DisplayName));
    localization->OnReplacementChanged(playerNameId);
    Singletons().Depend<PopupManager>(this, [this](Ref<PopupManager> popups) { popups->HidePopup(popupId); });
}

void DisplayNameController::OnPlayFabError(const PlayFabError& error) {
    using enum PlayFabErrorCode;
    const bool planned =
        error.Error == InvalidParams || error.Error == ProfaneDisplayName || error.Error == NameNotAvailable;
    if (!planned) EngineLog::Info("Some unplanned error was encountered when setting name.");
    // Without a dialog there is nowhere to show the error.
    if (!nameModal) return;
    // The fallback text is for unplanned codes. A planned code that has no entry in the table
    // yields the empty text instead.
    nameModal->UpdateDescriptionTextWithError(planned ? errorCodes->GetErrorMessage(error.Error)
                                                      : fallbackErrorMessage);
}

}  // namespace tarnex
