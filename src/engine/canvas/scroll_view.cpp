/*
 * Moves a content rectangle under a clipping viewport. A drag sets the content's position straight
 * away, while a wheel turn only adds to a distance still to go. `OnLateFrame` then travels that
 * distance, lets flung content coast or springs it back, and reports a changed position. While a
 * pointer holds the content it measures the speed for the fling instead. `TravelAlong` gives the
 * two end positions on which all of this rests.
 */
#include "engine/canvas/scroll_view.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/camera.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// Below these, in canvas units, content counts as resting and as having arrived.
constexpr float kRestingSpeed = 2;
constexpr float kArrivedDistance = 0.1f;
/// Per second: how quickly the fling speed follows the pointer, and how quickly a wheel notch is travelled.
constexpr float kFlingResponse = 20;
constexpr float kWheelResponse = 18;

/// How far content follows a pointer that pulls it past its end: ever less, and never a whole viewport.
float RubberBand(float pull, float viewLength) {
    constexpr float kGive = 0.55f;
    // In a view of 400, a pull of 100 past the end moves the content by about 48, and one of 400
    // by about 142.
    return DivideOrZero(kGive * pull * viewLength, kGive * std::abs(pull) + viewLength);
}

}  // namespace

TARNEX_REGISTER(ScrollView);

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Field<&ScrollView::direction>("direction")
        .Field<&ScrollView::viewport>("viewport")
        .Field<&ScrollView::content>("content")
        .Field<&ScrollView::elasticity>("elasticity")
        .Field<&ScrollView::inertia>("inertia")
        .Field<&ScrollView::wheelStep>("wheelStep")
        .Field<&ScrollView::onValueChanged>("onValueChanged")
        .Property<&ScrollView::HorizontalPosition, &ScrollView::SetHorizontalPosition>("horizontalPosition")
        .Property<&ScrollView::VerticalPosition, &ScrollView::SetVerticalPosition>("verticalPosition");
}

UiRect& ScrollView::Viewport() const { return viewport ? *viewport : GetRect(); }

UiRect& ScrollView::ContentRect() const { return content ? *content : *UiRect::Of(*Viewport().GetObject().Child(0)); }

void ScrollView::OnValidate() {
    Check(content || (viewport ? viewport->GetObject() : GetObject()).ChildCount() > 0, "a scroll view needs content");
}

void ScrollView::OnEnable() {
    Object& window = Viewport().GetObject();
    // Both are added only where missing, so enabling again adds no second one. The hit area gives
    // the pointer something to hit where the viewport has no graphic.
    if (!window.GetComponent<UiClip>()) window.AddComponent<UiClip>();
    if (!window.GetComponent<UiGraphic>()) window.AddComponent<HitArea>();
}

void ScrollView::OnDisable() {
    dragPointer.reset();
    StopMovement();
}

bool ScrollView::Scrolls(int axis) const {
    return direction != (axis == kHorizontal ? ScrollDirection::Vertical : ScrollDirection::Horizontal);
}

ScrollView::Travel ScrollView::TravelAlong(int axis) const {
    // In the viewport's own space and not through the world, which would fail while a popup is scaled to nothing.
    const UiRect& moved = ContentRect();
    const Rect view = Viewport().LocalRect();
    const float pivot = moved.Pivot()[axis];
    const float anchor = LerpUnclamped(moved.AnchorMin()[axis], moved.AnchorMax()[axis], pivot);
    // Content of 1000 in a view of 400, with pivot and anchor at the top, runs from 600, which
    // shows its lower end, to 0, which shows its top. Shorter content counts as being as long as
    // the view, so both ends coincide and it has nowhere to go.
    const float length = std::max(moved.Size()[axis] * moved.GetObject().LocalScale()[axis], view.Size()[axis]);
    const float atZero = length * pivot - view.Size()[axis] * anchor;
    return {atZero, atZero - (length - view.Size()[axis])};
}

Vec2 ScrollView::NormalizedPosition() const {
    Vec2 normalized{0, 1};
    for (const int axis : {kHorizontal, kVertical}) {
        const Travel travel = TravelAlong(axis);
        const float range = travel.atZero - travel.atOne;
        if (range > kArrivedDistance)
            normalized[axis] = (travel.atZero - ContentRect().AnchoredPosition()[axis]) / range;
    }
    return normalized;
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
    ScrollTo(kHorizontal, value.x);
    ScrollTo(kVertical, value.y);
}

