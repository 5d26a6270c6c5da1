/*
 * Draws each frame in the draw phase, and leaves out as much of that work as it can. `DrawFrame`
 * collects one view per camera, and `NeedsDrawing` writes them into a byte record to compare with
 * the last frame drawn. If they differ on a device that keeps its picture, `FindDamage` narrows
 * the drawing to a few pixel boxes. `views` with `lastViews`, and `record` with `lastDrawn`, are
 * swapped when a frame is drawn, and must stay in step because batches are looked up in both by
 * the same number. Captures and the timing of new scenes are dealt with after the drawing.
 */
#include "engine/graphics/drawing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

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
    // Keeps the capacity of both vectors, so recording a similar frame needs no new memory.
    void Clear() {
        bytes.clear();
        paints.clear();
    }
    // `paints` needn't be compared, as it holds mere offsets into the bytes.
    bool operator==(const FrameRecord& other) const { return bytes == other.bytes; }
    /// The paint and state of the frame's `batch`th batch, counted over all views.
    std::span<const std::byte> PaintOf(std::size_t batch) const {
        return std::span(bytes).subspan(paints[batch].first, paints[batch].second - paints[batch].first);
    }

    /// Only for types without padding, whose every byte is a value.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));
    }
    template <class T>
    void AddAll(std::span<const T> values) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The length goes first, so that the end of one list can't be mistaken for the start of
        // the next.
        Add(values.size());
        AddBytes(values.data(), values.size_bytes());
    }
    void Add(const std::optional<Rect>& rect) {
        // The flag tells a missing clip from one that equals `Rect()`.
        Add(rect.has_value());
        Add(rect.value_or(Rect()));
    }
    void Add(const std::vector<PropertyBlock::Property>& properties) {
        Add(properties.size());
        for (const PropertyBlock::Property& property : properties) {
            Add(property.id);
            Add(property.value);
            // A texture counts by its address, so new pixels in the same texture don't show up in
            // the record.
            Add(property.texture.Get());
        }
    }
    void Add(const Paint& paint) {
        Add(paint.texture);
        Add(paint.material != nullptr);
        // The material's contents are recorded rather than its address. A property changed in
        // place is thus noticed, while swapping in an equal material is not a difference.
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
            // The range ends before `firstIndex` and `indexCount`, so `FindDamage` can recognise
            // the paint of a batch whose indices have merely moved.
            const std::size_t start = bytes.size();
            Add(batch.paint);
            Add(batch.state.clip);
            Add(batch.state.maskDepth);
            Add(batch.state.maskOp);
            Add(batch.state.maskCutoff);
            paints.emplace_back(start, bytes.size());
            Add(batch.firstIndex);
            Add(batch.indexCount);
        }
    }
    void Add(const DrawPass& pass) {
        // The pass also carries the time, which is left out because it would make every frame
        // differ. `NeedsDrawing` asks the device about animated batches instead.
        Add(pass.worldToClip);
        Add(pass.clearColor.has_value());
        Add(pass.clearColor.value_or(Color()));
    }

private:
    void AddBytes(const void* data, std::size_t size) {
        const std::size_t end = bytes.size();
        bytes.resize(end + size);
        // An empty span may have a null pointer, which `memcpy` must not be given even for zero
        // bytes.
        if (size > 0) std::memcpy(bytes.data() + end, data, size);
    }

    std::vector<std::byte> bytes;
    std::vector<std::pair<std::size_t, std::size_t>> paints;
};
// These sizes back the rule that recorded types have no padding, whose stray bytes could make
// equal frames differ. `FindDamage` relies on them too, for its `memcmp` of vertices and
// transforms.
static_assert(sizeof(Vertex) == 3 * sizeof(Vec2) + 2 * sizeof(Rgba8), "a vertex without padding");
static_assert(sizeof(Affine2) == 3 * sizeof(Vec2) && sizeof(Rect) == 4 * sizeof(float));
static_assert(sizeof(PropertyId) == sizeof(std::uint32_t) && sizeof(Color) == 4 * sizeof(float));

struct View {
    DrawList list;
    DrawPass pass;
};

