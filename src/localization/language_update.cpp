/*
 * Follows one setting of the GameConfiguration and turns the chosen SettingChoice into a language
 * through the pairs set up in content. The matching LanguageId's name goes to the
 * LocalizationManager, which makes the switch.
 */
#include "localization/language_update.h"

#include <ranges>

#include "localization/localization_manager.h"
#include "services/game_configuration.h"

namespace tarnex {

TARNEX_REGISTER(LanguageUpdate);

void LanguageUpdate::Describe(Type<LanguageUpdate>& type) {
    type.Field<&LanguageUpdate::language>("language").Field<&LanguageUpdate::languageSettings>("languageSettings");
}

void LanguageUpdate::LanguageSettingPair::Describe(Type<LanguageSettingPair>& type) {
    type.Field<&LanguageSettingPair::languageSetting>("languageSetting")
        .Field<&LanguageSettingPair::languageId>("languageId");
}

void LanguageUpdate::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<GameConfiguration>(this, [this](Ref<GameConfiguration> gameConfiguration) {
        gameConfiguration->Subscribe(language, {this, &LanguageUpdate::UpdateLanguage});
    });
}

void LanguageUpdate::UpdateLanguage(Ref<SettingChoice> newLanguage) {
    // Searching backwards lets the last pair win: if a choice is listed first with one language
    // and later with another, the later one is used.
    const auto latestFirst = std::views::reverse(languageSettings);
    const auto pair = std::ranges::find(latestFirst, newLanguage, &LanguageSettingPair::languageSetting);
    // A pair without a language counts as not found, and the current language stays as it was.
    if (pair == latestFirst.end() || !pair->languageId) {
        return LogError("Unable to find localization for given setting choice: %", newLanguage);
    }
    Singletons().Get<LocalizationManager>()->SetCurrentLanguage(pair->languageId->Name());
}

}  // namespace tarnex