void ScrollView::ScrollTo(int axis, float normalized) {
    if (!Scrolls(axis)) return;
    // Pending layout may still change the content's length, and with it the travel.
    Layout::Flush();
    const Travel travel = TravelAlong(axis);
    Vec2 position = ContentRect().AnchoredPosition();
    // Values outside 0 to 1 are let through, and `Coast` later brings the content back to its end.
    position[axis] = LerpUnclamped(travel.atZero, travel.atOne, normalized);
    ContentRect().SetAnchoredPosition(position);
    velocity[axis] = wheelDistance[axis] = 0;
}

void ScrollView::StopMovement() { velocity = wheelDistance = {}; }

void ScrollView::OnInitializePotentialDrag(const PointerInfo& pointer) { StopMovement(); }

void ScrollView::OnBeginDrag(const PointerInfo& pointer) {
    if (!IsActiveAndEnabled() || !pointer.camera) return;
    dragPointer = pointer.id;
    grabPoint = Viewport().ScreenToLocal(pointer.pressPosition, *pointer.camera);
    grabPosition = ContentRect().AnchoredPosition();
}

void ScrollView::OnDrag(const PointerInfo& pointer) {
    if (dragPointer != pointer.id || !pointer.camera) return;
    // Worked out from the grab each time and not from the last position, or the rubber band would
    // act on its own result.
    const Vec2 pulledTo = grabPosition + Viewport().ScreenToLocal(pointer.position, *pointer.camera) - grabPoint;
    Vec2 position = ContentRect().AnchoredPosition();
    for (const int axis : {kHorizontal, kVertical}) {
        if (!Scrolls(axis)) continue;
        position[axis] = TravelAlong(axis).Clamped(pulledTo[axis]);
        if (elasticity > 0) position[axis] += RubberBand(pulledTo[axis] - position[axis], Viewport().Size()[axis]);
    }
    ContentRect().SetAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerInfo& pointer) {
    if (dragPointer == pointer.id) dragPointer.reset();
}

void ScrollView::OnWheel(Vec2 notches) {
    // Most mice have one wheel, so it also drives a sideways list: down is onwards.
    const bool sideways = direction == ScrollDirection::Horizontal;
    wheelDistance += (sideways ? Vec2(notches.y - notches.x, 0) : -notches) * wheelStep;
    velocity = {};
}

float ScrollView::Coast(int axis, float position, float seconds) {
    const Travel travel = TravelAlong(axis);
    float& speed = velocity[axis];
    float& wheel = wheelDistance[axis];

    // Content past an end is dealt with first, and what is left of the wheel travel is dropped so
    // that it can't push against the spring.
    if (const float end = travel.Clamped(position); end != position) {
        wheel = 0;
        if (elasticity > 0 && std::abs(end - position) > kArrivedDistance) {
            return SmoothDamp(position, end, speed, elasticity, seconds);
        }
        speed = 0;
        return end;
    }
    if (wheel != 0) {
        // The part covered depends on the time passed: in a sixtieth of a second about 26% of what
        // is left, so 36 of 140. A tiny remainder is taken whole, as shrinking it by a part each
        // frame would drag on.
        const float step =
            std::abs(wheel) < kArrivedDistance ? wheel : wheel * (1 - std::exp(-kWheelResponse * seconds));
        wheel -= step;
        if (travel.Clamped(position + step) != position + step) wheel = 0;
        return travel.Clamped(position + step);
    }
    // At an inertia of 0.135, a speed of 1000 is down to 135 after one second. Elastic content may
    // coast past its end, where the spring takes over with this same speed.
    speed *= std::pow(inertia, seconds);
    if (std::abs(speed) < kRestingSpeed) speed = 0;
    position += speed * seconds;
    return elasticity > 0 ? position : travel.Clamped(position);
}

void ScrollView::OnLateFrame() {
    Layout::Flush();
    UiRect& moved = ContentRect();
    Vec2 position = moved.AnchoredPosition();
    const float seconds = Time::RealDelta();
    if (seconds > 0 && dragPointer) {
        // Smoothed, so that one uneven frame doesn't decide the fling. A pointer held still before
        // letting go brings the speed down.
        velocity = Lerp(velocity, (position - lastPosition) / seconds, 1 - std::exp(-kFlingResponse * seconds));
    } else if (seconds > 0) {
        for (const int axis : {kHorizontal, kVertical}) {
            if (Scrolls(axis)) position[axis] = Coast(axis, position[axis], seconds);
        }
        if (position != moved.AnchoredPosition()) moved.SetAnchoredPosition(position);
    }
    // Kept up to date without a drag too, so that the first frame of the next one doesn't count
    // older movement.
    lastPosition = position;

    const Vec2 normalized = NormalizedPosition();
    // `reported` starts out empty, so the first late frame fires as well. It is stored before
    // firing, so a handler that scrolls is answered in a later frame.
    if (std::exchange(reported, normalized) != normalized) onValueChanged.Fire(normalized);
}

}  // namespace tarnex
