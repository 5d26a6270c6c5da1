/*
 * Fills the cheat menu with one entry per cheat and keeps the entries grouped under category
 * headings. A cheat calls AddCheat, which copies the entry prefab, and Init ties the copy to the
 * cheat. The headings live in the menu's CategoryMap, shared by the entries, so the first entry of
 * a category creates the heading and later ones reuse it.
 */
#include "devtools/cheats/cheat_menu.h"

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"

namespace tarnex {

TARNEX_REGISTER(CheatMenuEntry);

void CheatMenuEntry::Describe(Type<CheatMenuEntry>& type) {
    type.Field<&CheatMenuEntry::text>("text")
        .Field<&CheatMenuEntry::categoryNamePrefab>("categoryNamePrefab")
        .Field<&CheatMenuEntry::toggleObject>("toggleObject")
        .Field<&CheatMenuEntry::activateObject>("activateObject")
        .Field<&CheatMenuEntry::toggleImage>("toggleImage")
        .Field<&CheatMenuEntry::toggleOnSprite>("toggleOnSprite")
        .Field<&CheatMenuEntry::toggleOffSprite>("toggleOffSprite")
        .Method<&CheatMenuEntry::OnClick>("OnClick");
}

void CheatMenuEntry::Init(KeyCode key, const Ref<CheatBase>& cheat) {
    cheatClass = cheat;
    text->SetText("[" + EnumName(key) + "] " + cheat->FriendlyName);
    const bool toggles = cheat->Type == CheatType::Toggle;
    // Keeps the switch's picture in step with the state that the cheat reports, not with the click
    // itself.
    if (toggles) cheat->OnToggleChanged += {this, &CheatMenuEntry::OnToggleChanged};
    toggleObject->SetActive(toggles);
    activateObject->SetActive(!toggles);

    // A reference into the map: the lookup adds an empty slot for a new category, and assigning to
    // it below stores the heading for later entries.
    Ref<Object>& heading = Singletons().Get<CheatMenu>()->CategoryMap[cheat->Category];
    if (!heading) {
        const Ref<UiText> label = Instantiate(categoryNamePrefab, GetObject().Parent());
        label->SetText(EnumName(cheat->Category));
        heading = label->GetObject();
    }
    // A new heading is created after this entry, and moving the entry from before it would shift
    // the heading's index. Going last first avoids that. The entry then lands directly below the
    // heading, so newer entries stand above older ones.
    GetObject().SetAsLastSibling();
    GetObject().SetSiblingIndex(heading->SiblingIndex() + 1);
}

void CheatMenuEntry::OnToggleChanged(bool on) { toggleImage->SetSprite(on ? toggleOnSprite : toggleOffSprite); }

TARNEX_REGISTER(CheatMenu);

void CheatMenu::Describe(Type<CheatMenu>& type) {
    type.Field<&CheatMenu::menuObject>("menuObject")
        .Field<&CheatMenu::contentParent>("contentParent")
        .Field<&CheatMenu::entryPrefab>("entryPrefab")
        .Method<&CheatMenu::ToggleOpen>("ToggleOpen");
}

void CheatMenu::AddCheat(KeyCode shortcut, const Ref<CheatBase>& cheatClass) {
    Instantiate(entryPrefab, contentParent)->Init(shortcut, cheatClass);
}

void CheatMenu::OnFrame() {
    if (Input::KeyDown(KeyCode::Tab)) ToggleOpen();
}

}  // namespace tarnex
