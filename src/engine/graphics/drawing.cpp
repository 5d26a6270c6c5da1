#include "engine/graphics/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "base/clock.h"
#include "base/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/draw_order.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/material.h"
#include "engine/graphics/png_file.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// Everything in a frame that the device reads, but the time, so that a frame like the last one drawn can be left out.
class FrameRecord {
public:
    void Clear() { bytes.clear(); }
    bool operator==(const FrameRecord&) const = default;

    /// Only for types without padding, whose every byte is a value.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));
    }
    template <class T>
    void AddAll(std::span<const T> values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(values.size());
        AddBytes(values.data(), values.size_bytes());
    }
    void Add(const std::optional<Rect>& rect) {
        Add(rect.has_value());
        Add(rect.value_or(Rect()));
    }
    void Add(const std::vector<PropertyBlock::Property>& properties) {
        Add(properties.size());
        for (const PropertyBlock::Property& property : properties) {
            Add(property.id);
            Add(property.value);
            Add(property.texture.Get());
        }
    }
    void Add(const Paint& paint) {
        Add(paint.texture);
        Add(paint.material != nullptr);
        if (paint.material) {
            Add(paint.material->GetShader().Get());
            Add(paint.material->blend);
            Add(paint.material->Properties());
        }
        Add(paint.properties != nullptr);
        if (paint.properties) Add(paint.properties->Properties());
    }
    void Add(const DrawList& list) {
        AddAll(list.Vertices());
        AddAll(list.Indices());
        Add(list.Batches().size());
        for (const DrawList::Batch& batch : list.Batches()) {
            Add(batch.paint);
            Add(batch.state.clip);
            Add(batch.state.maskDepth);
            Add(batch.state.maskOp);
            Add(batch.state.maskCutoff);
            Add(batch.firstIndex);
            Add(batch.indexCount);
        }
    }
    void Add(const DrawPass& pass) {
        Add(pass.worldToClip);
        Add(pass.clearColor.has_value());
        Add(pass.clearColor.value_or(Color()));
    }

private:
    void AddBytes(const void* data, std::size_t size) {
        const std::size_t end = bytes.size();
        bytes.resize(end + size);
        if (size > 0) std::memcpy(bytes.data() + end, data, size);
    }

    std::vector<std::byte> bytes;
};
static_assert(sizeof(Vertex) == 3 * sizeof(Vec2) + 2 * sizeof(Rgba8), "a vertex without padding");
static_assert(sizeof(Affine2) == 3 * sizeof(Vec2) && sizeof(Rect) == 4 * sizeof(float));
static_assert(sizeof(PropertyId) == sizeof(std::uint32_t) && sizeof(Color) == 4 * sizeof(float));

struct View {
    DrawList list;
    DrawPass pass;
};

GraphicsDevice* device = nullptr;
bool resting = false;
bool drewFrame = false;
bool invalid = true;
int drawCalls = 0;
std::vector<std::function<void(const Bitmap&)>> captures;
std::vector<Ref<Camera>> cameras;
/// One for each camera, kept with their storage.
std::vector<View> views;
FrameRecord record, lastDrawn;
/// From the frame in which a scene was asked for until it is first drawn.
std::optional<double> sceneAskedAt;
/// Whether the scene in view was loaded since the last frame drawn.
bool sceneIsNew = false;
/// The first frame that the scene in view was drawn in, until the textures that it doesn't draw are let go. Those that
/// it draws only in a pop-up or a tab that opens later are made again then.
std::optional<std::int64_t> sceneDrawnSince;
/// How long a new scene has to draw what it shows at once.
constexpr std::int64_t kSettlingFrames = 30;

void OnSceneLoaded() {
    sceneIsNew = true;
    invalid = true;
}
[[maybe_unused]] const bool kFollowsScenes = (Scenes::OnLoaded().Add(&OnSceneLoaded), true);

