/*
 * Runs the help button: a press uploads the tutorial progress and the log id to the player's user
 * data, then opens the help page without waiting for the upload's answer.
 */
#include "metagame/help_button.h"

#include "base/preferences.h"
#include "metagame/client_player_loader.h"
#include "platform/playfab_client_api.h"
#include "services/preference_components.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"

namespace tarnex {

TARNEX_REGISTER(PlayerPrefsSender);

void PlayerPrefsSender::Describe(Type<PlayerPrefsSender>& type) {
    type.Method<&PlayerPrefsSender::SendPlayerPrefs>("SendPlayerPrefs");
}

void PlayerPrefsSender::SendPlayerPrefs() {
    constexpr int kNeverStored = -999;
    Assert(ClientPlayerLoader::Player(), "The preferences can't be sent before the player is loaded.");
    const std::string progressKey = MetaGameTutorialController::GetMetagameTutorialProgressKey();
    // Both defaults are sent as they are, so a preference that was never set arrives as -999 or as
    // the text "null" and isn't simply absent.
    const Json values = Json::Object({{progressKey, Preferences::GetInt(progressKey, kNeverStored)},
                                      {"log-id", Preferences::GetString("player-log-id", "null")}});
    LogInfo("json: %", values);

    UpdateUserDataRequest request;
    request.Critical = false;
    // The whole object travels as one string under a single key, so a reader has to parse it
    // again.
    request.Data.Add("PlayerPrefs", values.Dump());
    PlayFabClientAPI::Call(
        request, [](const UpdateUserDataResult& result) { ZBLog::LogInfo("result: %", json_record::Write(result)); },
        [](const PlayFabError& error) { ZBLog::LogInfo("error: %", error.ErrorMessage); });
}

TARNEX_REGISTER(HelpButton);

void HelpButton::Describe(Type<HelpButton>& type) {
    type.Field<&HelpButton::urlOpener>("urlOpener")
        .Field<&HelpButton::sender>("sender")
        .Method<&HelpButton::OnClick>("OnClick");
}

// Decided once, at the start: an address that is set later doesn't bring the button back.
void HelpButton::OnStart() { GetObject().SetActive(!urlOpener->Url().empty()); }

void HelpButton::OnClick() {
    sender->SendPlayerPrefs();
    urlOpener->OpenUrl();
}

}  // namespace tarnex
