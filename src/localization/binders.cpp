/*
 * Connects components to the LocalizationManager. The image setter and the language label register
 * for changes and also update themselves once at the start, so they show the current language
 * without waiting for a change. PlayerLevelLocalizer works the other way: it supplies a
 * replacement text and tells the manager when that text is different.
 */
#include "localization/binders.h"

#include "engine/canvas/ui_image.h"
#include "localization/localization_manager.h"

namespace tarnex {

TARNEX_REGISTER(LocalizedImageSetter);

void LocalizedImageSetter::Describe(Type<LocalizedImageSetter>& type) {
    type.Field<&LocalizedImageSetter::contentId>("contentId").ComponentRef<&LocalizedImageSetter::image>("image");
}

void LocalizedImageSetter::OnStart() {
    localizationManager = Singletons().Get<LocalizationManager>();
    localizationManager->RegisterListener(contentId, {this, &LocalizedImageSetter::OnUpdateLocalization});
    // Registering comes first, then this direct call shows the sprite for the language already in
    // use.
    OnUpdateLocalization();
}

void LocalizedImageSetter::OnDestroy() {
    // The reference is still empty if the object is destroyed before OnStart, and then there is no
    // listener to take back.
    if (!localizationManager) return;
    localizationManager->UnregisterListener(contentId, {this, &LocalizedImageSetter::OnUpdateLocalization});
}

void LocalizedImageSetter::OnUpdateLocalization() {
    image->SetSprite(localizationManager->GetLocalizedImage(contentId));
}

TARNEX_REGISTER(CurrentLanguageDisplay);

void CurrentLanguageDisplay::Describe(Type<CurrentLanguageDisplay>& type) {
    type.Field<&CurrentLanguageDisplay::text>("text");
}

void CurrentLanguageDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<LocalizationManager>(this, [this](Ref<LocalizationManager> localization) {
        localization->OnLanguageChange += {this, &CurrentLanguageDisplay::LanguageChanged};
        LanguageChanged(localization->CurrentLanguage());
    });
}

// The language's name is itself a content id, so the label goes through the text setter instead of
// receiving a fixed string.
void CurrentLanguageDisplay::LanguageChanged(Ref<LanguageId> language) { text->SetContentId(language->LanguageName); }

TARNEX_REGISTER(TextSetterWrapper);

void TextSetterWrapper::Describe(Type<TextSetterWrapper>& type) {
    type.Field<&TextSetterWrapper::textSetter>("textSetter").Property<&TextSetterWrapper::TextSetter>("TextSetter");
}

TARNEX_REGISTER(PlayerLevelLocalizer);

void PlayerLevelLocalizer::Describe(Type<PlayerLevelLocalizer>& type) {
    type.Field<&PlayerLevelLocalizer::playerLevel>("playerLevel")
        .SingletonRef<&PlayerLevelLocalizer::localizationManager>("localizationManager")
        .Property<&PlayerLevelLocalizer::Level, &PlayerLevelLocalizer::SetLevel>("Level");
}

void PlayerLevelLocalizer::OnCreate() {
    ZBBehaviour::OnCreate();
    // Registers the getter and not the present text, so a level set later can be read through the
    // same registration.
    localizationManager->RegisterReplacement(playerLevel, {this, &PlayerLevelLocalizer::Level});
}

void PlayerLevelLocalizer::OnDestroy() {
    if (localizationManager) localizationManager->UnregisterReplacement(playerLevel);
}

void PlayerLevelLocalizer::SetLevel(std::string value) {
    level = std::move(value);
    // A level set before the manager is known is only stored; the getter registered in OnCreate
    // returns it.
    if (localizationManager) localizationManager->OnReplacementChanged(playerLevel);
}

}  // namespace tarnex
