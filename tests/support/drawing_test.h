#pragma once

#include "base/baked_art.h"
#include "desktop/desktop_window.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/drawing.h"
#include "support/scene_test.h"

namespace tarnex {

/// Draws for real, offscreen, with a main camera at the origin that is 10 units high and clears to black.
class DrawingTest : public SceneTest {
protected:
    explicit DrawingTest(WindowSize size = {200, 100}) : window({.size = size, .offscreen = true}) {
        camera = Object::Create("Camera")->AddComponent<Camera>();
        camera->background = Color::Black();
    }
    ~DrawingTest() override { Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    /// Runs one frame and keeps its picture.
    void Capture() {
        Drawing::CaptureNextFrame([this](const Bitmap& drawn) { picture = drawn; });
        RunFrames();
    }

    /// Of the last capture, as "#rgb": coarse enough not to mind a rasteriser's rounding.
    std::string ColorAtPixel(Vec2 screen) const {
        Check(Rect(0, 0, picture.width, picture.height).Contains(screen), "that is outside the picture");
        std::string text = "#";
        for (int channel : picture.Pixel(FloorToInt(screen.x), FloorToInt(screen.y)).first<3>()) {
            text += "0123456789abcdef"[(channel + 8) / 17];
        }
        return text;
    }
    std::string ColorAt(Vec2 world) const { return ColorAtPixel(camera->WorldToScreen(world).XY()); }

    DesktopWindow window;
    Ref<Camera> camera;
    Bitmap picture;
};

}  // namespace tarnex
