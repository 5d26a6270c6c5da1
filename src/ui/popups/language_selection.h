#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class LanguageId;
class LocalizationManager;
class PopupID;
class Sprite;
class UiButton;
class UiImage;

/// Offers the language picker once per installation.
class AskForLanguage : public ZBBehaviour {
public:
    static void Describe(Type<AskForLanguage>& type);

    static constexpr std::string_view kAskedForLanguageKey = "asked-for-language";

private:
    void OnStart() override;

    Ref<PopupID> languageSelectionId;
};

/// Lists every language by its own name.
class LanguageSelectionUi : public ZBBehaviour {
public:
    static void Describe(Type<LanguageSelectionUi>& type);

    struct LanguageEntry {
        Ref<UiButton> Button;
        Ref<LanguageId> Language;
        Ref<UiImage> Image;
    };

    void Select(const LanguageEntry& entry);

private:
    void OnCreate() override;
    void AddEntry(const Ref<LanguageId>& language);
    void Mark(const Ref<LanguageId>& current);

    Ref<Object> entryTemplate;
    Ref<Object> parent;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> unselectedSprite;
    Ref<LocalizationManager> manager;
    std::vector<LanguageEntry> allEntries;
};

}  // namespace tarnex
