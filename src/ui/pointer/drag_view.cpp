/*
 * Shows a ghost that follows the pointer during a drag, leans towards the nearest accepting target
 * and, on release, settles there or flies back to the item. Events from the registered items set
 * the state and the goal positions, and the per-frame update blends between them and moves the
 * ghost. The object's active flag also tells that a ghost is still in use, so a new drag first
 * finishes the previous one.
 */
#include "ui/pointer/drag_view.h"

#include "engine/graphics/camera.h"
#include "ui/pointer/drag_handler.h"

namespace tarnex {
namespace {

constexpr float kArrivalDistance = 0.02f;

}  // namespace

// `SnapTarget` is cast across to the component that implements it. The reference form throws for
// an implementer that is no component, instead of yielding null.
Ref<Object> SnapTarget::SnapObject() const { return dynamic_cast<const Component&>(*this).GetObject(); }

TARNEX_REGISTER(DragView);

void DragView::Describe(Type<DragView>& type) {
    type.Field<&DragView::snapRadius>("snapRadius")
        .Field<&DragView::lerpSpeed>("lerpSpeed")
        .Field<&DragView::snappingControlFade>("snappingControlFade")
        .Field<&DragView::controlFadeLerp>("controlFadeLerp")
        .Field<&DragView::hideAnimationTime>("hideAnimationTime")
        .Field<&DragView::OnBeginDrag>("OnBeginDrag")
        .Field<&DragView::OnEndDrag>("OnEndDrag")
        .Field<&DragView::OnEndDragAnimation>("OnEndDragAnimation");
}

void DragView::OnCreate() {
    ZBBehaviour::OnCreate();
    // One that content keeps inactive is only created by its first drag.
    if (!origin) GetObject().SetActive(false);
}

void DragView::OnDisable() {
    // Still set when a parent was switched off, which cuts the drag short. When this class hides
    // the ghost itself, the flag is already cleared and there is nothing left to finish.
    if (!GetObject().ActiveSelf()) return;
    GetObject().SetActive(false);
    FinishOrigin();
}

void DragView::RegisterItem(const Ref<Object>& item, bool snapTarget) {
    if (const Ref<DragHandler> handler = item->GetComponent<DragHandler>()) {
        handler->OnDragStart += {this, &DragView::BeginDrag};
        handler->OnDragEvt += {this, &DragView::Drag};
        handler->OnDragEnd += {this, &DragView::TryEndDrag};
    }
    if (!snapTarget) return;
    const Ref<SnapTarget> target = item->GetComponent<SnapTarget>();
    Assert(target, "% has no SnapTarget.", item->Path());
    snapTargets.push_back(target);
}

void DragView::BeginDrag(const PointerInfo& pointer) {
    if (GetObject().ActiveSelf()) FinishOrigin();
    origin = pointer.dragged;
    GetObject().SetActive(true);
    // A fly-back or delayed hide left from the previous drag would otherwise hide the ghost during
    // this one.
    StopAllSequences();

    // Null entries go first, because the filter below calls into each target.
    std::erase(snapTargets, nullptr);
    currentSnapTargets = snapTargets;
    // Asked once per drag, so a target that changes its answer midway is treated as before until
    // the next drag.
    std::erase_if(currentSnapTargets, [&](const Ref<SnapTarget>& target) { return !target->AcceptsSnap(origin); });

    UiRect::Of(GetObject())->SetSize(UiRect::Of(*origin)->Size());
    currentMouse = origin->Position().XY();
    positionTarget = lerpedTarget = GetMouse(pointer);
    // Keeps the ghost from jumping to the pointer. With the item at (10, 4) and the pointer at (9,
    // 3), the offset is (1, 1), and moving the pointer to (12, 3) puts the ghost at (13, 4).
    offset = currentMouse - positionTarget;
    MoveTo(currentMouse);
    controlFade = 0;
    snapState = SnapState::Dragging;
    refused = false;
    OnBeginDrag.Invoke(origin);
}

void DragView::Drag(const PointerInfo& pointer) {
    currentMouse = GetMouse(pointer) + offset;
    // The target is the one under the pointer: the ghost's middle lies wherever the item was taken up.
    const Ref<Object> target = NearestTarget(GetMouse(pointer));
    snapState = target ? SnapState::SnapPreviewing : SnapState::Dragging;
    positionTarget = target ? target->Position().XY() : currentMouse;
}

void DragView::TryEndDrag(const PointerInfo& pointer) {
    // A ghost that is already hidden has had its drag finished by `OnDisable`.
    if (!GetObject().ActiveInHierarchy()) return;
    snapState = SnapState::Snapping;
    if (const Ref<Object> target = NearestTarget(GetMouse(pointer))) return EndDrag(target);
    refused = true;
    StartSequence(FlyBack());
}

void DragView::OnFrame() {
    const float previewFade = snapState == SnapState::SnapPreviewing ? snappingControlFade : 0;
    controlFade =
        Lerp(controlFade, snapState == SnapState::Snapping ? 1 : previewFade, controlFadeLerp * Time::Delta());
    lerpedTarget = Lerp(lerpedTarget, positionTarget, lerpSpeed * Time::Delta());
    // At a `controlFade` of 0 the ghost sits at the pointer's position, and at 1 on the smoothed
    // target. With 0.25, a pointer at x = 0 and a target at x = 8, it is drawn at 2.
    MoveTo(Lerp(currentMouse, lerpedTarget, controlFade));
}

Vec2 DragView::GetMouse(const PointerInfo& pointer) const {
    return pointer.camera ? UiRect::Of(GetObject())->ScreenToWorld(pointer.position, *pointer.camera).XY() : Vec2();
}

Ref<Object> DragView::NearestTarget(Vec2 point) const {
    Ref<SnapTarget> nearest;
    // Squared like the distances it is compared with. With a radius of 2, a target 1.5 away gives
    // 2.25 against 4 and is taken, while one exactly 2 away is not. On a tie the earlier target
    // stays, and a null one never wins.
    float best = snapRadius * snapRadius;
    for (const Ref<SnapTarget>& target : currentSnapTargets) {
        const float distance = target ? (target->Position() - point).LengthSquared() : kInfinity;
        if (distance >= best) continue;
        best = distance;
        nearest = target;
    }
    return nearest ? nearest->SnapObject() : nullptr;
}

void DragView::MoveTo(Vec2 point) const { GetObject().SetPosition({point, GetObject().Position().z}); }

Sequence DragView::FlyBack() {
    while (origin && Distance(GetObject().Position().XY(), origin->Position().XY()) > kArrivalDistance) {
        // Read anew each frame, since the item may move meanwhile. `OnFrame` does the actual
        // moving.
        positionTarget = origin->Position().XY();
        co_await NextFrame();
    }
    // If the item is gone, there is nothing to report as the end of the drag, so the ghost is just
    // hidden.
    origin ? EndDrag(origin) : GetObject().SetActive(false);
}

void DragView::EndDrag(const Ref<Object>& endObject) {
    StartSequence(HideLater(endObject));
    FinishOrigin();
    OnEndDrag.Invoke(endObject);
}

Sequence DragView::HideLater(Ref<Object> endObject) {
    // `OnFrame` keeps running during the wait and draws the ghost on towards its target.
    co_await Seconds(hideAnimationTime);
    OnEndDragAnimation.Invoke(endObject);
    GetObject().SetActive(false);
}

void DragView::FinishOrigin() const {
    if (origin) origin->GetComponent<DragHandler>()->OnDragEndAnimation.Invoke();
}

}  // namespace tarnex
