/*
 * Fills and runs one dialog that is shared by many kinds of message. ShowInformationModal queues
 * it; when its turn comes, the configurer copies the configuration of the requested kind, adds the
 * caller's actions and passes it to InformationModalUI, which sets texts, image and buttons. Only
 * then does the caller's amend step run, because Initialize would overwrite earlier overrides.
 * Since the dialog is reused, placeholders and click listeners of the previous showing are cleared
 * on the way.
 */
#include "ui/popups/information_modal.h"

#include "base/log.h"
#include "engine/canvas/ui_image.h"
#include "localization/localized_text_setter.h"
#include "ui/popups/popup_manager.h"
#include "ui/themes/themed_controls.h"

namespace tarnex {

void DialogButton::Describe(Type<DialogButton>& type) {
    type.Field<&DialogButton::Text>("Text").Field<&DialogButton::Theme>("Theme").Field<&DialogButton::Back>("Back");
}

void InformationModalConfig::Describe(Type<InformationModalConfig>& type) {
    using Self = InformationModalConfig;
    type.Field<&Self::ModalType>("ModalType")
        .Field<&Self::TitleContent>("TitleContent")
        .Field<&Self::MessageContent>("MessageContent")
        .Field<&Self::Image>("Image")
        .Field<&Self::Options>("Options")
        .Field<&Self::ShowCloseButton>("ShowCloseButton")
        .Field<&Self::KeepOpenAfterButton>("KeepOpenAfterButton");
}

TARNEX_REGISTER(InformationModalUI);

void InformationModalUI::Describe(Type<InformationModalUI>& type) {
    using Self = InformationModalUI;
    type.Field<&Self::titleText>("TitleText")
        .Field<&Self::messageText>("MessageText")
        .Field<&Self::buttonText>("buttonText")
        .Field<&Self::ImageHolder>("ImageHolder")
        .Field<&Self::image>("image")
        .Field<&Self::buttons>("Buttons")
        .Field<&Self::CloseButton>("CloseButton")
        .Field<&Self::footer>("Footer")
        .Method<&Self::Hide>("Hide");
}

void InformationModalUI::Initialize(InformationModalConfig newConfig) {
    config = std::move(newConfig);
    GetObject().SetName("InformationModalUI (" + EnumName(config->ModalType) + ")");
    ImageHolder->SetActive(static_cast<bool>(config->Image));
    image->SetSprite(config->Image);
    // A missing id is replaced by the empty one, so the title of an earlier showing does not
    // linger; the message below is treated alike.
    titleText->SetContentId(config->TitleContent ? config->TitleContent : ContentId::Empty);
    messageText->SetContentId(config->MessageContent ? config->MessageContent : ContentId::Empty);

    const std::vector<DialogButton>& options = config->Options;
    // Options fill the buttons by index, so there may be fewer options than buttons but not more.
    Assert(options.size() <= buttons.size(),
           "Cannot configure modal with % buttons. The maximum currently supported is %.", options.size(),
           buttons.size());
    // Offer only adds listeners, so without this a reused dialog would also run the actions of its
    // last showing.
    RemoveListeners();
    // With three buttons and two options, buttons 0 and 1 are shown and filled, while button 2 is
    // deactivated and gets no listener. The list buttonText runs parallel to buttons and needs an
    // entry for each option.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->GetObject().SetActive(i < options.size());
        if (i >= options.size()) continue;
        buttons[i]->SetEnabledTheme(options[i].Theme);
        Offer(*buttons[i], options[i].OnPress);
        buttonText.at(i)->SetContentId(options[i].Text);
    }
    CloseButton->GetObject().SetActive(config->ShowCloseButton);
    if (config->ShowCloseButton) Offer(*CloseButton, config->CloseButtonAction);
    SetWindowBackground(!options.empty());
}

// Options and buttons share their indexes, so the distance from the first option is also the
// button's index: if only the second option is marked, the distance is 1 and buttons.at(1) is
// returned. With several marked, the first one wins.
Ref<ThemedButton> InformationModalUI::BackButton() const {
    if (!config) return nullptr;
    if (config->ShowCloseButton) return CloseButton;
    const auto back = std::ranges::find(config->Options, true, &DialogButton::Back);
    return back == config->Options.end() ? nullptr : buttons.at(static_cast<size_t>(back - config->Options.begin()));
}

// Hide is attached even in a dialog that stays open, because Hide itself looks at
// KeepOpenAfterButton when the click comes.
void InformationModalUI::Offer(ThemedButton& button, const Callback<>& action) {
    button.onClick += action;
    button.onClick += {this, &InformationModalUI::Hide};
}

void InformationModalUI::RemoveListeners() {
    for (const Ref<ThemedButton>& button : buttons) button->onClick.Clear();
    CloseButton->onClick.Clear();
}

// Lets go of the actions and whatever they captured. The configuration stays, but the buttons do
// nothing more until the next Initialize.
void InformationModalUI::OnDisable() { RemoveListeners(); }

void InformationModalUI::OverrideTitle(const Ref<ContentId>& id) {
    if (id) titleText->SetContentId(id);
}

void InformationModalUI::OverrideMessage(const Ref<ContentId>& id) {
    if (id) messageText->SetContentId(id);
}

