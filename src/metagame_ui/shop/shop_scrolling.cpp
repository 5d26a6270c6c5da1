#include "metagame_ui/shop/shop_scrolling.h"

#include <cmath>
#include <ranges>

#include "base/preferences.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/scroll_view.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "localization/localized_text_setter.h"
#include "metagame/funds.h"
#include "utilities/scene_elements.h"
#include "utilities/timers.h"

namespace tarnex {

TARNEX_REGISTER(ScrollThroughShop);

void ScrollThroughShop::Describe(Type<ScrollThroughShop>& type) {
    type.ComponentRef<&ScrollThroughShop::rect>("rect").Field<&ScrollThroughShop::panTime>("panTime");
}

void ScrollThroughShop::OnEnable() {
    if (Preferences::GetString(kVisitedKey).empty()) StartSequence(Pan());
}

Sequence ScrollThroughShop::Pan() {
    rect->SetHorizontalPosition(1);
    // A player who presses while it pans means what is under the pointer, which would slide away before the release;
    // one who turns the wheel, or moves the mouse over the sections, is aiming at a section already, which the pan
    // would carry off. So is one who does so in the moment before it starts, as the tab slides in. The mouse is
    // measured from where it rested when the shop opened, on its button or a shortcut: one that only leaves the button
    // is not aiming yet.
    const Vec2 pointer = Input::PointerPosition();
    const auto aims = [this, pointer] {
        const Vec2 now = Input::PointerPosition();
        return Input::PointerDown() || Input::PointerHeld() || Input::Wheel() != Vec2{} ||
               (Distance(now, pointer) > kStill && IsOverSections(now));
    };
    // The menu's first frame, in which every tab is active, is no visit however long it takes.
    co_await NextFrame();
    for (const float start = Time::Now() + kWait; Time::Now() < start;) {
        if (aims()) co_return;
        co_await NextFrame();
    }
    // A launcher has sent the player to a section meanwhile: its scroll may be over already after a long frame.
    if (!Preferences::GetString(kVisitedKey).empty() || aims()) co_return;
    Preferences::SetString(kVisitedKey, "visited");
    rect->SetHorizontalPosition(1);
    Tweens::ScrollX(rect, 0, panTime).SetEase(Ease::InOutSine);
    while (Tweens::IsTweening(rect)) {
        if (aims()) {
            Tweens::Kill(rect);
            co_return;
        }
        co_await NextFrame();
    }
}

bool ScrollThroughShop::IsOverSections(Vec2 screen) const {
    const Ref<Canvas> canvas = GetComponent<Canvas>(Reach::Parents);
    const Ref<Camera> camera = canvas ? canvas->GetCamera() : nullptr;
    const UiRect& viewport = rect->Viewport();
    return camera && viewport.ContainsWorldPoint(viewport.ScreenToWorld(screen, *camera).XY());
}

TARNEX_REGISTER(ShopRectScroller);

void ShopRectScroller::Describe(Type<ShopRectScroller>& type) {
    type.Field<&ShopRectScroller::scrollTo>("scrollTo")
        .Field<&ShopRectScroller::timeBeforeScrolling>("timeBeforeScrolling")
        .Field<&ShopRectScroller::tweenTimeForScroll>("tweenTimeForScroll")
        .Field<&ShopRectScroller::customScale>("customScale")
        .ComponentRef<&ShopRectScroller::launcher>("launcher");
}

void ShopRectScroller::OnCreate() {
    ZBBehaviour::OnCreate();
    launcher->OnMenuLoaded += {this, &ShopRectScroller::OnMenuLoaded};
}

void ShopRectScroller::OnMenuLoaded(Ref<Object> menu, bool transition) {
    rect = menu->GetComponent<ScrollView>(Reach::Children);
    // A player sent to one section has had the first visit, and is not to be carried across the shop by its pan.
    Preferences::SetString(ScrollThroughShop::kVisitedKey, "visited");
    if (transition) rect->SetHorizontalPosition(0);
    Singletons().Get<TimerUtility>()->SetTimer(timeBeforeScrolling, {this, &ShopRectScroller::Scroll});
}

void ShopRectScroller::Scroll() {
    const Ref<UiRect> section = UiRect::Of(*SceneElements::Get(scrollTo));
    // A narrow section is centred, or its neighbour would give the shop its title.
    const float spare = std::max(0.0f, rect->Viewport().Width() - section->Width());
    const float left = section->AnchoredPosition().x - section->Width() * section->Pivot().x - spare / 2;
    const float range = rect->ContentRect().Width() - rect->Viewport().Width() * (customScale + 1);
    const float position = range > 0 ? Clamp01(left / range) : 0;
    Tweens::Kill(rect);
    Tweens::ScrollX(rect, position, tweenTimeForScroll);
    if (const auto titles = rect->GetComponent<ShopScrollHandler>())
        titles->TitleOnArrival(section->GetObject(), position);
}

void ShopScrollHandler::DividerInfo::Describe(Type<DividerInfo>& type) {
    type.Field<&DividerInfo::Transform>("Transform")
        .Field<&DividerInfo::ContentId>("ContentId")
        .Field<&DividerInfo::OnShow>("OnShow");
}

TARNEX_REGISTER(ShopScrollHandler);

void ShopScrollHandler::Describe(Type<ShopScrollHandler>& type) {
    type.Field<&ShopScrollHandler::allDividers>("allDividers")
        .Field<&ShopScrollHandler::titleLabel>("titleLabel")
        .Field<&ShopScrollHandler::OnScrollEvent>("OnScrollEvent");
}

void ShopScrollHandler::OnStart() {
    ScrollHandler::OnStart();
    StartSequence(Rewind());
}

Sequence ShopScrollHandler::Rewind() {
    co_await EndOfFrame();
    scrollRect->SetHorizontalPosition(0);
}

void ShopScrollHandler::TitleOnArrival(const Ref<Object>& section, float position) {
    arrivalSection = section;
    arrivalPosition = position;
    // A view that is already there reports no scroll.
    UpdateTitle(scrollRect->HorizontalPosition());
}

void ShopScrollHandler::ShowTitle(DividerInfo& divider) {
    titleLabel->SetContentId(divider.ContentId);
    divider.OnShow.Invoke();
}

void ShopScrollHandler::OnScroll(Vec2 position) {
    OnScrollEvent.Fire(position);
    UpdateTitle(position.x);
}

void ShopScrollHandler::UpdateTitle(float position) {
    if (arrivalSection && std::abs(position - arrivalPosition) < 0.001f) {
        for (DividerInfo& divider : allDividers) {
            if (divider.Transform->IsInside(*arrivalSection)) return ShowTitle(divider);
        }
    }
    // Measured from the view's middle, since the whole tab slides in from the side.
    const float middle = scrollRect->Viewport().WorldRect().Center().x;
    for (DividerInfo& divider : allDividers | std::views::reverse) {
        if (divider.Transform->ActiveInHierarchy() && divider.Transform->Position().x < middle)
            return ShowTitle(divider);
    }
}

}  // namespace tarnex
