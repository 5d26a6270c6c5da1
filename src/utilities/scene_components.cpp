/*
 * Registers small helper components with the type system and describes by name what content may
 * set or call on them. It also holds the longer method bodies: attaching a destruction callback to
 * an object, colouring a button's image and publishing the shared graphics. The strings passed in
 * Describe are the names content uses, so renaming a C++ member must leave them as they are.
 */
#include "utilities/scene_components.h"

#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

TARNEX_REGISTER(ScriptableLayerMask);
TARNEX_REGISTER(GameObjectArray);
TARNEX_REGISTER(DontDestroyOnLoad);
TARNEX_REGISTER(DestroyRoot);
TARNEX_REGISTER(DestroySelf);
TARNEX_REGISTER(ToggleActive);
TARNEX_REGISTER(EngineEventOnStart);
TARNEX_REGISTER(OnDestroyEvent);
TARNEX_REGISTER(SelectableButton);
TARNEX_REGISTER(Globals);

void DestroyRoot::Describe(Type<DestroyRoot>& type) { type.Method<&DestroyRoot::DestroyTheRoot>("DestroyTheRoot"); }

void DestroySelf::Describe(Type<DestroySelf>& type) { type.Method<&DestroySelf::Trigger>("Trigger"); }

void ToggleActive::Describe(Type<ToggleActive>& type) {
    type.Method<&ToggleActive::Toggle>("Toggle").Method<&ToggleActive::Enable>("Enable").Method<&ToggleActive::Disable>(
        "Disable");
}

void EngineEventOnStart::Describe(Type<EngineEventOnStart>& type) {
    // The class already has a method called OnStart, so the field needs another name in C++ than
    // in content.
    type.Field<&EngineEventOnStart::started>("OnStart");
}

void OnDestroyEvent::QuickAdd(const Ref<Object>& target, Callback<> callback) {
    Ref<OnDestroyEvent> event = target->GetComponent<OnDestroyEvent>();
    // The component is added just once, so later callbacks for the same object join the same
    // event.
    if (!event) event = target->AddComponent<OnDestroyEvent>();
    event->Destroyed += std::move(callback);
}

void SelectableButton::Describe(Type<SelectableButton>& type) {
    type.Field<&SelectableButton::selectedColor>("selectedColor")
        .Field<&SelectableButton::unselectedColor>("unselectedColor")
        .Field<&SelectableButton::image>("image")
        .Field<&SelectableButton::text>("text")
        .Field<&SelectableButton::button>("button")
        .Method<&SelectableButton::Select>("Select");
}

void SelectableButton::OnCreate() {
    ZBBehaviour::OnCreate();
    // The image starts in the unselected colour, whatever colour it was given in content, so
    // `image` must be assigned by then.
    Select(false);
}

void SelectableButton::Select(bool select) { image->SetColor(select ? selectedColor : unselectedColor); }

void GlobalGraphics::Describe(Type<GlobalGraphics>& type) {
    type.Field<&GlobalGraphics::StatIconDefault>("StatIconDefault");
}

void Globals::Describe(Type<Globals>& type) { type.Field<&Globals::graphics>("graphics"); }

void Globals::OnCreate() {
    ZBBehaviour::OnCreate();
    // A Globals created later replaces these values. The static copy remains when this component
    // is destroyed.
    Graphics = graphics;
}

}  // namespace tarnex
