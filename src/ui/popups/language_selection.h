#pragma once

#include "foundation/zb_behaviour.h"
#include "ui/widgets/selection.h"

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

/// One language of the picker, marked while it is the one in use.
class LanguageChoice final : public ZBBehaviour, public SelectableElement {
public:
    static void Describe(Type<LanguageChoice>& type);

    void SetLook(Ref<Sprite> selected, Ref<Sprite> unselected);
    [[nodiscard]] bool Selectable() const override { return true; }
    void Select(bool selected) override;

private:
    Ref<UiImage> image;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> unselectedSprite;
};

/// Lists every language by its own name.
class LanguageSelectionUi : public ZBBehaviour {
public:
    static void Describe(Type<LanguageSelectionUi>& type);

    struct LanguageEntry {
        Ref<UiButton> Button;
        Ref<LanguageId> Language;
        Ref<LanguageChoice> Image;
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
    /// Keeps one entry marked.
    Ref<SelectionGroup> selection;
    std::vector<LanguageEntry> allEntries;
};

}  // namespace tarnex
