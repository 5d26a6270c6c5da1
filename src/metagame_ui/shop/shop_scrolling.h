#pragma once

#include "events/serializable_event.h"
#include "ui/pointer/pointer_handlers.h"

namespace tarnex {

class ContentId;
class LocalizedTextSetter;
class MenuLauncher;
class SceneElementReference;

/// Pans across the whole shop on the player's first visit, and stops where a press, the wheel or a mouse moving over
/// the sections catches it.
class ScrollThroughShop final : public ZBBehaviour {
public:
    static constexpr std::string_view kVisitedKey = "PlayerPrefs.Visited.Store";

    static void Describe(Type<ScrollThroughShop>& type);

private:
    void OnEnable() override;
    Sequence Pan();
    [[nodiscard]] bool IsOverSections(Vec2 screen) const;

    /// Screen pixels the pointer may drift while the pan goes on: a hand resting on the mouse is not aiming yet.
    static constexpr float kStill = 4;
    /// Seconds between the shop's opening and the pan.
    static constexpr float kWait = 0.1f;

    Ref<ScrollView> rect;
    float panTime = 1.5f;
};

/// Scrolls to one section when the launcher on its object has opened the shop.
class ShopRectScroller final : public ZBBehaviour {
public:
    static void Describe(Type<ShopRectScroller>& type);

private:
    void OnCreate() override;
    void OnMenuLoaded(Ref<Object> menu, bool transition);
    void Scroll();

    Ref<SceneElementReference> scrollTo;
    float timeBeforeScrolling = 0;
    float tweenTimeForScroll = 0.5f;
    /// Above 0 it scrolls further than to the section.
    float customScale = 0;
    Ref<MenuLauncher> launcher;
    Ref<ScrollView> rect;
};

/// Titles the shop after the last section that begins left of the screen's middle, or after the section that a
/// launcher scrolled to: on a wide screen the last sections never reach the middle.
class ShopScrollHandler final : public ScrollHandler {
public:
    struct DividerInfo {
        static void Describe(Type<DividerInfo>& type);

        Ref<Object> Transform;
        Ref<tarnex::ContentId> ContentId;
        EmptyEvent OnShow;
    };

    static void Describe(Type<ShopScrollHandler>& type);

    WiredEvent<Vec2> OnScrollEvent;

    /// Gives the shop the title of `section` once the view stands at `position`, until it is scrolled elsewhere.
    void TitleOnArrival(const Ref<Object>& section, float position);

private:
    void OnStart() override;
    void OnScroll(Vec2 position) override;
    Sequence Rewind();

    void UpdateTitle(float position);
    void ShowTitle(DividerInfo& divider);

    std::vector<DividerInfo> allDividers;
    Ref<LocalizedTextSetter> titleLabel;
    Ref<Object> arrivalSection;
    float arrivalPosition = 0;
};

}  // namespace tarnex