void ForgetWhatTheSceneDoesNotDraw() {
    if (drewFrame && std::exchange(sceneIsNew, false)) {
        sceneDrawnSince = Time::FrameCount();
    } else if (sceneDrawnSince && Time::FrameCount() >= *sceneDrawnSince + kSettlingFrames) {
        device->ForgetUnused(*std::exchange(sceneDrawnSince, std::nullopt));
    }
}

void NoteSceneOnScreen() {
    if (Scenes::IsLoadPending()) {
        if (!sceneAskedAt) sceneAskedAt = Clock::Monotonic();
    } else if (sceneAskedAt && drewFrame) {
        const double milliseconds = (Clock::Monotonic() - *std::exchange(sceneAskedAt, std::nullopt)) * 1000;
        EngineLog::Info("Drew the first frame of the scene " + Scenes::CurrentName() + " " +
                        std::to_string(std::lround(milliseconds)) + " ms after it was asked for");
    }
}

void Collect(const Camera& camera, View& view, bool isFirst) {
    view.list.Clear();
    DrawOrder::Instance().Collect(camera, view.list);
    if (camera.main) DebugDraw::Draw(view.list, camera);
    view.list.JoinApart();
    view.pass = {camera.WorldToClip(), isFirst ? std::optional(camera.background) : std::nullopt, Time::RealNow()};
}

/// Whether the views differ from those last drawn, or must be drawn anyway.
bool NeedsDrawing(std::span<const View> frame) {
    record.Clear();
    record.Add(Screen::Width());
    record.Add(Screen::Height());
    record.Add(frame.size());
    for (const View& view : frame) {
        record.Add(view.pass);
        record.Add(view.list);
    }
    const bool animated = std::ranges::any_of(frame, [](const View& view) { return device->Animates(view.list); });
    if (!std::exchange(invalid, false) && captures.empty() && !animated && record == lastDrawn) return false;
    std::swap(record, lastDrawn);
    return true;
}

void DrawFrame() {
    const bool wanted = device && (!(resting || Engine::IsPaused()) || !captures.empty());
    if (wanted) DrawOrder::Instance().Prepare();

    cameras.assign(Camera::All().begin(), Camera::All().end());
    std::ranges::sort(cameras, {}, [](const Ref<Camera>& camera) { return std::pair(camera->depth, camera.Id()); });
    std::size_t viewCount = 0;
    for (const Ref<Camera>& camera : cameras) {
        if (!camera) continue;
        if (wanted) {
            if (views.size() == viewCount) views.emplace_back();
            Collect(*camera, views[viewCount], viewCount == 0);
            ++viewCount;
        }
        camera->onAfterDraw.FireIsolated();
    }
    DebugDraw::Expire();
    if (wanted && viewCount == 0) {
        if (views.empty()) views.emplace_back();
        views[0].list.Clear();
        views[0].pass = {.clearColor = Color::Black()};
        viewCount = 1;
    }

    drewFrame = wanted && NeedsDrawing(std::span(views).first(viewCount));
    if (drewFrame) {
        drawCalls = 0;
        for (const View& view : std::span(views).first(viewCount)) {
            device->Draw(view.list, view.pass);
            drawCalls += static_cast<int>(view.list.Batches().size());
        }
    }
    if (device) {
        NoteSceneOnScreen();
        ForgetWhatTheSceneDoesNotDraw();
    }
    if (!drewFrame || captures.empty()) return;
    const Bitmap picture = device->ReadPixels();
    for (const auto& receive : std::exchange(captures, {})) receive(picture);
}

const FrameTask kDraw(Phase::Draw, &DrawFrame);

}  // namespace

GraphicsDevice* Drawing::Device() { return device; }

void Drawing::SetDevice(GraphicsDevice* newDevice) {
    device = newDevice;
    captures.clear();
    views.clear();
    invalid = true;
    sceneIsNew = false;
    sceneDrawnSince.reset();
}

void Drawing::SetResting(bool value) { resting = value; }

void Drawing::Invalidate() { invalid = true; }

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
