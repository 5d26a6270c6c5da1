/*
 * Fits canvases to their cameras, draws their object trees and finds the graphics under the
 * pointer. Each frame's layout phase sizes the enabled canvases and then flushes layout; drawing
 * and raycasting later walk the tree from each canvas's own object. Both walks share one rule for
 * which children belong to a canvas, so a nested canvas that sorts itself is left to its own walk.
 * Groups, clips and raycasters are looked up during the walks, so changes to them need no notice.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/controls.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/camera.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

constexpr float kCanvasDistance = 10;
constexpr float kCanvasScaleWithoutCamera = 0.01f;
/// How far outlines, shadows and overflowing text may reach beyond a rectangle, in canvas units.
constexpr float kOverhang = 64;

std::vector<Ref<Canvas>> enabledCanvases;

const FrameTask kUpdateCanvases(Phase::Layout, &Canvas::UpdateAll);

/// Whether a child is drawn and hit as part of the canvas that its parent belongs to.
bool StaysInCanvas(const Object& child) {
    // A disabled nested canvas hides its whole branch. One that sorts itself is skipped because it
    // would otherwise be drawn twice.
    if (!child.ActiveSelf()) return false;
    const Ref<Canvas> nested = child.GetComponent<Canvas>();
    return !nested || (nested->Enabled() && !nested->SortsItself());
}

float GroupAlpha(const Object& object) {
    const CanvasGroup* group = FindEnabled<CanvasGroup>(object);
    return group ? Clamp01(group->Alpha()) : 1;
}

bool LetsRaysThrough(const Object& object) {
    const CanvasGroup* group = FindEnabled<CanvasGroup>(object);
    const Ref<Raycaster> raycaster = object.GetComponent<Raycaster>();
    return (group && !group->BlocksRaycasts()) || (raycaster && !raycaster->Enabled());
}

void DrawGraphic(DrawList& list, UiGraphic& graphic, float alpha, const std::optional<Rect>& clip) {
    UiDrawing drawing{Affine2::From(graphic.GetObject().LocalToWorld()), graphic.GetRect().LocalRect(),
                      graphic.GetColor() * graphic.Tint()};
    drawing.color.a *= alpha;
    if (drawing.color.a <= 0) return;
    // An empty rectangle says nothing about where its graphic draws.
    if (clip && !drawing.rect.IsEmpty() && !clip->Overlaps(drawing.toWorld.Around(drawing.rect.Expanded(kOverhang)))) {
        return;
    }
    // Shadows go first, to lie beneath. Their alpha is multiplied by the graphic's, so 0.5 on a
    // graphic at 0.4 gives 0.2.
    ForEachEnabled<UiShadow>(graphic.GetObject(), [&](const UiShadow& shadow) {
        UiDrawing beneath{drawing.toWorld, drawing.rect, shadow.color.WithAlpha(shadow.color.a * drawing.color.a),
                          true};
        // The offset goes through the transform, so a shadow turns and scales with its graphic.
        beneath.toWorld.origin = drawing.toWorld(shadow.offset);
        graphic.Draw(list, beneath);
    });
    graphic.Draw(list, drawing);
}

// `alpha` and `clip` are passed by value, so what one branch changes doesn't reach its siblings.
void DrawUiTree(DrawList& list, const Object& object, float alpha, std::optional<Rect> clip) {
    alpha *= GroupAlpha(object);
    if (alpha <= 0 || object.LocalScale().XY() == Vec2{}) return;

    ForEachEnabled<UiGraphic>(object, [&](UiGraphic& graphic) { DrawGraphic(list, graphic, alpha, clip); });
    if (object.Children().empty()) return;

    const UiClip* clipper = FindEnabled<UiClip>(object);
    // Comes after the object's own graphics, which are therefore not cut. `clip` is only for
    // skipping graphics out of view; the draw list does the cutting, and needs one PopClip for
    // each PushClip.
    if (clipper) {
        const Rect area = clipper->GetRect().WorldRect();
        clip = clip ? clip->Intersection(area) : area;
        list.PushClip(area);
    }
    for (const Object* child : object.Children()) {
        if (StaysInCanvas(*child)) DrawUiTree(list, *child, alpha, clip);
    }
    if (clipper) list.PopClip();
}

/// Adds the hits in drawing order.
void RaycastUiTree(const Object& object, Vec2 point, std::vector<Ref<UiGraphic>>& hits) {
    if (LetsRaysThrough(object)) return;
    ForEachEnabled<UiGraphic>(object, [&](UiGraphic& graphic) {
        if (graphic.raycastTarget && graphic.GetRect().ContainsWorldPoint(point)) hits.emplace_back(graphic);
    });
    const UiClip* clipper = FindEnabled<UiClip>(object);
    if (clipper && !clipper->GetRect().ContainsWorldPoint(point)) return;
    for (const Object* child : object.Children()) {
        if (StaysInCanvas(*child)) RaycastUiTree(*child, point, hits);
    }
}

}  // namespace

TARNEX_REGISTER(Canvas);
TARNEX_REGISTER(Raycaster);
TARNEX_REGISTER(CanvasGroup);
TARNEX_REGISTER(UiClip);

void Canvas::Describe(Type<Canvas>& type) {
    type.Field<&Canvas::world>("world")
        .Field<&Canvas::referenceSize>("referenceSize")
        .Field<&Canvas::camera>("camera")
        .Field<&Canvas::overrideSorting>("overrideSorting");
}

Canvas::Canvas() { SetSortingLayer("UI"); }

// Starts at the parent, so that a canvas doesn't find itself. Disabled outer canvases count too.
const Canvas& Canvas::Root() const {
    const Ref<Object> parent = GetObject().Parent();
    const Ref<Canvas> outer = parent ? parent->GetComponent<Canvas>(Reach::Parents) : nullptr;
    return outer ? outer->Root() : *this;
}

Ref<Camera> Canvas::GetCamera() const {
    const Canvas& root = Root();
    return root.camera ? root.camera : Camera::Main();
}

void Canvas::SetCamera(Ref<Camera> value) {
    camera = std::move(value);
    FitToCamera();
}

// The smaller ratio wins: a 2560x1080 screen with a 1920x1080 reference gives min(1.33, 1) = 1,
// and the canvas becomes 2560 units wide.
float Canvas::ScaleFactor() const {
    const Vec2 scales = DivideOrZero(Screen::Size(), Root().referenceSize);
    return std::min(scales.x, scales.y);
}

bool Canvas::SortsItself() const { return overrideSorting || SortingOrder() != 0 || &Root() == this; }

void Canvas::OnEnable() {
    Drawable::OnEnable();
    enabledCanvases.emplace_back(this);
    UiRect::Of(GetObject());
    FitToCamera();
}

void Canvas::OnDisable() {
    std::erase(enabledCanvases, this);
    Drawable::OnDisable();
}

void Canvas::FitToCamera() {
    // Only an outermost screen canvas is fitted. A factor of 0, from an empty screen or reference
    // size, would divide by zero below.
    if (world || &Root() != this || ScaleFactor() <= 0) return;
    Object& object = GetObject();
    const Vec2 size = Screen::Size() / ScaleFactor();
    if (GetRect().Size() != size) GetRect().SetSize(size);

    const Ref<Camera> viewer = GetCamera();
    // The camera's size is half the height of its view: size 5 and a canvas 1080 units high give
    // 10 / 1080, about 0.0093 world units per canvas unit. The parent's scale is then divided out,
    // since only the local scale can be set.
    Vec3 scale = Vec3::One() * (viewer ? 2 * viewer->size / size.y : kCanvasScaleWithoutCamera);
    if (const Ref<Object> parent = object.Parent()) scale = DivideOrZero(scale, parent->WorldScale());
    if (object.LocalScale() != scale) object.SetLocalScale(scale);
    if (!viewer) return;

    const Object& eye = viewer->GetObject();
    const Vec3 position = eye.Position() + eye.Forward() * kCanvasDistance;
    if (object.Position() != position) object.SetPosition(position);
    if (object.Rotation() != eye.Rotation()) object.SetRotation(eye.Rotation());
}

void Canvas::UpdateAll() {
    // By index, since a resize runs game code that may enable or disable canvases.
    for (size_t i = 0; i < enabledCanvases.size(); ++i) enabledCanvases[i]->FitToCamera();
    // Last, so that it includes the layout that the new sizes call for.
    Layout::Flush();
}

// Fits again, so that a camera moved since UpdateAll doesn't leave the canvas behind.
void Canvas::PrepareToDraw() { FitToCamera(); }

// False for a nested canvas that doesn't sort itself, since the canvas around it draws it. One
// disabled canvas further up hides this one too.
bool Canvas::IsShown() const {
    bool shown = SortsItself();
    GetObject().ForEachComponent<Canvas>([&](const Canvas& canvas) { shown &= canvas.Enabled(); }, Reach::Parents);
    return shown;
}

bool Canvas::TakesRays() const {
    if (!IsShown() || (Root().world && !GetComponent<Raycaster>(Reach::Parents))) return false;
    // Looks only above, because RaycastUiTree tests the canvas's own object and those below.
    for (Ref<Object> above = GetObject().Parent(); above; above = above->Parent()) {
        if (LetsRaysThrough(*above)) return false;
    }
    return true;
}

void Canvas::Draw(DrawList& list, const Camera& viewer) {
    // A screen canvas appears only to its own camera, a world canvas to each camera that draws it.
    if (!IsShown() || (!Root().world && GetCamera() != &viewer)) return;
    float alpha = 1;
    // The walk below starts at this object, so groups above it are multiplied in here: two at 0.5
    // give 0.25.
    for (Ref<Object> above = GetObject().Parent(); above; above = above->Parent()) alpha *= GroupAlpha(*above);
    DrawUiTree(list, GetObject(), alpha, std::nullopt);
}

void Canvas::RaycastAll(Vec2 screen, std::vector<Ref<UiGraphic>>& hits) {
    static std::vector<const Canvas*> ordered;
    ordered.clear();
    for (const Ref<Canvas>& canvas : enabledCanvases) {
        // A camera is required, since sorting reads its depth and the walk its ScreenToWorld.
        if (canvas->GetCamera() && canvas->TakesRays()) ordered.push_back(canvas.Get());
    }
    // Sorts from back to front; the instance id settles ties, so that the order is the same each
    // time.
    std::ranges::sort(ordered, {}, [](const Canvas* canvas) {
        return std::tuple(canvas->GetCamera()->depth, canvas->SortingLayerValue(), canvas->SortingOrder(),
                          canvas->InstanceId());
    });

    hits.clear();
    for (const Canvas* canvas : ordered) {
        RaycastUiTree(canvas->GetObject(), canvas->GetCamera()->ScreenToWorld(screen).XY(), hits);
    }
    // Turns round the canvases and the hits within each at once: a1, a2, b1 becomes b1, a2, a1.
    std::ranges::reverse(hits);
}

void CanvasGroup::Describe(Type<CanvasGroup>& type) {
    type.Field<&CanvasGroup::alpha>("alpha")
        .Field<&CanvasGroup::interactable>("interactable")
        .Field<&CanvasGroup::blocksRaycasts>("blocksRaycasts")
        .Property<&CanvasGroup::Alpha, &CanvasGroup::SetAlpha>("alpha")
        .Property<&CanvasGroup::Interactable, &CanvasGroup::SetInteractable>("interactable")
        .Property<&CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts>("blocksRaycasts");
}

void CanvasGroup::SetInteractable(bool value) {
    if (std::exchange(interactable, value) != value) RefreshControls();
}

// A group that doesn't lock changes nothing for its controls, so only a locking one refreshes
// them.
void CanvasGroup::OnEnable() {
    if (!interactable) RefreshControls();
}

void CanvasGroup::OnDisable() {
    if (!interactable) RefreshControls();
}

void CanvasGroup::RefreshControls() const {
    // Each reference is tested again, in case an earlier refresh removed that control.
    for (const Ref<UiControl>& control : GetObject().GetComponents<UiControl>(Reach::ActiveChildren)) {
        if (control) control->RefreshState();
    }
}

}  // namespace tarnex
