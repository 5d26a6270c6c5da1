#pragma once

#include "base/math.h"
#include "engine/graphics/vertex.h"
#include "engine/scene/object.h"

namespace tarnex {

/// The surface that cameras draw on, in pixels from the bottom left. A program without a window has one too.
class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int Width();
    static int Height();
    static Vec2 Size();
    static float Aspect();
    static float Dpi();
    /// For whoever owns the window, and for tests.
    static void Set(int width, int height, float dpi = 96);

    /// Whether the display is kept from sleeping.
    static bool KeepAwake();
    static void SetKeepAwake(bool keep);
};

/// An orthographic view along its object's z axis. Turned 180 degrees about y, it sees the world mirrored.
/// The z of a screen or viewport point is its distance in front of the camera.
class Camera : public Component {
public:
    static void Describe(Type<Camera>& type);

    /// The oldest enabled camera with `main` set, or none.
    static Ref<Camera> Main();
    /// The enabled cameras, oldest first.
    static std::span<Camera* const> All();

    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// The upright world rectangle around everything in view.
    Rect VisibleRect() const;
    /// Maps the visible world onto -1 to 1 on both axes.
    Affine2 WorldToClip() const;

    /// Half the visible height, in world units.
    float size = 5;
    bool main = true;
    /// Cameras draw in order of depth, and the first clears the screen to its background.
    int depth = 0;
    Color background{0.039f, 0.059f, 0.173f, 1};
    /// The object layers that are drawn.
    LayerMask cullingMask = LayerMask::All();

    /// Fires every frame once this camera has drawn, also where there is no device to draw on.
    Signal<> onAfterDraw;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnex
