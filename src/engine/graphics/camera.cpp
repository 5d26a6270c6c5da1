/*
 * Holds the size of the drawing surface and the list of enabled cameras, and converts points
 * between the world, the viewport and the screen. Cameras enter and leave the list as they are
 * enabled and disabled. Screen points go through viewport fractions, and those through the
 * camera's position, rotation and size. The conversions read the Screen values on each call, so a
 * resize counts from the next call on.
 */
#include "engine/graphics/camera.h"

#include <algorithm>

#include "engine/scene/engine.h"

namespace tarnex {
namespace {

struct {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 96;
    bool keepAwake = false;
} screen;

// Sorted by instance id. The pointers aren't owned; OnDisable takes them out.
std::vector<Camera*> cameras;

}  // namespace

int Screen::Width() { return screen.width; }

int Screen::Height() { return screen.height; }

Vec2 Screen::Size() { return Vec2(screen.width, screen.height); }

float Screen::Aspect() { return Size().x / Size().y; }

float Screen::Dpi() { return screen.dpi; }

void Screen::Set(int width, int height, float dpi) {
    // At least one pixel each way, so that Aspect and the pixel sizes derived from the height
    // don't divide by zero.
    screen.width = std::max(width, 1);
    screen.height = std::max(height, 1);
    screen.dpi = dpi;
}

bool Screen::KeepAwake() { return screen.keepAwake; }

void Screen::SetKeepAwake(bool keep) { screen.keepAwake = keep; }

TARNEX_REGISTER(Camera);

void Camera::Describe(Type<Camera>& type) {
    type.Field<&Camera::size>("size")
        .Field<&Camera::main>("main")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::background>("background")
        .Field<&Camera::cullingMask>("cullingMask");
}

Ref<Camera> Camera::Main() {
    // The cameras of a scene that is still being created count too, so that no component depends on coming after them.
    const auto found = std::ranges::find(cameras, true, &Camera::main);
    if (found != cameras.end()) return *found;
    // Reached when no enabled camera has main set. The search asks for Enabled alone, not for
    // being active, as such a camera hasn't entered the list yet.
    for (const Ref<Camera>& camera : Scenes::FindAll<Camera>()) {
        if (camera->main && camera->Enabled()) return camera;
    }
    return nullptr;
}

// The span looks into the list itself, so enabling or disabling a camera while walking it makes it
// invalid.
std::span<Camera* const> Camera::All() { return cameras; }

void Camera::OnEnable() {
    // Inserted by id and not at the end, so a camera that is switched off and on again returns to
    // its old place.
    cameras.insert(std::ranges::upper_bound(cameras, InstanceId(), {}, &Camera::InstanceId), this);
}

void Camera::OnDisable() { std::erase(cameras, this); }

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Vec3 local = GetObject().Rotation().Inverse() * (world - GetObject().Position());
    // The view is 2 * size high and centred on 0.5. With size 5, a point 5 units above the camera
    // gives 5 / 10 + 0.5 = 1, the top edge.
    return {DivideOrZero(local.XY(), Vec2(Screen::Aspect(), 1) * (2 * size)) + Vec2(0.5f, 0.5f), local.z};
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    const Vec2 local = (viewport.XY() - Vec2(0.5f, 0.5f)) * Vec2(Screen::Aspect(), 1) * (2 * size);
    return GetObject().Position() + GetObject().Rotation() * Vec3(local, viewport.z);
}

Vec3 Camera::WorldToScreen(Vec3 world) const { return WorldToViewport(world) * Vec3(Screen::Size(), 1); }

// Dividing z by 1 passes the distance through unchanged.
Vec3 Camera::ScreenToWorld(Vec3 point) const { return ViewportToWorld(DivideOrZero(point, Vec3(Screen::Size(), 1))); }

Rect Camera::VisibleRect() const {
    // Scales the square from -1 to 1 to half the view's width and height; a turned camera then
    // gets the upright box around it.
    const Mat4 toWorld = Mat4::Trs(GetObject().Position(), GetObject().Rotation(), {size * Screen::Aspect(), size, 1});
    return Affine2::From(toWorld).Around({-1, -1, 2, 2});
}

Affine2 Camera::WorldToClip() const {
    // The inverse of the transform in VisibleRect, so its steps come in reverse: move, turn back,
    // then scale.
    const Vec3 scale = DivideOrZero(Vec3::One(), {size * Screen::Aspect(), size, 1});
    return Affine2::From(Mat4::Scale(scale) * Mat4::Rotate(GetObject().Rotation().Inverse()) *
                         Mat4::Translate(-GetObject().Position()));
}

}  // namespace tarnex
