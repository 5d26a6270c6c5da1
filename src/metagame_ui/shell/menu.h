#pragma once

#include <optional>

#include "engine/scene/wired_event.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Canvas;
class ContentId;
class LocalizedTextSetter;
class Sprite;
class UiButton;
class UiImage;
class UiText;

/// One button of the navigation bar, with a badge that counts what waits on its tab.
class MenuButton : public ZBBehaviour {
public:
    static void Describe(Type<MenuButton>& type);

    void SetLabel(const Ref<ContentId>& content);
    [[nodiscard]] const Ref<UiImage>& Icon() const { return icon; }
    [[nodiscard]] const Ref<UiButton>& Button() const { return button; }
    [[nodiscard]] WiredEvent<>& OnPress();

    void IncrementNotification() { AddNotifications(1); }
    void DecrementNotification() { AddNotifications(-1); }
    void AddNotifications(int count);
    void UpdateNotificationUI();
    /// The alert shows only while another tab is current.
    void SetAlert(bool on);

    void SetActive() { SetLook(true); }
    void SetInactive() { SetLook(false); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void SetLook(bool current);

    Ref<LocalizedTextSetter> label;
    Ref<UiButton> button;
    Ref<UiImage> icon;
    Ref<UiText> cardText;
    Ref<UiImage> backgroundImage;
    Ref<Sprite> activeBackground;
    Ref<Sprite> inactiveBackground;
    Ref<Sprite> alertBackground;
    Ref<Object> notificationDisplayRoot;
    Ref<LocalizedTextSetter> notificationText;
    float selectedOffset = 0;
    float selectedScale = 1;
    float lerpSpeed = 10;

    Vec3 iconInitialLocalScale;
    int numNotifications = 0;
    bool active = false;
    bool alert = false;
};

/// On a tab's root, for the badge sources below it. It is filled after they are created and before they start.
class MenuButtonReference : public ZBBehaviour {
public:
    Ref<MenuButton> Button;
};

/// The root of one tab.
class Menu : public ZBBehaviour {
public:
    static void Describe(Type<Menu>& type);

    [[nodiscard]] const Ref<ContentId>& Label() const { return label; }
    [[nodiscard]] const Ref<Sprite>& Icon() const { return icon; }
    [[nodiscard]] Ref<tarnex::Canvas> Canvas();

    /// In widths of the tab: 0 is in place, 1 is just off to the right.
    [[nodiscard]] float X() const;
    void SetX(float x);
    /// Covers the same share of the remaining way in every frame. A press that comes meanwhile finds the tab at the
    /// end of its way already, where the player aims at it.
    void Slide(bool hideAfterDone, float startX, float endX, float speed);
    void AnimationButtons(bool hideAfterDone);
    void Hide() { GetObject().SetActive(false); }

    Ref<tarnex::MenuButton> MenuButton;

private:
    struct Way {
        bool hideAfterDone = false;
        float endX = 0;
    };

    Sequence SlideTo(float speed);
    void Arrive();
    void ArriveBeforeAPress();

    Ref<ContentId> label;
    Ref<Sprite> icon;
    Ref<tarnex::Canvas> canvas;
    SequenceHandle slideCoroutine;
    std::optional<Way> way;
};

}  // namespace tarnex
