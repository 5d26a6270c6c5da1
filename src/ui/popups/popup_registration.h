#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

/// Every template directly in this folder is a popup.
inline constexpr std::string_view kPopupFolder = "Popups";

/// Names a popup. The template Popups/<Name> makes the id <Name> exist; there is no asset file to write.
class PopupID : public ZBScriptableObject {
public:
    static void Describe(Type<PopupID>& type);
};
using PopupIdEvent = SerializableEvent<Ref<PopupID>>;

/// From the bottom up. Each shows one popup at a time.
enum class PopupLayer { Window, SecondaryWindow, Dialog };
TARNEX_ENUM(PopupLayer, Window, SecondaryWindow, Dialog);

enum class ModalBackgroundStyle { None, Darkened };
TARNEX_ENUM(ModalBackgroundStyle, None, Darkened);

enum class ModalBackgroundBehavior { None, Closing };
TARNEX_ENUM(ModalBackgroundBehavior, None, Closing);

/// On the root of a popup's template.
class PopupRegistration : public ZBBehaviour {
public:
    static void Describe(Type<PopupRegistration>& type);

    [[nodiscard]] const Ref<PopupID>& Identifier() const { return identifier; }
    [[nodiscard]] bool Modal() const { return modal; }
    [[nodiscard]] PopupLayer Layer() const { return layer; }
    [[nodiscard]] ModalBackgroundStyle BackgroundStyle() const { return modalStyle; }
    [[nodiscard]] ModalBackgroundBehavior ModalBehavior() const { return modalBehavior; }

    void HideMyself();

    EmptyEvent OnShow;
    /// After it has slid out.
    EmptyEvent OnHide;
    Signal<Ref<PopupID>> OnHideRequested;

private:
    Ref<PopupID> identifier;
    bool modal = false;
    PopupLayer layer = PopupLayer::Window;
    ModalBackgroundStyle modalStyle = ModalBackgroundStyle::None;
    ModalBackgroundBehavior modalBehavior = ModalBackgroundBehavior::None;
};

/// Opens a popup from a button. Screens derive from it and fill the popup in `Setup`.
class ShowPopupWrapper : public ZBBehaviour {
public:
    static void Describe(Type<ShowPopupWrapper>& type);

    virtual void Setup(Ref<Object> popup) {}
    virtual void ShowPopup();
    virtual void HidePopup();

protected:
    Ref<PopupID> popupId;
};

/// While the pointer is over an element with this, a press in the battle doesn't pick up a tower.
class UIBlocker : public ZBBehaviour {};

/// Accepts the request to clear the menus, of which it keeps none.
class MenuClear : public ZBBehaviour {
public:
    static void Describe(Type<MenuClear>& type);

    void ClearMenus() {}
};

}  // namespace tarnex
