/*
 * Keeps a label in step with a setting, and opens and plays the credits. GameConfiguration drives
 * the label through a callback, while the credits run as a sequence that ShowCredits starts once
 * the popup manager shows their popup.
 */
#include "ui/settings_widgets.h"

#include "engine/animation/tween.h"
#include "engine/canvas/ui_rect.h"
#include "engine/input/input.h"
#include "localization/localized_text_setter.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {

TARNEX_REGISTER(SettingUpdateText);

void SettingUpdateText::Describe(Type<SettingUpdateText>& type) {
    type.Field<&SettingUpdateText::setting>("setting").Field<&SettingUpdateText::text>("text");
}

void SettingUpdateText::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<GameConfiguration>(this, [this](Ref<GameConfiguration> configuration) {
        configuration->Follow(setting, {this, &SettingUpdateText::UpdateText});
    });
}

void SettingUpdateText::UpdateText(Ref<SettingChoice> option) { text->SetContentId(option->DisplayName()); }

TARNEX_REGISTER(Credits);

void Credits::Describe(Type<Credits>& type) {
    type.Field<&Credits::gameNameObject>("gameNameObject")
        .Field<&Credits::creditName>("creditName")
        .Field<&Credits::startingLocation>("startingLocation")
        .Field<&Credits::endingLocation>("endingLocation")
        .Field<&Credits::timeToExit>("timeToExit")
        .Field<&Credits::gameNameTargetScale>("gameNameTargetScale")
        .Field<&Credits::gameNameTweenTime>("gameNameTweenTime")
        .Method<&Credits::StartCreditAnimation>("StartCreditAnimation");
}

void Credits::StartCreditAnimation() {
    StopAllSequences();
    // Tweens left from an earlier run would go on moving and scaling the objects that Scroll is
    // about to reset.
    Tweens::Kill(creditName);
    Tweens::Kill(gameNameObject);
    StartSequence(Scroll());
}

void Credits::OnFrame() {
    if (Input::KeyDown(KeyCode::C)) StartCreditAnimation();
}

void Credits::OnDisable() { StopAllSequences(); }

Sequence Credits::Scroll() {
    // At scale zero the game's name stays out of sight until the credits have gone past.
    gameNameObject->SetLocalScale({0, 0, 0});
    creditName->GetObject().SetLocalScale({1, 1, 1});
    creditName->SetAnchoredPosition(startingLocation);
    co_await Seconds(1);
    // The name waits for the whole scroll: with a timeToExit of 20 it starts to grow 21 seconds
    // after the start, the pause included.
    co_await Tweens::AnchoredY(creditName, endingLocation, timeToExit).SetEase(Ease::Linear);
    // Not awaited, so the sequence is over while this tween still runs.
    Tweens::Scale(gameNameObject, gameNameTargetScale, gameNameTweenTime).SetEase(Ease::OutBack);
}

TARNEX_REGISTER(ShowCredits);

void ShowCredits::Describe(Type<ShowCredits>& type) {
    type.Field<&ShowCredits::settingsId>("settingsId")
        .Field<&ShowCredits::popup>("popup")
        .SingletonRef<&ShowCredits::popupManager>("popupManager")
        .Method<&ShowCredits::ShowCreditPopup>("ShowCreditPopup");
}

void ShowCredits::ShowCreditPopup() {
    // If both popups share a layer, the credits wait until the settings have slid out; in
    // different layers they come in at once.
    popupManager->HidePopup(settingsId);
    // The instance is reused and still stands as its last run left it, so each showing starts the
    // animation anew.
    popupManager->QueuePopup(popup, [](Ref<Object> shown) { shown->GetComponent<Credits>()->StartCreditAnimation(); });
}

}  // namespace tarnex
