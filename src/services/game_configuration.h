#pragma once

#include <map>

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "localization/localization_ids.h"

namespace tarnex {

class SettingChoice final : public ZBScriptableObject {
public:
    static void Describe(Type<SettingChoice>& type);

    [[nodiscard]] const Ref<ContentId>& DisplayName() const { return displayName; }

private:
    Ref<ContentId> displayName;
};

/// Something that the player chooses from a list. The choice is stored by name, under this asset's name.
class Setting final : public ZBScriptableObject {
public:
    static void Describe(Type<Setting>& type);

    [[nodiscard]] const Ref<ContentId>& DisplayName() const { return displayName; }
    [[nodiscard]] const std::vector<Ref<SettingChoice>>& Options() const { return options; }
    [[nodiscard]] const Ref<SettingChoice>& DefaultOption() const { return defaultOption; }

    /// None, with a warning, for an unknown name.
    [[nodiscard]] Ref<SettingChoice> OptionLookup(std::string_view name) const;
    /// The index, or -1.
    [[nodiscard]] int OptionLookup(const Ref<SettingChoice>& settingChoice) const;

private:
    void OnValidate() override;

    Ref<ContentId> displayName;
    std::vector<Ref<SettingChoice>> options;
    Ref<SettingChoice> defaultOption;
};

using SettingChangeEvent = SerializableEvent<Ref<SettingChoice>>;

/// The player's settings on this device. It never leaves the registry, so it lives on a persistent object.
class GameConfiguration final : public ZBBehaviour, public Singleton {
public:
    /// Stores and announces the choice, changed or not. A foreign one is refused with an error.
    void SetConfiguration(const Ref<Setting>& setting, const Ref<SettingChoice>& option);
    /// The first call stores the default. None when the stored option no longer exists.
    Ref<SettingChoice> GetConfiguration(const Ref<Setting>& setting);
    /// The same, but never none.
    Ref<SettingChoice> GetConfigurationOrDefault(const Ref<Setting>& setting);
    void Subscribe(const Ref<Setting>& setting, Callback<Ref<SettingChoice>> action);
    /// Calls `action` with the current choice, and again at each change.
    void Follow(const Ref<Setting>& setting, Callback<Ref<SettingChoice>> action);

private:
    void OnCreate() override;

    std::map<std::string, SettingChangeEvent> onSettingChanged;
};

}  // namespace tarnex