GraphicsDevice* device = nullptr;
bool resting = false;
// Describes the latest run of `DrawFrame`, and is false if that run left the picture as it was.
bool drewFrame = false;
// Forces the next wanted frame to be drawn whole. It starts as true because there is no earlier
// frame to compare with.
bool invalid = true;
int drawCalls = 0;
// Receivers waiting for a picture. While there are any, a frame is drawn even at rest or when
// nothing has changed.
std::vector<std::function<void(const Bitmap&)>> captures;
std::vector<Ref<Camera>> cameras;
/// One for each camera, kept with their storage.
std::vector<View> views;
/// Those of the last frame drawn, and how many.
std::vector<View> lastViews;
// `lastViews` may be longer than this, since surplus views are kept for their storage.
std::size_t lastViewCount = 0;
/// The screen's width and height in the last frame drawn.
std::pair<int, int> lastScreen;
// `record` is rebuilt for each frame wanted; `lastDrawn` belongs to `lastViews`.
FrameRecord record, lastDrawn;
/// On a device that keeps its picture, where the frame differs from the last one drawn; only there is it drawn again,
/// unless `drawAll`.
std::vector<PixelBox> damage;
bool drawAll = true;
/// More boxes are joined, and a frame that changes more than this share of the screen is drawn whole.
constexpr std::size_t kMostDamageBoxes = 4;
constexpr double kMostDamageShare = 0.5;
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
    // The order of the test matters: `sceneIsNew` is cleared only in a frame that was drawn, so a
    // new scene waits through frames that are left out. If it is first drawn in frame 100,
    // `ForgetUnused(100)` follows at frame 130 or later. Another scene drawn in between starts the
    // count again.
    if (drewFrame && std::exchange(sceneIsNew, false)) {
        sceneDrawnSince = Time::FrameCount();
    } else if (sceneDrawnSince && Time::FrameCount() >= *sceneDrawnSince + kSettlingFrames) {
        device->ForgetUnused(*std::exchange(sceneDrawnSince, std::nullopt));
    }
}

