#include "services/preference_components.h"

#include "base/child_process.h"
#include "base/preferences.h"
#include "foundation/logging/command_line_args.h"

namespace tarnex {

TARNEX_REGISTER(RotateSettings);

void RotateSettings::Describe(Type<RotateSettings>& type) {
    type.SingletonRef<&RotateSettings::gameConfig>("gameConfig")
        .Field<&RotateSettings::setting>("setting")
        .Method<&RotateSettings::Next>("Next");
}

void RotateSettings::Next() {
    const std::size_t next = setting->OptionLookup(gameConfig->GetConfiguration(setting)) + 1;
    gameConfig->SetConfiguration(setting, At(setting->Options(), next < setting->Options().size() ? next : 0));
}

TARNEX_REGISTER(PlayerPrefsKeyCheck);

void PlayerPrefsKeyCheck::Describe(Type<PlayerPrefsKeyCheck>& type) {
    type.Field<&PlayerPrefsKeyCheck::key>("key")
        .Field<&PlayerPrefsKeyCheck::onHas>("onHas")
        .Field<&PlayerPrefsKeyCheck::onDoesntHave>("onDoesntHave")
        .Method<&PlayerPrefsKeyCheck::Check>("Check");
}

void PlayerPrefsKeyCheck::Check() { (Preferences::HasKey(key) ? onHas : onDoesntHave).Fire(); }

TARNEX_REGISTER(PlayerPrefsSetter);

void PlayerPrefsSetter::Describe(Type<PlayerPrefsSetter>& type) {
    type.Field<&PlayerPrefsSetter::key>("key")
        .Method<Overload<std::string>(&PlayerPrefsSetter::Insert)>("Insert")
        .Method<Overload<int>(&PlayerPrefsSetter::Insert)>("Insert")
        .Method<Overload<float>(&PlayerPrefsSetter::Insert)>("Insert");
}

void PlayerPrefsSetter::Insert(std::string value) { Preferences::SetString(key, value); }

void PlayerPrefsSetter::Insert(int value) { Preferences::SetInt(key, value); }

void PlayerPrefsSetter::Insert(float value) { Preferences::SetFloat(key, value); }

TARNEX_REGISTER(URLOpener);

void URLOpener::Describe(Type<URLOpener>& type) {
    type.Field<&URLOpener::url>("url").Field<&URLOpener::option>("option").Method<&URLOpener::OpenUrl>("OpenUrl");
}

std::string URLOpener::Url() const { return CommandLineArgs::Get(option, true).value_or(url); }

void URLOpener::OpenUrl() {
    if (!OpenLink(Url())) LogWarning("Couldn't open %", Url());
}

}  // namespace tarnex
