/*
 * Asks for a language once and runs the picker that changes it. AskForLanguage queues the popup
 * unless a stored preference says it was queued before. LanguageSelectionUi builds a row for each
 * named language, and a click moves the mark and tells the localization manager, whose change
 * event leads back to Mark. That keeps the mark right whoever made the change.
 */
#include "ui/popups/language_selection.h"

#include "base/preferences.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "localization/binders.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "ui/popups/popup_manager.h"
#include "ui/themes/custom_elements.h"

namespace tarnex {

TARNEX_REGISTER(AskForLanguage);

void AskForLanguage::Describe(Type<AskForLanguage>& type) {
    type.Field<&AskForLanguage::languageSelectionId>("languageSelectionId");
}

void AskForLanguage::OnStart() {
    if (Preferences::HasKey(kAskedForLanguageKey)) return;
    Singletons().Depend<PopupManager>(this, [this](Ref<PopupManager> popup) {
        popup->QueuePopup(languageSelectionId);
        // Written when the popup is queued, not when a language is picked, so closing it without a
        // choice does not bring the question back. Only the presence of the key is tested.
        Preferences::SetString(kAskedForLanguageKey, "");
    });
}

TARNEX_REGISTER(LanguageChoice);

void LanguageChoice::Describe(Type<LanguageChoice>& type) { type.Field<&LanguageChoice::image>("image"); }

// Has to come before the first Select, which draws with these two sprites.
void LanguageChoice::SetLook(Ref<Sprite> selected, Ref<Sprite> unselected) {
    selectedSprite = std::move(selected);
    unselectedSprite = std::move(unselected);
}

void LanguageChoice::Select(bool selected) { image->SetSprite(selected ? selectedSprite : unselectedSprite); }

TARNEX_REGISTER(LanguageSelectionUi);

void LanguageSelectionUi::Describe(Type<LanguageSelectionUi>& type) {
    type.Field<&LanguageSelectionUi::entryTemplate>("entryTemplate")
        .Field<&LanguageSelectionUi::parent>("parent")
        .Field<&LanguageSelectionUi::selectedSprite>("selectedSprite")
        .Field<&LanguageSelectionUi::unselectedSprite>("unselectedSprite")
        .Field<&LanguageSelectionUi::selection>("selection")
        .SingletonRef<&LanguageSelectionUi::manager>("manager");
}

void LanguageSelectionUi::OnCreate() {
    ZBBehaviour::OnCreate();
    for (const auto& [name, language] : manager->AllLanguages()) {
        // A language without a display name has nothing to show in its row, so it is logged and
        // left out.
        if (language.LanguageId->LanguageName) {
            AddEntry(language.LanguageId);
        } else {
            LogError("Null language for % - %", language.LanguageId, name);
        }
    }
    // Comes after the loop, because Mark searches the entries built there.
    Mark(manager->CurrentLanguage());
    // The picker outlives its showing, and the language can also be changed elsewhere.
    manager->OnLanguageChange += {this, &LanguageSelectionUi::Mark};
}

void LanguageSelectionUi::AddEntry(const Ref<LanguageId>& language) {
    const Ref<Object> row = Instantiate(entryTemplate, parent);
    row->SetName(language->Name());
    row->GetComponent<TextSetterWrapper>()->TextSetter()->SetContentId(language->LanguageName);
    const LanguageEntry entry{row->GetComponent<ButtonWrapper>()->Button(), language,
                              row->GetComponent<LanguageChoice>()};
    entry.Image->SetLook(selectedSprite, unselectedSprite);
    entry.Image->Select(false);
    // The entry is captured by value, since the local one is gone by the time of a click.
    entry.Button->onClick += {this, [this, entry] { Select(entry); }};
    allEntries.push_back(entry);
}

void LanguageSelectionUi::Select(const LanguageEntry& entry) {
    selection->Select(entry.Image);
    manager->SetCurrentLanguage(entry.Language->Name());
}

// A language that has no row clears the mark instead of leaving it on the previous one; if nothing
// is marked, nothing happens.
void LanguageSelectionUi::Mark(const Ref<LanguageId>& current) {
    const auto shown = std::ranges::find(allEntries, current, &LanguageEntry::Language);
    if (shown != allEntries.end()) {
        selection->Select(shown->Image);
    } else if (const Ref<SelectableElement> marked = selection->Current()) {
        selection->DeSelect(marked);
    }
}

}  // namespace tarnex