void NoteSceneOnScreen() {
    if (Scenes::IsLoadPending()) {
        // Further requests while a load is pending don't move the start, so the time is measured
        // from the first one.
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
    // Must come after the debug shapes, as the list has to be complete before its batches are
    // joined.
    view.list.JoinApart();
    // The first view alone clears the screen; later cameras draw over what is already there.
    view.pass = {camera.WorldToClip(), isFirst ? std::optional(camera.background) : std::nullopt, Time::RealNow()};
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

bool Overlap(const PixelBox& a, const PixelBox& b) {
    // Boxes that merely touch count as overlapping: 0 to 10 and 10 to 20 are joined, which adds no
    // pixels if they are equally high.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

void AddDamage(PixelBox box) {
    // What lies off the screen is cut away, so a change wholly outside it leaves no damage.
    box = {std::max(box.left, 0), std::max(box.bottom, 0), std::min(box.right, Screen::Width()),
           std::min(box.top, Screen::Height())};
    if (box.Empty()) return;
    for (auto other = damage.begin(); other != damage.end();) {
        if (Overlap(box, *other)) {
            box = Union(box, *other);
            other = damage.erase(other);
        } else {
            ++other;
        }
    }
    damage.push_back(box);
    while (damage.size() > kMostDamageBoxes) {
        // Join the two that waste the least when joined.
        std::pair<std::size_t, std::size_t> best;
        std::int64_t leastWaste = INT64_MAX;
        for (std::size_t i = 0; i < damage.size(); ++i) {
            for (std::size_t j = i + 1; j < damage.size(); ++j) {
                // The pixels that neither box needed. Two boxes of 10 by 10 with a gap of 10
                // between them join into 30 by 10, a waste of 300 - 200 = 100.
                const std::int64_t waste = Union(damage[i], damage[j]).Area() - damage[i].Area() - damage[j].Area();
                if (waste < leastWaste) best = {i, j}, leastWaste = waste;
            }
        }
        damage[best.first] = Union(damage[best.first], damage[best.second]);
        // `second` is greater than `first`, so erasing it doesn't shift the joined box.
        damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(best.second));
    }
}

/// The pixels that the triangles of `list` from index `first` on cover in `view`, with a pixel to spare.
void AddDamage(const View& view, const DrawList& list, std::uint32_t first, std::uint32_t count) {
    // The bounds start inside out, so with no indices they stay that way and the test below
    // returns without adding a box.
    float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    for (const std::uint32_t index : list.Indices().subspan(first, count)) {
        const Vec2 place = view.pass.worldToClip(list.Vertices()[index].position);
        left = std::min(left, place.x), right = std::max(right, place.x);
        bottom = std::min(bottom, place.y), top = std::max(top, place.y);
    }
    if (!(left <= right && bottom <= top)) return;
    // Maps -1 to 1 onto 0 to `side`: on a screen 800 wide, 0.5 becomes 600. The clamp keeps
    // far-off places within what an `int` can hold, yet one pixel beyond the edge, so that they
    // still count as outside.
    const auto pixel = [](float place, int side) {
        return std::clamp((place + 1) * 0.5f * static_cast<float>(side), -1.0f, static_cast<float>(side) + 1);
    };
    AddDamage({static_cast<int>(std::floor(pixel(left, Screen::Width()))) - 1,
               static_cast<int>(std::floor(pixel(bottom, Screen::Height()))) - 1,
               static_cast<int>(std::ceil(pixel(right, Screen::Width()))) + 1,
               static_cast<int>(std::ceil(pixel(top, Screen::Height()))) + 1});
}

void AddDamage(const View& view, const DrawList::Batch& batch) {
    AddDamage(view, view.list, batch.firstIndex, batch.indexCount);
}

/// Where `frame` differs from the last frame drawn, batch by batch and, in a batch painted as before, triangle by
/// triangle. False if it must be drawn whole.
bool FindDamage(std::span<const View> frame) {
    // With another number of views or another screen size, there is nothing to compare one to one.
    if (frame.size() != lastViewCount || lastScreen != std::pair(Screen::Width(), Screen::Height())) return false;
    // `PaintOf` counts batches over all views, while `i` starts again in each. If the first view
    // has 5 batches now and had 4 before, batch 0 of the second is number 5 in `record` and 4 in
    // `lastDrawn`.
    std::size_t firstBatch = 0, firstLastBatch = 0;
    for (std::size_t index = 0; index < frame.size(); ++index) {
        const View &now = frame[index], &before = lastViews[index];
        // A moved camera shifts the whole view and a new clear colour fills it, so looking for
        // boxes would gain nothing.
        if (std::memcmp(&now.pass.worldToClip, &before.pass.worldToClip, sizeof(Affine2)) != 0 ||
            now.pass.clearColor != before.pass.clearColor) {
            return false;
        }
        const std::span<const DrawList::Batch> batches = now.list.Batches(), lastBatches = before.list.Batches();
        const std::span<const Vertex> vertices = now.list.Vertices(), lastVertices = before.list.Vertices();
        const std::span<const std::uint32_t> indices = now.list.Indices(), lastIndices = before.list.Indices();
        // Batches are paired by position. One inserted early shifts those after it, which may then
        // count as changed; that costs extra drawing but leaves no change out.
        for (std::size_t i = 0; i < std::max(batches.size(), lastBatches.size()); ++i) {
            if (i >= batches.size() || i >= lastBatches.size()) {
                if (i < batches.size()) AddDamage(now, batches[i]);
                if (i < lastBatches.size()) AddDamage(before, lastBatches[i]);
                continue;
            }
            const DrawList::Batch &batch = batches[i], &last = lastBatches[i];
            // Such a batch can look different with the same bytes. It is still compared below,
            // since it may have moved as well.
            if (device->Animates(batch)) AddDamage(now, batch);
            const std::span<const std::byte> paint = record.PaintOf(firstBatch + i),
                                             lastPaint = lastDrawn.PaintOf(firstLastBatch + i);
            if (batch.indexCount != last.indexCount || !std::ranges::equal(paint, lastPaint)) {
                // Both places are damaged: the new one to show the batch, and the old one to
                // uncover what was behind it.
                AddDamage(now, batch);
                AddDamage(before, last);
                continue;
            }
            for (std::uint32_t corner = 0; corner < batch.indexCount; corner += 3) {
                bool same = true;
                for (std::uint32_t k = corner; k < corner + 3 && same; ++k) {
                    // Vertices are compared by content through the indices, so triangles whose
                    // vertices merely moved within the list count as unchanged.
                    same = std::memcmp(&vertices[indices[batch.firstIndex + k]],
                                       &lastVertices[lastIndices[last.firstIndex + k]], sizeof(Vertex)) == 0;
                }
                if (same) continue;
                AddDamage(now, now.list, batch.firstIndex + corner, 3);
                AddDamage(before, before.list, last.firstIndex + corner, 3);
            }
        }
        firstBatch += batches.size();
        firstLastBatch += lastBatches.size();
    }
    std::int64_t area = 0;
    for (const PixelBox& box : damage) area += box.Area();
    // On a screen of 1000 by 800, up to 400,000 damaged pixels are drawn in boxes, and more than
    // that means the whole screen.
    return static_cast<double>(area) <= kMostDamageShare * Screen::Width() * Screen::Height();
}

/// Whether the views differ from those last drawn, or must be drawn anyway. Sets what of them to draw.
bool NeedsDrawing(std::span<const View> frame) {
    record.Clear();
    record.Add(Screen::Width());
    record.Add(Screen::Height());
    record.Add(frame.size());
    for (const View& view : frame) {
        record.Add(view.pass);
        record.Add(view.list);
    }
    const bool animated = std::ranges::any_of(frame, [](const View& view) {
        return std::ranges::any_of(view.list.Batches(), [](const auto& batch) { return device->Animates(batch); });
    });
    // Cleared before the drawing, so an `Invalidate` that comes during it holds for the next
    // frame.
    const bool wasInvalid = std::exchange(invalid, false);
    if (!wasInvalid && captures.empty() && !animated && record == lastDrawn) return false;
    damage.clear();
    // `FindDamage` comes last because it is the costliest test and needs a valid last frame. It
    // reads `record` and `lastDrawn`, so it must run before they are swapped below.
    drawAll = wasInvalid || !device->KeepsPicture() || !FindDamage(frame);
    // `FindDamage` may have added boxes before it gave up, and these would confine a frame that is
    // to be drawn whole.
    if (drawAll) damage.clear();
    // The frame can differ without a visible change, for instance off the screen. `lastDrawn` then
    // stays as it is, and so does `lastViews`, because `DrawFrame` doesn't swap either.
    if (!drawAll && damage.empty() && captures.empty()) return false;
    lastScreen = {Screen::Width(), Screen::Height()};
    std::swap(record, lastDrawn);
    return true;
}

void DrawFrame() {
    // A waiting capture overrides both resting and the pause, but without a device nothing is
    // collected.
    const bool wanted = device && (!(resting || Engine::IsPaused()) || !captures.empty());
    if (wanted) DrawOrder::Instance().Prepare();

    // A copy, because `onAfterDraw` may create or destroy cameras while the loop runs. Lower
    // depths come first, and the id settles ties so that the order is the same in each frame.
    cameras.assign(Camera::All().begin(), Camera::All().end());
    std::ranges::sort(cameras, {}, [](const Ref<Camera>& camera) { return std::pair(camera->depth, camera.Id()); });
    std::size_t viewCount = 0;
    for (const Ref<Camera>& camera : cameras) {
        // The callback of an earlier camera may have destroyed this one.
        if (!camera) continue;
        if (wanted) {
            // Grows when there are more cameras than before; otherwise an old view is reused with
            // its storage.
            if (views.size() == viewCount) views.emplace_back();
            Collect(*camera, views[viewCount], viewCount == 0);
            ++viewCount;
        }
        camera->onAfterDraw.FireIsolated();
    }
    DebugDraw::Expire();
    // Without a camera the screen is cleared to black, rather than left with the last picture.
    if (wanted && viewCount == 0) {
        if (views.empty()) views.emplace_back();
        views[0].list.Clear();
        views[0].pass = {.clearColor = Color::Black()};
        viewCount = 1;
    }

    drewFrame = wanted && NeedsDrawing(std::span(views).first(viewCount));
    if (drewFrame) {
        drawCalls = 0;
        device->DrawOnlyIn(damage);
        // No view is drawn if a capture alone asked for the frame and nothing visible has changed:
        // the device has kept the picture, which can be read as it is.
        for (const View& view : std::span(views).first(drawAll || !damage.empty() ? viewCount : 0)) {
            device->Draw(view.list, view.pass);
            drawCalls += static_cast<int>(view.list.Batches().size());
        }
        // Follows the swap of the records in `NeedsDrawing`. The older views come back as storage
        // for the next frame.
        std::swap(views, lastViews);
        lastViewCount = viewCount;
    }
    if (device) {
        // Both read `drewFrame`, so they must come after the drawing.
        NoteSceneOnScreen();
        ForgetWhatTheSceneDoesNotDraw();
    }
    if (!drewFrame || captures.empty()) return;
    const Bitmap picture = device->ReadPixels();
    // The list is emptied first, so a receiver that asks for another picture gets the next frame
    // and doesn't disturb this loop.
    for (const auto& receive : std::exchange(captures, {})) receive(picture);
}

const FrameTask kDraw(Phase::Draw, &DrawFrame);

}  // namespace

GraphicsDevice* Drawing::Device() { return device; }

void Drawing::SetDevice(GraphicsDevice* newDevice) {
    device = newDevice;
    // Waiting receivers are dropped without being called.
    captures.clear();
    views.clear();
    lastViews.clear();
    // Must be reset together with `lastViews`, which `FindDamage` indexes up to this count.
    lastViewCount = 0;
    invalid = true;
    sceneIsNew = false;
    sceneDrawnSince.reset();
}

void Drawing::SetResting(bool value) { resting = value; }

// Stays in force through frames that aren't wanted, as `NeedsDrawing` alone clears it.
void Drawing::Invalidate() { invalid = true; }

bool Drawing::DrewFrame() { return drewFrame; }

void Drawing::CaptureNextFrame(std::function<void(const Bitmap&)> receive) {
    Check(device, "there is no device to take a picture with");
    captures.push_back(std::move(receive));
}

void Drawing::SaveNextFrame(std::filesystem::path pngFile) {
    // The path is moved into the function because the picture arrives after this call has
    // returned.
    CaptureNextFrame([file = std::move(pngFile)](const Bitmap& picture) { SavePng(picture, file); });
}

// The number of batches in the last frame drawn; a frame that is left out doesn't change it.
int Drawing::DrawCalls() { return drawCalls; }

}  // namespace tarnex
