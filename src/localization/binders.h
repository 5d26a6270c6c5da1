/*
 * Declares components that tie images, labels and the player's level to the localization system,
 * and a value that announces its changes as text. The components find the manager as a singleton
 * and register member functions with it, so those that register in OnStart or OnCreate must take
 * that back when they are destroyed, as the private overrides do.
 */
#pragma once

#include "localization/localized_text_setter.h"

namespace tarnex {

class UiImage;

/// Changes an image with the language. The content id's text is the sprite's name.
class LocalizedImageSetter : public ZBBehaviour {
public:
    static void Describe(Type<LocalizedImageSetter>& type);

    void OnUpdateLocalization();

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<ContentId> contentId;
    Ref<UiImage> image;
    // Filled in OnStart and not through Describe, so it doubles as the sign that a listener was
    // registered.
    Ref<LocalizationManager> localizationManager;
};

/// A label that names the current language.
class CurrentLanguageDisplay : public ZBBehaviour {
public:
    static void Describe(Type<CurrentLanguageDisplay>& type);

    void LanguageChanged(Ref<LanguageId> language);

private:
    void OnCreate() override;

    Ref<LocalizedTextSetter> text;
};

// Makes a text setter assigned in content readable as a property; it has no setter, so the
// reference can't be replaced through it.
class TextSetterWrapper : public ZBBehaviour {
public:
    static void Describe(Type<TextSetterWrapper>& type);

    [[nodiscard]] const Ref<LocalizedTextSetter>& TextSetter() const { return textSetter; }

private:
    Ref<LocalizedTextSetter> textSetter;
};

/// Provides the global placeholder for the player's level.
class PlayerLevelLocalizer : public ZBBehaviour {
public:
    static void Describe(Type<PlayerLevelLocalizer>& type);

    // Also serves as the callback that supplies the replacement text, so its signature has to suit
    // RegisterReplacement.
    [[nodiscard]] const std::string& Level() const { return level; }
    void SetLevel(std::string value);

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<PlaceholderId> playerLevel;
    Ref<LocalizationManager> localizationManager;
    std::string level;
};

/// A value together with the placeholder that shows it.
template <class T>
class PlaceholderField {
public:
    static void Describe(Type<PlaceholderField>& type) {
        type.template Field<&PlaceholderField::placeholderId>("placeholderId")
            .template Field<&PlaceholderField::value>("value");
    }

    [[nodiscard]] const Ref<PlaceholderId>& GetPlaceholderId() const { return placeholderId; }
    [[nodiscard]] const T& Value() const { return value; }
    // Stores before firing, so a subscriber that reads Value() sees the new one. Setting an equal
    // value fires as well. Subscribers get the text and not the T, and an exception from one of
    // them reaches the caller with the value already stored.
    void SetValue(T newValue) {
        value = std::move(newValue);
        OnChanged.Fire(TextOf(value));
    }

    ZBEvent<std::string> OnChanged;

private:
    Ref<PlaceholderId> placeholderId;
    // Value-initialised, so an int starts at 0 and not at an undefined number.
    T value{};
};

using PlaceholderField_Int = PlaceholderField<int>;
using PlaceHolderField_String = PlaceholderField<std::string>;

}  // namespace tarnex
