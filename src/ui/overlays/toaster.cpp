/*
 * Passes notices from static calls to the registered toaster, and implements one that shows them
 * as children of a plate. A content id is resolved to text first, so both kinds of notice share
 * the path that limits their number, spawns the toast, schedules its removal and plays the sound.
 */
#include "ui/overlays/toaster.h"

#include "base/log.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

void Toaster::RegisterToaster(Ref<IToaster> toaster) {
    // The latest registration wins and replaces any earlier toaster.
    manager = std::move(toaster);
    EngineLog::Info("New toaster registered: " + TextOf(manager));
}

void Toaster::Toast(const Ref<ContentId>& id) {
    if (HasToaster()) manager->QueueToast(id);
}

void Toaster::Toast(const std::string& text) {
    if (HasToaster()) manager->QueueToast(text);
}

void Toaster::ClearAll() {
    // Silent without a toaster, unlike the calls that raise a toast, since there is nothing to
    // clear.
    if (manager) manager->ClearAllToast();
}

bool Toaster::HasToaster() {
    if (manager) return true;
    EngineLog::Error("No toaster assigned! please make sure you register your toaster to get your tasty toast.");
    return false;
}

TARNEX_REGISTER(ToasterManager);

void ToasterManager::Describe(Type<ToasterManager>& type) {
    type.Field<&ToasterManager::servingPlate>("servingPlate")
        .Field<&ToasterManager::maxServingSize>("maxServingSize")
        .Field<&ToasterManager::toastTemplate>("toastTemplate")
        .Field<&ToasterManager::toastAge>("toastAge")
        .Field<&ToasterManager::sound>("sound")
        .SingletonRef<&ToasterManager::localizationManager>("localizationManager");
}

void ToasterManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Toaster::RegisterToaster(this);
}

void ToasterManager::QueueToast(const Ref<ContentId>& id) {
    // A null id becomes an empty text, which the other overload reports and drops.
    QueueToast(id ? localizationManager->GetLocalizedTextString(id) : std::string());
}

// Makes room before adding: with a limit of 3 and three toasts showing, a fourth first removes
// child 0, the oldest.
void ToasterManager::QueueToast(const std::string& text) {
    if (text.empty()) return LogError("Empty toast provided! I'd rather show nothing than something broken :)");
    // At once, or several toasts in one frame would all push out the same oldest one.
    if (servingPlate->ChildCount() >= maxServingSize) DestroyNow(servingPlate->Child(0));
    const Ref<Object> toast = Instantiate(toastTemplate, servingPlate);
    toast->GetComponent<LocalizedTextSetter>(Reach::Children)->ShowValue(text);
    // Each toast gets its own delay, counted from its creation, so later ones don't extend it.
    Destroy(toast, toastAge);
    if (!sound.empty()) AudioManager::PostEvent(sound, GetObject());
}

void ToasterManager::ClearAllToast() {
    // Works on a copy, so that removals can't disturb the loop.
    for (const Ref<Object>& toast : servingPlate->CopyOfChildren()) Destroy(toast);
}

TARNEX_REGISTER(ToastEvent);

void ToastEvent::Describe(Type<ToastEvent>& type) {
    type.Field<&ToastEvent::toastMessage>("toastMessage").Method<&ToastEvent::Toast>("Toast");
}

}  // namespace tarnex
