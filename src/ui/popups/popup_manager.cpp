/*
 * Shows popups made from templates registered by id, with one occupant and one queue for each
 * layer. A request passes through QueuePopup, ShowNext and Show, which makes the instance on first
 * use and keeps it for later ones. HidePopup starts the slide out, and FinishHiding frees the
 * layer and lets the next request in. The layers share one shade: RefreshBackground decides its
 * look and place, RefreshBlocking whether it catches presses, and they have to run whenever an
 * occupant or a queue changes the answer.
 */
#include "ui/popups/popup_manager.h"

#include <ranges>

#include "engine/animation/tween.h"
#include "engine/canvas/ui_graphic.h"
#include "services/audio/audio_manager.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/native_alert_dialog.h"
#include "ui/popups/popup_animator.h"
#include "ui/themes/themed_controls.h"

namespace tarnex {
namespace {

constexpr float kBackgroundAlpha = 0.7f;
constexpr float kBackgroundFadeDuration = 0.25f;

/// Null unless the popup is a configured information dialog.
const InformationModalConfig* DialogConfigOf(const Ref<PopupRegistration>& popup) {
    const Ref<InformationModalUI> dialog = popup ? popup->GetComponent<InformationModalUI>() : nullptr;
    return dialog ? dialog->Config() : nullptr;
}

}  // namespace

TARNEX_REGISTER(PopupManager);

void PopupManager::Describe(Type<PopupManager>& type) {
    type.Field<&PopupManager::informationModalId>("informationModalId")
        .Field<&PopupManager::modal>("modal")
        .Field<&PopupManager::layerTemplate>("layerTemplate")
        .Field<&PopupManager::popupList>("popupList")
        .Method<&PopupManager::ModalAction>("ModalAction")
        .Method<&PopupManager::HidePopup>("HidePopup")
        .Method<&PopupManager::HideAllPopUps>("HideAllPopUps");
}

void PopupManager::OnCreate() {
    ZBBehaviour::OnCreate();
    RegisterPopups();
    // The index is the PopupLayer's value, by which LayerOf finds the layer again, so the array
    // needs an entry for each value of the enum.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers[i].parent = Instantiate(layerTemplate, GetObject());
        layers[i].parent->SetName(EnumName(static_cast<PopupLayer>(i)));
    }
    modal->SetAlpha(0);
    modal->GetObject().SetActive(false);
    modal->raycastTarget = false;
    NativePopUp::Show = &ShowNativeAlertAsDialog;
    // Last, since those who wait for the manager queue their popups at once.
    Singletons().Register(this);
}

void PopupManager::OnDestroy() { Singletons().Withdraw(this); }

void PopupManager::OnValidate() {
    ZBBehaviour::OnValidate();
    RegisterPopups();
}

void PopupManager::RegisterPopups() {
    for (const std::string& path : Templates::List(kPopupFolder)) {
        // One slash means that the template lies directly in the folder: Popups/Shop is
        // registered, while Popups/Parts/Row has two and is left out.
        if (std::ranges::count(path, '/') == 1) RegisterPopup(Templates::Load(path));
    }
    for (const Ref<Object>& source : popupList) RegisterPopup(source);
}

void PopupManager::RegisterPopup(const Ref<Object>& source) {
    const Ref<PopupRegistration> registration = source->GetComponent<PopupRegistration>();
    if (!registration || !registration->Identifier()) {
        return LogError("Popup template % has no PopupRegistration with an identifier", source->Name());
    }
    // A later source with the same identifier replaces the whole entry, so popupList, which is
    // read last, wins over the folder.
    popups[registration->Identifier()] = {.source = source, .layer = registration->Layer()};
}

void PopupManager::QueuePopup(const Ref<PopupID>& id, ShowCallback callback) {
    const Popup* popup = popups.Find(id);
    if (!popup) {
        return LogError("Invalid PopupID '%' provided, please make sure to register your popup in %'s popup manager",
                        id ? id->Name() : "NULL", ObjectName());
    }
    // Even a request for a free layer goes through the queue; ShowNext takes it out again at once,
    // and requests for one layer keep their order.
    LayerOf(*popup).queue.push_back({id, std::move(callback)});
    ShowNext(LayerOf(*popup));
    // If the occupant is already sliding out, this request now waits to follow it, and a darkened
    // occupant's shade has to catch presses again.
    RefreshBlocking();
}

