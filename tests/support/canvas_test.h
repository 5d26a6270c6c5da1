#pragma once

#include "engine/canvas/canvas.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "support/scene_test.h"

namespace tarnex {

/// A camera and a canvas on a 1920x1080 screen, where a canvas unit is a pixel.
class CanvasTest : public SceneTest {
protected:
    CanvasTest() {
        Screen::Set(1920, 1080);
        camera = Object::Create("Camera")->AddComponent<Camera>();
    }
    ~CanvasTest() override { Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    /// Makes the canvas with these children, written as in a template, and runs a frame.
    void Show(const std::string& children) {
        root = Spawn(R"({"components": {"Canvas": {}}, "children": {)" + children + "}}", "Canvas");
        RunFrames();
    }

    template <class T>
    Ref<T> Find(std::string_view path) const {
        return root->FindChild(path)->GetComponent<T>();
    }

    /// In whole pixels.
    Rect OnScreen(std::string_view path) const {
        const Rect world = Find<UiRect>(path)->WorldRect();
        const Vec2 a = camera->WorldToScreen(world.Min()).XY();
        const Vec2 b = camera->WorldToScreen(world.Max()).XY();
        return {Round(std::min(a.x, b.x)), Round(a.y), Round(std::abs(b.x - a.x)), Round(b.y - a.y)};
    }

    static void Tap(Vec2 screen, int pointer = kMousePointer) {
        Input::FeedPointerDown(screen, pointer);
        Input::FeedPointerUp(screen, pointer);
        RunFrames();
    }

    /// Presses and moves over six frames, and keeps holding.
    static void DragBy(Vec2 from, Vec2 distance) {
        Input::FeedPointerDown(from);
        for (int step = 1; step <= 6; ++step) {
            Input::FeedPointerMove(from + distance * static_cast<float>(step) / 6);
            RunFrames();
        }
    }

    static void Release() {
        Input::FeedPointerUp(Input::PointerPosition());
        RunFrames();
    }

    Ref<Camera> camera;
    Ref<Object> root;
};

}  // namespace tarnex
