#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "platform/playfab_http.h"

namespace tarnex {

class ContentId;
class DisplayNameController;
class InputField;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class PopupID;

struct ErrorMessage {
    static void Describe(Type<ErrorMessage>& type);

    /// A `PlayFabErrorCode`.
    int ErrorCode = 0;
    Ref<ContentId> ContendId;
};

/// The texts for the backend's refusals.
class ErrorCodeMessages : public ZBScriptableObject {
public:
    static void Describe(Type<ErrorCodeMessages>& type);

    /// The empty text for a code that has none.
    [[nodiscard]] Ref<ContentId> GetErrorMessage(PlayFabErrorCode errorCode) const;

private:
    std::vector<ErrorMessage> errorMessages;
};

/// The dialog in which the player types a name.
class NameInputModal : public ZBBehaviour {
public:
    static void Describe(Type<NameInputModal>& type);

    void ValidateName();
    void UpdateDescriptionTextWithError(const Ref<ContentId>& error);

private:
    Ref<LocalizedTextSetter> descriptionText;
    Ref<InputField> textInput;
};

/// Asks a nameless player for the name that others will see, and registers it with the backend.
class DisplayNameController : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<DisplayNameController>& type);

    void ShowDisplayNamePromptIfNeeded();
    void ValidateName(const std::string& playerName);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPromptShown(Ref<Object> window);
    void OnNameChangeSuccess(const UpdateUserTitleDisplayNameResult& result);
    void OnPlayFabError(const PlayFabError& error);

    Ref<ContentId> fallbackErrorMessage;
    Ref<ErrorCodeMessages> errorCodes;
    Ref<PlaceholderId> playerNameId;
    Ref<PopupID> popupId;
    Ref<LocalizationManager> localization;
    Ref<NameInputModal> nameModal;
};

}  // namespace tarnex