void PopupManager::ShowNext(Layer& layer) {
    // Goes on past dropped requests, and past those that fail before Show has set the occupant, so
    // that one bad template doesn't hold up the rest of the queue.
    while (!layer.occupant && !layer.queue.empty()) {
        const PopupData request = std::move(layer.queue.front());
        layer.queue.pop_front();
        // Nobody is left to fill it in, so it would show whatever it showed last.
        if (!request.callback && !request.callback.IsEmpty()) continue;
        try {
            Show(request);
        } catch (const std::exception& failure) {
            LogError("Error showing popup %, exception: %", request.id->Name(), failure);
        }
    }
}

void PopupManager::Show(const PopupData& request) {
    Popup& popup = popups.At(request.id);
    if (!popup.registration) Spawn(popup);
    Object& instance = popup.registration->GetObject();
    popup.showing = true;
    LayerOf(popup).occupant = popup.registration;
    instance.SetAsLastSibling();
    // Activates the instance, which has to happen before RefreshBackground below, since that
    // passes over occupants that aren't active.
    popup.animator->Show();

    AudioManager::PostEvent("Play_trx_ui_pop_up_menu_open", GetObject());
    popup.registration->OnShow.Invoke();
    // Connected only while the popup occupies its layer. FinishHiding disconnects it, so showing
    // the same instance again doesn't add a second handler.
    popup.registration->OnHideRequested += {this, &PopupManager::HidePopup};
    RefreshBackground();
    // Comes last, when the popup already counts as showing, so a HidePopup from inside the
    // callback isn't taken for a repeated one.
    request.callback(instance);
}

void PopupManager::Spawn(Popup& popup) {
    const Ref<Object> instance = Instantiate(
        popup.source, {.parent = LayerOf(popup).parent, .prepare = [](Object& copy) { copy.SetActive(false); }});
    popup.registration = instance->GetComponent<PopupRegistration>();
    popup.animator = PopupAnimator::AddTo(*instance);
}

void PopupManager::HidePopup(const Ref<PopupID>& id) {
    Popup& popup = popups.At(id);
    const InformationModalConfig* dialog = DialogConfigOf(popup.registration);
    // The flag drops as soon as the slide out begins, while the occupant stays until it ends, so a
    // second call in between doesn't start the slide again. A popup not yet shown has no
    // registration, for which DialogConfigOf gives null.
    if (!popup.showing || (dialog && dialog->KeepOpenAfterButton)) return;
    popup.showing = false;
    popup.animator->Hide({this, [this, id] { FinishHiding(id); }});
    // With nothing queued behind it, a leaving popup stops holding presses back here already; the
    // shade itself fades only after FinishHiding.
    RefreshBlocking();
}

void PopupManager::FinishHiding(const Ref<PopupID>& id) {
    Popup& popup = popups.At(id);
    AudioManager::PostEvent("Play_trx_ui_pop_up_menu_close", GetObject());
    LayerOf(popup).occupant = nullptr;
    popup.registration->OnHideRequested -= {this, &PopupManager::HidePopup};
    // The layer is free by now, so a listener that queues a popup for it sets off the next request
    // from in here. ShowNext below then finds an occupant and does nothing.
    popup.registration->OnHide.Invoke();
    ShowNext(LayerOf(popup));
    // After ShowNext, so that a darkened successor keeps the shade up instead of letting it fade
    // out and in again.
    RefreshBackground();
}

void PopupManager::HideAllPopUps() {
    for (const auto& [id, popup] : popups) HidePopup(id);
}

bool PopupManager::IsPopupVisible() const {
    return std::ranges::any_of(
        layers, [](const Layer& layer) { return layer.occupant && layer.occupant->GetObject().ActiveInHierarchy(); });
}

bool PopupManager::IsModalShowing() const { return modal && modal->GetObject().ActiveSelf(); }

void PopupManager::ModalAction() {
    for (const Layer& layer : std::views::reverse(layers)) {
        if (!layer.occupant) continue;
        const InformationModalConfig* dialog = DialogConfigOf(layer.occupant);
        const bool closes =
            layer.occupant->ModalBehavior() == ModalBackgroundBehavior::Closing && (!dialog || dialog->ShowCloseButton);
        // A click falls through a popup that is still sliding in, and wasn't meant for the background.
        if (closes && layer.occupant->GetComponent<PopupAnimator>()->TakesInput()) {
            HidePopup(layer.occupant->Identifier());
        }
        // The topmost popup ends the search whether it closes or not: a dialog without a close
        // button over a closing window leaves both open.
        return;
    }
}

