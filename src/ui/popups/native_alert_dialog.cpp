/*
 * Turns a platform alert into a request for the shared information dialog. The alert and its
 * answer function travel by value in a callback that waits first for the popup manager and then
 * for the dialog's turn in the queue. Only then does Fill write the texts and buttons into the
 * dialog's instance.
 */
#include "ui/popups/native_alert_dialog.h"

#include "engine/graphics/texture.h"
#include "foundation/zb_log.h"
#include "localization/localized_text_setter.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"
#include "ui/themes/themes.h"

namespace tarnex {
namespace {

constexpr std::array kButtonThemes{"Themes/Gold", "Themes/Dark"};

void Fill(InformationModalUI& dialog, const NativePopUp::Alert& alert, const std::function<void(int)>& answer) {
    InformationModalConfig config{.TitleContent = ContentId::Dynamic,
                                  .MessageContent = ContentId::Dynamic,
                                  .Image = Assets::Load<Sprite>("icons/warning"),
                                  .ShowCloseButton = false};
    // The loop below takes a theme for each button by index, so a third button would have none to
    // read.
    ZBLog::Assert(alert.buttons.size() <= kButtonThemes.size(), "An alert has at most % buttons, not %.",
                  kButtonThemes.size(), alert.buttons.size());
    // Shared by all the buttons' callbacks, which outlive this function. The first press wins:
    // after button 1 has answered 1, a press on button 0 finds the flag set and returns.
    const auto answered = std::make_shared<bool>(false);
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        config.Options.push_back({.Text = ContentId::Dynamic,
                                  .Theme = Assets::Load<ButtonTheme>(kButtonThemes[i]),
                                  .OnPress = Callback<>::Unowned([answer, answered, i] {
                                      if (std::exchange(*answered, true)) return;
                                      answer(static_cast<int>(i));
                                  })});
    }
    dialog.Initialize(std::move(config));
    // The config names only ContentId::Dynamic, so the alert's own words go in as placeholder
    // values once Initialize has set the dialog up.
    dialog.TitleText()->SetValue(PlaceholderId::Dynamic, alert.title);
    dialog.MessageText()->SetValue(PlaceholderId::Dynamic, alert.message);
    for (std::size_t i = 0; i < alert.buttons.size(); ++i)
        dialog.buttonText.at(i)->SetValue(PlaceholderId::Dynamic, alert.buttons[i]);
}

}  // namespace

void ShowNativeAlertAsDialog(const NativePopUp::Alert& alert, std::function<void(int)> answer) {
    const auto fill = PopupManager::ShowCallback::Unowned([alert, answer](const Ref<Object>& dialog) {
        Fill(*dialog->GetComponent<InformationModalUI>(), alert, answer);
    });
    Singletons::MainInstance().Depend<PopupManager>(Callback<Ref<PopupManager>>::Unowned(
        [fill](const Ref<PopupManager>& manager) { manager->QueuePopup(PopupManager::InformationModalId(), fill); }));
}

}  // namespace tarnex