void InformationModalUI::SetWindowBackground(bool useFooterStyle) { footer->SetActive(useFooterStyle); }

void InformationModalUI::Hide() {
    // The check covers the close button as well as the options, and a dialog without a
    // configuration does close.
    if (!config || !config->KeepOpenAfterButton) GetComponent<PopupRegistration>()->HideMyself();
}

TARNEX_REGISTER(InformationModalConfigurer);

void InformationModalConfigurer::Describe(Type<InformationModalConfigurer>& type) {
    type.Field<&InformationModalConfigurer::configurations>("Configurations")
        .ComponentRef<&InformationModalConfigurer::ui>("ui");
}

InformationModalConfigurer& InformationModalConfigurer::Configure(InformationModalType type,
                                                                  std::vector<Callback<>> actions,
                                                                  Callback<> cancelAction) {
    // The text setters outlive a showing, so old placeholder values would otherwise carry over
    // into this one. This happens before the lookup, and so also for a kind that is not found.
    for (const Ref<LocalizedTextSetter>& text : AllTexts()) text->LocalPlaceholderMap.Clear();
    const auto found = std::ranges::find(configurations, type, &InformationModalConfig::ModalType);
    if (found == configurations.end()) {
        // The dialog then keeps what it showed before, and the caller's chain of calls still
        // works.
        EngineLog::Error("No modal configuration found for type " + EnumName(type) + ".");
        return *this;
    }

    // A copy, so that the actions of this showing are not left behind in the stored configuration.
    InformationModalConfig config = *found;
    // Actions are matched to options by position, so a kind with two options needs exactly two
    // actions, and an option with nothing to do still needs an empty one in its place.
    Assert(config.Options.size() == actions.size(),
           "Cannot configure modal because it has % options, but % actions were provided", config.Options.size(),
           actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) config.Options[i].OnPress = std::move(actions[i]);
    config.CloseButtonAction = std::move(cancelAction);
    ui->Initialize(std::move(config));
    return *this;
}

InformationModalConfigurer& InformationModalConfigurer::OverrideTitle(const Ref<ContentId>& id) {
    ui->OverrideTitle(id);
    return *this;
}

InformationModalConfigurer& InformationModalConfigurer::OverrideMessage(const Ref<ContentId>& id) {
    ui->OverrideMessage(id);
    return *this;
}

InformationModalConfigurer& InformationModalConfigurer::LocalizeMessage(const Ref<PlaceholderId>& id,
                                                                        PlaceholderGetter getter) {
    ui->MessageText()->AddReplacementAndUpdate(id, std::move(getter));
    return *this;
}

InformationModalConfigurer& InformationModalConfigurer::LocalizeMessage(const PlaceholderMap& placeholders) {
    for (const auto& [id, getter] : placeholders) LocalizeMessage(id, getter);
    return *this;
}

InformationModalConfigurer& InformationModalConfigurer::LocalizeButtons(const Ref<PlaceholderId>& id,
                                                                        const PlaceholderGetter& getter) {
    // Covers the texts of hidden buttons too, and each setter gets its own copy of the getter.
    for (const Ref<LocalizedTextSetter>& text : ui->buttonText) text->AddReplacementAndUpdate(id, getter);
    return *this;
}

InformationModalConfigurer& InformationModalConfigurer::UpdateLocalizations() {
    for (const Ref<LocalizedTextSetter>& text : AllTexts()) text->DoUpdateLocalization();
    return *this;
}

std::vector<Ref<LocalizedTextSetter>> InformationModalConfigurer::AllTexts() const {
    // A copy of the button texts, so that adding the title and message leaves the dialog's own
    // list alone; three button texts give five in all.
    std::vector<Ref<LocalizedTextSetter>> texts = ui->buttonText;
    texts.insert(texts.end(), {ui->TitleText(), ui->MessageText()});
    return texts;
}

void ShowInformationModal(InformationModalType type, std::vector<Callback<>> actions, Callback<> cancelAction,
                          AmendModal amend) {
    // Everything is captured by value, because this runs when the dialog's turn comes, long after
    // the arguments of this call may be gone.
    const auto configure = PopupManager::ShowCallback::Unowned([=](const Ref<Object>& dialog) {
        amend(dialog->GetComponent<InformationModalConfigurer>()->Configure(type, actions, cancelAction));
    });
    // There are two waits, one inside the other: this one for the manager to exist, and the queued
    // callback for the dialog to be shown.
    Singletons::MainInstance().Depend<PopupManager>(
        Callback<Ref<PopupManager>>::Unowned([configure](const Ref<PopupManager>& manager) {
            manager->QueuePopup(PopupManager::InformationModalId(), configure);
        }));
}

TARNEX_REGISTER(ButtonObject);

void ButtonObject::Describe(Type<ButtonObject>& type) { type.Field<&ButtonObject::text>("text"); }

Ref<UiButton> ButtonObject::Button() const { return GetComponent<UiButton>(); }

TARNEX_REGISTER(WindowObject);

void WindowObject::Describe(Type<WindowObject>& type) {
    type.Field<&WindowObject::text>("text")
        .Field<&WindowObject::buttonGroup>("buttonGroup")
        .Field<&WindowObject::modal>("modal");
}

}  // namespace tarnex