void PopupManager::BackAction() {
    for (const Layer& layer : std::views::reverse(layers)) {
        if (!layer.occupant) continue;
        const auto dialog = layer.occupant->GetComponent<InformationModalUI>();
        if (!dialog) return ModalAction();
        const Ref<ThemedButton> answer = dialog->BackButton();
        // The key does nothing while the dialog is sliding, so pressing it again on the way out
        // can't give a second answer.
        if (answer && layer.occupant->GetComponent<PopupAnimator>()->TakesInput()) answer->Click();
        return;
    }
}

void PopupManager::RefreshBackground() {
    // A fade out still under way would otherwise end in putAway and switch off a shade that is
    // needed again.
    Tweens::Kill(modal);
    // From the top down, so the shade goes under the highest darkened popup. With a darkened
    // window and a darkened dialog open, it lies between them and covers the window too.
    for (const Layer& layer : std::views::reverse(layers)) {
        if (!layer.occupant || layer.occupant->BackgroundStyle() != ModalBackgroundStyle::Darkened) continue;
        if (!layer.occupant->GetObject().ActiveInHierarchy()) continue;
        modal->GetObject().SetActive(true);
        Tweens::Fade(modal, kBackgroundAlpha, kBackgroundFadeDuration);
        PlaceBackgroundUnder(*layer.parent);
        // Fires at each refresh that finds a darkened popup, so listeners can hear true several
        // times in a row.
        OnModalShowingChanged.Fire(true);
        return RefreshBlocking();
    }
    const Callback<> putAway(this, [this] {
        modal->GetObject().SetActive(false);
        OnModalShowingChanged.Fire(false);
    });
    // Listeners hear false only after the fade, when the shade is inactive and IsModalShowing says
    // the same.
    Tweens::Fade(modal, 0, kBackgroundFadeDuration).OnComplete(putAway);
    RefreshBlocking();
}

void PopupManager::RefreshBlocking() {
    const bool blocking = std::ranges::any_of(layers, [this](const Layer& layer) {
        const Ref<PopupRegistration>& occupant = layer.occupant;
        if (!occupant || occupant->BackgroundStyle() != ModalBackgroundStyle::Darkened) return false;
        // One that leaves for the next in its layer's queue keeps the shade up between them.
        return occupant->GetObject().ActiveInHierarchy() &&
               (popups.At(occupant->Identifier()).showing || !layer.queue.empty());
    });
    modal->raycastTarget = blocking;
    // The new value is stored before the signal fires, so a listener that asks IsModalBlocking
    // gets the same answer. An unchanged value fires nothing.
    if (std::exchange(modalBlocking, blocking) != blocking) OnModalBlockingChanged.Fire(blocking);
}

void PopupManager::PlaceBackgroundUnder(const Object& container) const {
    // The shade must be a sibling of the layers. Moving it to the end first keeps it from counting
    // in the container's index: shade, A, B, C becomes A, B, C, shade, where B has index 1, and
    // putting the shade there gives A, shade, B, C.
    modal->GetObject().SetAsLastSibling();
    modal->GetObject().SetSiblingIndex(container.SiblingIndex());
}

Ref<PopupID> PopupManager::InformationModalId() {
    return Singletons::MainInstance().Get<PopupManager>()->informationModalId;
}

void PopupManager::Confirm(Ref<ContentId> title, Ref<ContentId> message, Callback<> onYes,
                           PlaceholderMap placeholders) {
    Assert(title, "title");
    Assert(message, "message");
    // Only the first of the two answers has a callback. The texts are captured by value, since the
    // amendment may run after this function has returned.
    ShowInformationModal(InformationModalType::AreYouSure, {std::move(onYes), nullptr}, nullptr,
                         AmendModal::Unowned([=](InformationModalConfigurer& dialog) {
                             dialog.OverrideTitle(title).OverrideMessage(message).LocalizeMessage(placeholders);
                         }));
}

}  // namespace tarnex
