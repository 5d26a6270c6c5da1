#pragma once

#include "services/game_configuration.h"

namespace tarnex {

class LocalizedTextSetter;
class PopupID;
class PopupManager;
class UiRect;

/// A label that names the current choice of a setting.
class SettingUpdateText final : public ZBBehaviour {
public:
    static void Describe(Type<SettingUpdateText>& type);

    void UpdateText(Ref<SettingChoice> option);

private:
    void OnCreate() override;

    Ref<Setting> setting;
    Ref<LocalizedTextSetter> text;
};

/// Rolls the credits past, and then pops the game's name up.
class Credits final : public ZBBehaviour {
public:
    static void Describe(Type<Credits>& type);

    void StartCreditAnimation();

private:
    void OnFrame() override;
    void OnDisable() override;
    Sequence Scroll();

    Ref<Object> gameNameObject;
    Ref<UiRect> creditName;
    Vec2 startingLocation;
    float endingLocation = 0;
    float timeToExit = 0;
    float gameNameTargetScale = 1;
    float gameNameTweenTime = 0.25f;
};

/// Swaps the settings window for the credits.
class ShowCredits final : public ZBBehaviour {
public:
    static void Describe(Type<ShowCredits>& type);

    void ShowCreditPopup();

private:
    Ref<PopupID> settingsId;
    Ref<PopupID> popup;
    Ref<PopupManager> popupManager;
};

}  // namespace tarnex
