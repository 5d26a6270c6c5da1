#pragma once

#include <deque>

#include "localization/placeholder_map.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {

class PopupAnimator;
class UiGraphic;

/// Shows windows and dialogs, one per layer; further requests for a layer wait their turn.
class PopupManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<PopupManager>& type);

    /// Gets the popup's instance once it is shown. The instance is reused, so set everything each time.
    using ShowCallback = Callback<Ref<Object>>;

    /// A request whose callback has lost its owner by its turn is dropped.
    void QueuePopup(const Ref<PopupID>& id, ShowCallback callback = {});
    void HidePopup(const Ref<PopupID>& id);
    /// Leaves the queues as they are.
    void HideAllPopUps();
    /// Also while one slides out.
    [[nodiscard]] bool IsPopupVisible() const;
    /// A popup shades what lies beneath; `OnModalShowingChanged` follows this.
    [[nodiscard]] bool IsModalShowing() const;
    /// The shade holds presses back from what lies beneath while a darkened popup shows, or another waits to follow
    /// it, and no longer: a press made as the last one slides out and the shade fades reaches what is under it.
    /// `OnModalBlockingChanged` follows this.
    [[nodiscard]] bool IsModalBlocking() const { return modalBlocking; }
    /// The click on the background.
    void ModalAction();
    /// The back key over the topmost popup: a dialog takes the answer of its close button, or of the option marked as
    /// its way back; a dialog with neither must be answered. Any other popup closes as at a click beside it.
    void BackAction();

    /// Throws when there is no manager.
    [[nodiscard]] static Ref<PopupID> InformationModalId();
    /// Asks a yes-or-no question in the information dialog.
    static void Confirm(Ref<ContentId> title, Ref<ContentId> message, Callback<> onYes,
                        PlaceholderMap placeholders = {});

    Signal<bool> OnModalShowingChanged;
    Signal<bool> OnModalBlockingChanged;

private:
    struct Popup {
        Ref<Object> source;
        PopupLayer layer = PopupLayer::Window;
        bool showing = false;
        /// On the instance, once that is made.
        Ref<PopupRegistration> registration;
        Ref<PopupAnimator> animator;
    };
    struct PopupData {
        Ref<PopupID> id;
        ShowCallback callback;
    };
    struct Layer {
        Ref<Object> parent;
        Ref<PopupRegistration> occupant;
        std::deque<PopupData> queue;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void OnValidate() override;

    void RegisterPopups();
    void RegisterPopup(const Ref<Object>& source);
    void ShowNext(Layer& layer);
    void Show(const PopupData& request);
    void Spawn(Popup& popup);
    void FinishHiding(const Ref<PopupID>& id);
    void RefreshBackground();
    void RefreshBlocking();
    void PlaceBackgroundUnder(const Object& container) const;
    [[nodiscard]] Layer& LayerOf(const Popup& popup) { return layers[static_cast<std::size_t>(popup.layer)]; }

    Ref<PopupID> informationModalId;
    Ref<UiGraphic> modal;
    Ref<Object> layerTemplate;
    /// Those that live outside the popup folder.
    std::vector<Ref<Object>> popupList;

    OrderedMap<Ref<PopupID>, Popup> popups;
    std::array<Layer, 3> layers;
    bool modalBlocking = false;
};

}  // namespace tarnex
