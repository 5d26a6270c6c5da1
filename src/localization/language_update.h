/*
 * Declares the component that maps setting choices to languages; its callback is public, while the
 * setting and the pairs come from content.
 */
#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class LanguageId;
class Setting;
class SettingChoice;

/// Switches the language when the player changes the language setting.
class LanguageUpdate : public ZBBehaviour {
public:
    static void Describe(Type<LanguageUpdate>& type);

    struct LanguageSettingPair {
        static void Describe(Type<LanguageSettingPair>& type);

        Ref<SettingChoice> languageSetting;
        Ref<LanguageId> languageId;
    };

    void UpdateLanguage(Ref<SettingChoice> newLanguage);

private:
    void OnCreate() override;

    Ref<Setting> language;
    // When a choice appears in more than one pair, UpdateLanguage uses the last of them.
    std::vector<LanguageSettingPair> languageSettings;
};

}  // namespace tarnex
