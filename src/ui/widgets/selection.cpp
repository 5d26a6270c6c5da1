/*
 * Three ways to choose by clicking. TabbedMenu ties each button to a menu and shows the chosen
 * one, SelectionGroup passes its single selection from element to element, and ButtonSprite finds
 * clicks on a collider by polling the pointer each frame.
 */
#include "ui/widgets/selection.h"

#include "engine/canvas/event_system.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "ui/themes/themed_controls.h"

namespace tarnex {

TARNEX_REGISTER(TabbedMenu);

void TabbedMenu::Describe(Type<TabbedMenu>& type) {
    type.Field<&TabbedMenu::selectedTheme>("selectedTheme")
        .Field<&TabbedMenu::unselectedTheme>("unselectedTheme")
        .Field<&TabbedMenu::entries>("entries")
        .Method<&TabbedMenu::Select>("Select");
}

void TabbedMenu::TabEntry::Describe(Type<TabEntry>& type) {
    type.Field<&TabEntry::Button>("Button").Field<&TabEntry::Menu>("Menu");
}

void TabbedMenu::OnCreate() {
    ZBBehaviour::OnCreate();
    for (const TabEntry& entry : entries) entry.Button->onClick.Add(this, [this, menu = entry.Menu] { Select(menu); });
    if (!entries.empty()) Select(entries.front().Menu);
}

// Entries are matched by their menu, so a menu that belongs to none of them switches every tab
// off.
void TabbedMenu::Select(Ref<Object> menu) {
    for (const TabEntry& entry : entries) {
        entry.Menu->SetActive(entry.Menu == menu);
        entry.Button->SetEnabledTheme(entry.Menu == menu ? selectedTheme : unselectedTheme);
    }
}

TARNEX_REGISTER(SelectionGroup);

void SelectionGroup::AddSelectable(const Ref<SelectableElement>& element) {
    element->OnToggleSelect.Add(this, [this, element] { Use(element); });
}

void SelectionGroup::Use(const Ref<SelectableElement>& element) {
    element == current ? DeSelect(element) : Select(element);
}

void SelectionGroup::Select(const Ref<SelectableElement>& element) {
    // Refusing comes before anything is deselected, so a failed attempt leaves the current
    // selection as it was.
    if (!element->Selectable()) return;
    if (current) DeSelect(current);
    current = element;
    element->Select(true);
}

// Taken by value because Select passes `current` itself: through a reference, the next line would
// empty the argument before its last use.
void SelectionGroup::DeSelect(Ref<SelectableElement> element) {
    // Cleared first, so that an element asking for Current() while being deselected finds none.
    current = nullptr;
    element->Select(false);
}

TARNEX_REGISTER(ButtonSprite);

void ButtonSprite::Describe(Type<ButtonSprite>& type) {
    type.Field<&ButtonSprite::OnClick>("OnClick").Field<&ButtonSprite::buttonMask>("buttonMask");
}

void ButtonSprite::OnFrame() {
    // A quick click can come down and let go in one frame, each where it was.
    if (Input::PointerDown() && IsUnder(Input::PressPosition())) pressed = true;
    // A release ends the press wherever it happens, so pressing here, letting go elsewhere and
    // releasing here later is no click.
    if (Input::PointerUp() && std::exchange(pressed, false) && IsUnder(Input::PointerPosition())) OnClick.Invoke();
}

bool ButtonSprite::IsUnder(Vec2 screen) {
    // The interface is drawn over the world, so a press on it is never the world's.
    if (EventSystem::TopHit(screen)) return false;
    const Vec2 point = Camera::Main()->ScreenToWorld(screen).XY();
    // Only the first collider found is compared, so another one reported ahead of this object's
    // own blocks the click. The count is checked first, as the array may still hold results of an
    // earlier query.
    return Physics::OverlapPoint(point, buttonMask, collisionResults) > 0 &&
           &collisionResults[0]->GetObject() == &GetObject();
}

}  // namespace tarnex
