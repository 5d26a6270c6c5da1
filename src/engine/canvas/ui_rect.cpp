/*
 * Works out an interface element's rectangle from anchors, pivot, position and size, and writes
 * the result into its object's local position. Authored turns the stored fields into a Geometry;
 * Current adds what a layout has driven and what other code has moved. The setters, the layout
 * calls and Refresh all go through Change, which edits that Geometry, stores it back and hands it
 * to Place. Place moves the object and, if the rectangle came out different, refreshes the
 * rectangles below before it tells the object's components. Children read their parent's placed
 * rectangle, so the parent has to be placed first.
 */
#include "engine/canvas/ui_rect.h"

#include <algorithm>

#include "engine/canvas/enabled_components.h"
#include "engine/canvas/layout.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/vertex.h"
#include "engine/text/align.h"

namespace tarnex {
namespace {

constexpr Anchors kCenterAnchors{{0.5f, 0.5f}, {0.5f, 0.5f}};
constexpr Anchors kStretchAnchors{{0, 0}, {1, 1}};

constexpr std::pair<std::string_view, Anchors> kStretchPresets[] = {
    {"Stretch", kStretchAnchors},
    {"StretchTop", {{0, 1}, {1, 1}}},
    {"StretchBottom", {{0, 0}, {1, 0}}},
    {"StretchLeft", {{0, 0}, {0, 1}}},
    {"StretchRight", {{1, 0}, {1, 1}}},
    {"StretchWidth", {{0, 0.5f}, {1, 0.5f}}},
    {"StretchHeight", {{0.5f, 0}, {0.5f, 1}}},
};

// Alignment names are tried first and give a point, with both corners equal; the table then gives
// the spans. The y axis points up, so StretchTop is the line from (0, 1) to (1, 1).
Anchors AnchorPreset(const std::string& name) {
    if (const auto place = ParseEnum<Align>(name)) return {AlignFractions(*place), AlignFractions(*place)};
    for (const auto& [presetName, anchors] : kStretchPresets) {
        if (presetName == name) return anchors;
    }
    Fail("'" + name + "' is no anchor preset such as TopLeft, Center, Stretch or StretchTop");
}

/// Two numbers stand for four by being used twice.
Vec4 TwoOrFourNumbers(const Json& json) {
    Check(json.IsArray() && (json.Size() == 2 || json.Size() == 4), "expected two or four numbers");
    // The index of the second pair: 0 for two numbers, which reads the first pair again, and 2 for
    // four. As edges, [8, 4] becomes left 8, bottom 4, right 8, top 4.
    const int second = static_cast<int>(json.Size()) - 2;
    return {json[0].AsFloat(), json[1].AsFloat(), json[second].AsFloat(), json[second + 1].AsFloat()};
}

/// What hangs on an edge of its parent turns about that edge.
Vec2 NaturalPivot(const Anchors& anchors) {
    // TopLeft anchors are (0, 1) twice, so x gives 0 and y gives 1, the upper left corner.
    // StretchTop runs from 0 to 1 in x and gets 0.5 there.
    const auto along = [](float min, float max) { return max == 0 ? 0 : min == 1 ? 1 : 0.5f; };
    return {along(anchors.min.x, anchors.max.x), along(anchors.min.y, anchors.max.y)};
}

}  // namespace

TARNEX_REGISTER(UiRect);

void Edges::LoadContent(const Json& json, const LoadContext& context) {
    const Vec4 sides = json.IsNumber() ? Vec4(1, 1, 1, 1) * json.AsFloat() : TwoOrFourNumbers(json);
    *this = {sides.x, sides.y, sides.z, sides.w};
}

void Anchors::LoadContent(const Json& json, const LoadContext& context) {
    if (json.IsString()) {
        *this = AnchorPreset(json.AsString());
    } else {
        const Vec4 corners = TwoOrFourNumbers(json);
        *this = {{corners.x, corners.y}, {corners.z, corners.w}};
    }
}

void UiRect::Describe(Type<UiRect>& type) {
    type.Field<&UiRect::anchor>("anchor")
        .Field<&UiRect::pivot>("pivot")
        .Field<&UiRect::position>("position")
        .Field<&UiRect::size>("size")
        .Field<&UiRect::margins>("margins")
        .Field<&UiRect::placedPosition>("placedPosition")  // Not for content; copies need it.
        .Property<&UiRect::AnchorMin, &UiRect::SetAnchorMin>("anchorMin")
        .Property<&UiRect::AnchorMax, &UiRect::SetAnchorMax>("anchorMax")
        .Property<&UiRect::Pivot, &UiRect::SetPivot>("pivot")
        .Property<&UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition>("position")
        .Property<&UiRect::SizeDelta, &UiRect::SetSizeDelta>("size");
}

Ref<UiRect> UiRect::Of(Object& object) {
    const Ref<UiRect> rect = object.GetComponent<UiRect>();
    return rect ? rect : object.AddComponent<UiRect>();
}

// The rectangle around its own pivot, which lies at the origin. In a parent 200 wide, anchors 0 to
// 1 with a size delta of -20 give a width of 180, and pivot 0.5 puts it from -90 to 90.
Rect UiRect::RectFor(const Geometry& geometry, const Rect& parent) {
    const Vec2 extent = parent.Size() * (geometry.anchors.max - geometry.anchors.min) + geometry.sizeDelta;
    return {-extent * geometry.pivot, extent};
}

// The pivot's fraction applied to the area between the anchors, in the parent's coordinates. The
// anchored position is measured from here, so changing anchors or pivot also moves this point.
Vec2 UiRect::AnchorPoint(const Geometry& geometry, const Rect& parent) {
    return parent.PointAt(geometry.anchors.min + (geometry.anchors.max - geometry.anchors.min) * geometry.pivot);
}

Rect UiRect::ParentRect() const {
    const Ref<Object> parent = GetObject().Parent();
    // Objects without a rectangle are passed over, as RefreshBelow does on the way down.
    const Ref<UiRect> rect = parent ? parent->GetComponent<UiRect>(Reach::Parents) : nullptr;
    return rect ? rect->LocalRect() : Rect();
}

// Fills in what was left out: a given size means centred anchors, no size means filling the
// parent, and the pivot follows from the anchors.
UiRect::Geometry UiRect::Authored() const {
    Geometry geometry{anchor.value_or(size ? kCenterAnchors : kStretchAnchors), {}, position, size.value_or(Vec2())};
    geometry.pivot = pivot.value_or(NaturalPivot(geometry.anchors));
    // Margins push inwards. With 8 on each side and pivot (0, 1), the position moves by 8 in x and
    // by 8 - 16 = -8 in y. With pivot 0.5 the two sides cancel out.
    geometry.position += Vec2(margins.left, margins.bottom) - margins.Sum() * geometry.pivot;
    for (const int axis : {kHorizontal, kVertical}) {
        // Along a stretched axis the margins also take away from the length; between equal anchors
        // the size stays as given.
        if (geometry.anchors.min[axis] != geometry.anchors.max[axis]) geometry.sizeDelta[axis] -= margins.Sum()[axis];
    }
    return geometry;
}

UiRect::Geometry UiRect::Current() const {
    Geometry geometry = Authored();
    // The id is unset until the first placement, so a new rectangle doesn't count as reparented. A
    // length driven under the old parent no longer holds under the new one.
    const bool reparented = placedParent && placedParent != GetObject().Parent().Id();
    for (const int axis : {kHorizontal, kVertical}) {
        if (drivenSize[axis] && !reparented) geometry.sizeDelta[axis] = *drivenSize[axis];
    }

    const Vec2 local = GetObject().LocalPosition().XY();
    // An untouched object is where Place left it, so the stored geometry holds. Otherwise the
    // position is worked back from where the object is now.
    if (local == placedPosition) return geometry;
    const Rect parent = ParentRect();
    geometry.position = local - AnchorPoint(geometry, parent);
    // It kept its place in the world under a new parent, so it keeps its size too.
    if (reparented && !placedRect.IsEmpty()) geometry.sizeDelta += placedRect.Size() - RectFor(geometry, parent).Size();
    return geometry;
}

template <class Edit>
void UiRect::Change(Edit edit) {
    Geometry geometry = Current();
    const Vec2 oldOwnSize = OwnSize();
    edit(geometry);

    Vec2 ownSize = oldOwnSize;
    for (const int axis : {kHorizontal, kVertical}) {
        // Still the driven length, so the own size stays as it was. With own size 100 driven to
        // 80, a new pivot leaves 80 and keeps the 100, while a size delta of 120 ends the drive
        // and becomes the own size.
        if (drivenSize[axis] == geometry.sizeDelta[axis]) continue;
        drivenSize[axis].reset();
        ownSize[axis] = geometry.sizeDelta[axis];
    }
    anchor = geometry.anchors;
    pivot = geometry.pivot;
    position = geometry.position;
    size = ownSize;
    // The position and size now contain the margins; keeping them would apply them a second time
    // in Authored.
    margins = {};
    if (ownSize != oldOwnSize) Layout::MarkDirty(GetObject());
    Place(geometry);
}

void UiRect::Place(const Geometry& geometry) {
    Object& object = GetObject();
    const Rect parent = ParentRect();
    placedParent = object.Parent().Id();
    // Noted before the object moves, so that Current takes the new position for this rectangle's
    // own and not for a move from outside.
    placedPosition = AnchorPoint(geometry, parent) + geometry.position;
    if (object.LocalPosition().XY() != placedPosition)
        object.SetLocalPosition({placedPosition, object.LocalPosition().z});

    const Rect rect = RectFor(geometry, parent);
    // The rectangle is relative to the pivot, so a mere move leaves it equal and the work stops
    // here. Children move along with their object anyway.
    if (std::exchange(placedRect, rect) == rect) return;
    RefreshBelow(object);
    ForEachEnabled<UiComponent>(object, [](UiComponent& component) {
        // One component's exception is logged and the rest are still told. The enabled state is
        // tested for each, since an earlier callback may have changed it.
        try {
            if (component.IsActiveAndEnabled()) component.OnRectChanged();
        } catch (...) {
            LogCurrentException(component.ToString());
        }
    });
}

// An edit that changes nothing still runs through Current and Place, and so picks up a new parent
// size, a new parent or an outside move.
void UiRect::Refresh() {
    Change([](Geometry&) {});
}

void UiRect::RefreshBelow(const Object& object) {
    for (int i = 0; i < object.ChildCount(); ++i) {
        const Object& child = *object.Children()[i];
        // An inactive child is left alone; its OnEnable refreshes it later.
        if (!child.ActiveInHierarchy()) continue;
        if (const Ref<UiRect> rect = child.GetComponent<UiRect>()) {
            rect->Refresh();
        } else {
            RefreshBelow(child);
        }
    }
}

void UiRect::OnEnable() {
    Refresh();
    Layout::MarkDirty(GetObject());
}

void UiRect::OnDisable() { Layout::MarkDirty(GetObject()); }

void UiRect::OnParentChanged() { Refresh(); }

void UiRect::SetAnchorMin(Vec2 value) {
    Change([&](Geometry& geometry) { geometry.anchors.min = value; });
}

void UiRect::SetAnchorMax(Vec2 value) {
    Change([&](Geometry& geometry) { geometry.anchors.max = value; });
}

void UiRect::SetPivot(Vec2 value) {
    Change([&](Geometry& geometry) { geometry.pivot = value; });
}

void UiRect::SetAnchoredPosition(Vec2 value) {
    Change([&](Geometry& geometry) { geometry.position = value; });
}

void UiRect::SetSizeDelta(Vec2 value) {
    Change([&](Geometry& geometry) { geometry.sizeDelta = value; });
}

// With position 0, size delta -20 and pivot 0.5 this is 10, and OffsetMax is 10 - 20 = -10: ten
// units inside the parent on either side.
Vec2 UiRect::OffsetMin() const {
    const Geometry geometry = Current();
    return geometry.position - geometry.sizeDelta * geometry.pivot;
}

Vec2 UiRect::OffsetMax() const { return OffsetMin() + SizeDelta(); }

void UiRect::SetOffsetMin(Vec2 value) { SetOffsets(value, OffsetMax()); }

void UiRect::SetOffsetMax(Vec2 value) { SetOffsets(OffsetMin(), value); }

// The inverse of OffsetMin and OffsetMax. From 10 and -10 come size delta -20 and, with pivot 0.5,
// position 10 - 10 = 0.
void UiRect::SetOffsets(Vec2 min, Vec2 max) {
    Change([&](Geometry& geometry) {
        geometry.sizeDelta = max - min;
        geometry.position = min + geometry.sizeDelta * geometry.pivot;
    });
}

void UiRect::SetSize(Vec2 value) { SetSizeDelta(value - ParentRect().Size() * (AnchorMax() - AnchorMin())); }

void UiRect::SetSizeAlong(int axis, float length) {
    const float delta = length - ParentRect().Size()[axis] * (AnchorMax() - AnchorMin())[axis];
    // Asking again for what a layout has overruled would make the two take turns for ever.
    if (drivenSize[axis] && OwnSize()[axis] == delta) return;
    Change([&](Geometry& geometry) { geometry.sizeDelta[axis] = delta; });
}

void UiRect::DriveSize(int axis, float length) {
    Change([&](Geometry& geometry) {
        const float span = ParentRect().Size()[axis] * (geometry.anchors.max - geometry.anchors.min)[axis];
        // Both must get the same value: Change compares them to tell a driven length from one that
        // was asked for.
        drivenSize[axis] = geometry.sizeDelta[axis] = length - span;
    });
}

// Replaces the anchors on this axis with the parent's left or top edge, so the size delta is the
// whole length.
void UiRect::DrivePlace(int axis, float start, float length) {
    Change([&](Geometry& geometry) {
        const bool downwards = axis == kVertical;
        geometry.anchors.min[axis] = geometry.anchors.max[axis] = downwards ? 1 : 0;
        // Vertical distances count down from the top. Start 10, length 30 and pivot 0.5 give -10 -
        // 30 + 15 = -25, which covers -40 to -10.
        geometry.position[axis] = (downwards ? -start - length : start) + length * geometry.pivot[axis];
        drivenSize[axis] = geometry.sizeDelta[axis] = length;
    });
}

Rect UiRect::WorldRect() const { return Affine2::From(GetObject().LocalToWorld()).Around(LocalRect()); }

bool UiRect::ContainsWorldPoint(Vec2 point) const {
    // Flat, like the drawing: a card that is turned about y is hit where it shows.
    const Affine2 toWorld = Affine2::From(GetObject().LocalToWorld());
    const float area = Cross(toWorld.xAxis, toWorld.yAxis);
    const Vec2 offset = point - toWorld.origin;
    // Solves offset = x * xAxis + y * yAxis for the local point. Turned 180 degrees about y, xAxis
    // is (-1, 0) and the area -1, so an offset of (3, 2) becomes (-3, 2). An area of 0 means that
    // the rectangle is seen edge on and can't be hit.
    return area != 0 && LocalRect().Contains(Vec2(Cross(offset, toWorld.yAxis), Cross(toWorld.xAxis, offset)) / area);
}

Vec3 UiRect::ScreenToWorld(Vec2 screen, const Camera& camera) const {
    return camera.ScreenToWorld(screen).WithZ(GetObject().Position().z);
}

Vec2 UiRect::ScreenToLocal(Vec2 screen, const Camera& camera) const {
    return GetObject().InverseTransformPoint(ScreenToWorld(screen, camera)).XY();
}

UiRect& UiComponent::GetRect() const {
    // Looked up on first use and then kept. The first call may add a UiRect to the object.
    if (!ownRect) ownRect = UiRect::Of(GetObject());
    return *ownRect;
}

}  // namespace tarnex
