#include "engine/graphics/drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/clock.h"
#include "base/log.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/draw_order.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/png_file.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

GraphicsDevice* device = nullptr;
bool resting = false;
bool drewFrame = false;
int drawCalls = 0;
std::vector<std::function<void(const Bitmap&)>> captures;
std::vector<Ref<Camera>> cameras;
DrawList list;
/// From the frame in which a scene was asked for until it is first drawn.
std::optional<double> sceneAskedAt;

void NoteSceneOnScreen() {
    if (Scenes::IsLoadPending()) {
        if (!sceneAskedAt) sceneAskedAt = Clock::Monotonic();
    } else if (sceneAskedAt && drewFrame) {
        const double milliseconds = (Clock::Monotonic() - *std::exchange(sceneAskedAt, std::nullopt)) * 1000;
        EngineLog::Info("Drew the first frame of the scene " + Scenes::CurrentName() + " " +
                        std::to_string(std::lround(milliseconds)) + " ms after it was asked for");
    }
}

void DrawCamera(const Camera& camera, bool isFirst) {
    list.Clear();
    DrawOrder::Instance().Collect(camera, list);
    if (camera.main) DebugDraw::Draw(list, camera);
    list.JoinApart();
    device->Draw(list,
                 {camera.WorldToClip(), isFirst ? std::optional(camera.background) : std::nullopt, Time::RealNow()});
    drawCalls += static_cast<int>(list.Batches().size());
}

void DrawFrame() {
    drewFrame = device && (!(resting || Engine::IsPaused()) || !captures.empty());
    if (drewFrame) {
        drawCalls = 0;
        DrawOrder::Instance().Prepare();
    }

    cameras.assign(Camera::All().begin(), Camera::All().end());
    std::ranges::sort(cameras, {}, [](const Ref<Camera>& camera) { return std::pair(camera->depth, camera.Id()); });
    bool isFirst = true;
    for (const Ref<Camera>& camera : cameras) {
        if (!camera) continue;
        if (drewFrame) DrawCamera(*camera, std::exchange(isFirst, false));
        camera->onAfterDraw.FireIsolated();
    }
    DebugDraw::Expire();
    if (device) NoteSceneOnScreen();
    if (!drewFrame) return;

    if (isFirst) {
        list.Clear();
        device->Draw(list, {.clearColor = Color::Black()});
    }
    if (captures.empty()) return;
    const Bitmap picture = device->ReadPixels();
    for (const auto& receive : std::exchange(captures, {})) receive(picture);
}

const FrameTask kDraw(Phase::Draw, &DrawFrame);

}  // namespace

GraphicsDevice* Drawing::Device() { return device; }

void Drawing::SetDevice(GraphicsDevice* newDevice) {
    device = newDevice;
    captures.clear();
}

void Drawing::SetResting(bool value) { resting = value; }

bool Drawing::DrewFrame() { return drewFrame; }

void Drawing::CaptureNextFrame(std::function<void(const Bitmap&)> receive) {
    Check(device, "there is no device to take a picture with");
    captures.push_back(std::move(receive));
}

void Drawing::SaveNextFrame(std::filesystem::path pngFile) {
    CaptureNextFrame([file = std::move(pngFile)](const Bitmap& picture) { SavePng(picture, file); });
}

int Drawing::DrawCalls() { return drawCalls; }

}  // namespace tarnex
