/*
 * Gives popups their ids and lets other objects open and close them without holding the popup
 * manager. Calls go through Depend, so they also work before the manager has registered itself.
 */
#include "ui/popups/popup_registration.h"

#include "engine/scene/content.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

Ref<PopupID> PopupIdFromTemplate(std::string_view name) {
    // The name Shop is looked up as templates/Popups/Shop.json. Without that file the result is
    // null, so a mistyped name doesn't become an id.
    if (!Content::FindFile(LogFormatter::Format("templates/%/%.json", kPopupFolder, name))) return nullptr;
    return Assets::Create<PopupID>(std::string(name));
}

}  // namespace

TARNEX_REGISTER(PopupID);

void PopupID::Describe(Type<PopupID>& type) { type.Source<&PopupIdFromTemplate>(); }

TARNEX_REGISTER(PopupRegistration);

void PopupRegistration::Describe(Type<PopupRegistration>& type) {
    type.Field<&PopupRegistration::identifier>("identifier")
        .Field<&PopupRegistration::modal>("modal")
        .Field<&PopupRegistration::layer>("layer")
        .Field<&PopupRegistration::modalStyle>("modalStyle")
        .Field<&PopupRegistration::modalBehavior>("modalBehavior")
        .Field<&PopupRegistration::OnShow>("OnShow")
        .Field<&PopupRegistration::OnHide>("OnHide")
        .Method<&PopupRegistration::HideMyself>("HideMyself");
}

void PopupRegistration::HideMyself() {
    // The manager listens to this signal from Show until FinishHiding, so at other times the
    // request has no effect on it.
    Singletons().Depend<PopupManager>(this, [this] { OnHideRequested.Fire(identifier); });
}

TARNEX_REGISTER(ShowPopupWrapper);

void ShowPopupWrapper::Describe(Type<ShowPopupWrapper>& type) {
    type.Field<&ShowPopupWrapper::popupId>("popupId")
        .Method<&ShowPopupWrapper::ShowPopup>("ShowPopup")
        .Method<&ShowPopupWrapper::HidePopup>("HidePopup");
}

void ShowPopupWrapper::ShowPopup() {
    // Setup is bound to this wrapper. If the wrapper is gone when the popup's turn comes, the
    // manager drops the request instead of showing a popup that nobody fills in.
    Singletons().Depend<PopupManager>(
        this, [this](Ref<PopupManager> manager) { manager->QueuePopup(popupId, {this, &ShowPopupWrapper::Setup}); });
}

void ShowPopupWrapper::HidePopup() {
    Singletons().Depend<PopupManager>(this, [this](Ref<PopupManager> manager) { manager->HidePopup(popupId); });
}

TARNEX_REGISTER(UIBlocker);
TARNEX_REGISTER(MenuClear);

void MenuClear::Describe(Type<MenuClear>& type) { type.Method<&MenuClear::ClearMenus>("ClearMenus"); }

}  // namespace tarnex
