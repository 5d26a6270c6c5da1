/*
 * Keeps the player's choice for each setting in the preferences and tells subscribers about it.
 * Choices are stored and compared by asset name, so renaming a setting or an option cuts it off
 * from what was stored. A write is checked against the setting's options, saved, and then
 * announced to that setting's event. A read falls back on the default, which the first read also
 * stores.
 */
#include "services/game_configuration.h"

#include "base/log.h"
#include "base/preferences.h"
#include "utilities/collections.h"

namespace tarnex {

TARNEX_REGISTER(SettingChoice);
TARNEX_REGISTER(Setting);
TARNEX_REGISTER(GameConfiguration);

void SettingChoice::Describe(Type<SettingChoice>& type) { type.Field<&SettingChoice::displayName>("displayName"); }

void Setting::Describe(Type<Setting>& type) {
    type.Field<&Setting::displayName>("displayName")
        .Field<&Setting::options>("options")
        .Field<&Setting::defaultOption>("defaultOption");
}

// A missing default fails as well, since the lookup gives -1 for null.
void Setting::OnValidate() { Check(OptionLookup(defaultOption) >= 0, "defaultOption is not one of the options"); }

Ref<SettingChoice> Setting::OptionLookup(std::string_view name) const {
    Ref<SettingChoice> option = ZBFirst(options, &Asset::Name, name);
    if (!option) EngineLog::Warning(LogFormatter::Format("Unable to find option % for %", name, displayName));
    return option;
}

int Setting::OptionLookup(const Ref<SettingChoice>& settingChoice) const {
    // Compares names and not references, so a different asset with the same name is accepted as
    // the option.
    return settingChoice ? ZBIndexOf(options, &Asset::Name, settingChoice->Name()) : -1;
}

void GameConfiguration::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void GameConfiguration::SetConfiguration(const Ref<Setting>& setting, const Ref<SettingChoice>& option) {
    // Null ends here too, so the option can be used freely below.
    if (setting->OptionLookup(option) < 0) {
        LogError("Attempted to set invalid option % in %. Refusing to continue.",
                 option ? option->DisplayName() : nullptr, setting->DisplayName());
        return;
    }
    Preferences::SetString(setting->Name(), option->Name());
    Preferences::Save();
    // Announced after saving, so a subscriber that reads the setting gets the new choice. A
    // setting without subscribers simply gets an empty event here.
    onSettingChanged[setting->Name()].Invoke(option);
}

Ref<SettingChoice> GameConfiguration::GetConfiguration(const Ref<Setting>& setting) {
    // A stored name that no longer matches an option gives null, not the default, and stays in the
    // preferences.
    if (Preferences::HasKey(setting->Name())) return setting->OptionLookup(Preferences::GetString(setting->Name()));
    SetConfiguration(setting, setting->DefaultOption());
    return setting->DefaultOption();
}

Ref<SettingChoice> GameConfiguration::GetConfigurationOrDefault(const Ref<Setting>& setting) {
    const Ref<SettingChoice> stored = GetConfiguration(setting);
    // The default only stands in for the return value; the outdated name is not overwritten, so
    // each read looks it up and warns again.
    return stored ? stored : setting->DefaultOption();
}

void GameConfiguration::Subscribe(const Ref<Setting>& setting, Callback<Ref<SettingChoice>> action) {
    onSettingChanged[setting->Name()] += std::move(action);
}

void GameConfiguration::Follow(const Ref<Setting>& setting, Callback<Ref<SettingChoice>> action) {
    // Read before subscribing: the first read of a setting stores and announces its default, and
    // an action already subscribed would hear that choice twice.
    action(GetConfigurationOrDefault(setting));
    Subscribe(setting, std::move(action));
}

}  // namespace tarnex
