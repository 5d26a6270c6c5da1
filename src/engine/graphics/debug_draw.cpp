/*
 * Collects timed lines and labels and draws them with a constant size on the screen, whatever the
 * camera's zoom. Add stores a mark with its end time, Draw paints the marks that are left, and
 * Expire removes those whose time has come. Expire has to run after Draw, or a mark of zero
 * seconds would go before it was seen.
 */
#include "engine/graphics/debug_draw.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/draw_list.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

constexpr float kLinePixels = 2;
constexpr float kLabelPixels = 16;

struct Mark {
    Vec2 from, to;
    std::string text;
    Color color;
    float until;
};

std::vector<Mark> marks;
DebugDraw::LabelPainter labelPainter = nullptr;

// Switching off in the reset phase also drops the marks; the label painter stays set.
const FrameTask kReset(Phase::Reset, [] { DebugDraw::SetEnabled(false); });

}  // namespace

void DebugDraw::SetEnabled(bool on) {
    enabled = on;
    if (!on) marks.clear();
}

void DebugDraw::SetLabelPainter(LabelPainter painter) { labelPainter = painter; }

void DebugDraw::Add(Vec2 from, Vec2 to, std::string_view text, Color color, float seconds) {
    // The text is copied, because the mark outlives the call.
    marks.push_back({from, to, std::string(text), color, Time::Now() + seconds});
}

void DebugDraw::Draw(DrawList& list, const Camera& camera) {
    // World units per pixel. With size 5 and a height of 1080 this is 10 / 1080, about 0.0093.
    const float pixel = 2 * camera.size / Screen::Size().y;
    for (const Mark& mark : marks) {
        // Text tells a label from a line. Without a painter, labels are skipped and lines still
        // drawn.
        if (!mark.text.empty()) {
            if (labelPainter) labelPainter(list, camera, mark.text, mark.from, kLabelPixels * pixel, mark.color);
            continue;
        }
        // Half the line's width, to be laid on either side of its middle.
        const Vec2 side = (mark.to - mark.from).Normalized().Perpendicular() * (kLinePixels * pixel / 2);
        const std::span<Vertex> quad = list.AddQuads({}, 1);
        quad[0] = {mark.from - side, {}, mark.color};
        quad[1] = {mark.from + side, {}, mark.color};
        quad[2] = {mark.to + side, {}, mark.color};
        quad[3] = {mark.to - side, {}, mark.color};
    }
}

void DebugDraw::Expire() {
    std::erase_if(marks, [](const Mark& mark) { return mark.until <= Time::Now(); });
}

}  // namespace tarnex
