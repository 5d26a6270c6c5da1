/*
 * Turns a run of points into a band of quads. Both renderers gather their points in world space in
 * one scratch list and hand it to DrawRibbon, which measures the whole length and then places two
 * vertices at each point, so that texture, width and colour follow the distance travelled. A line
 * takes its points from a field, while a trail records its object's position in OnLateFrame and
 * draws from the object back through those samples. The scratch list is shared, so each Draw
 * refills it first.
 */
#include "engine/graphics/line_renderer.h"

#include <algorithm>

#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// How much wider than the band a sharp corner may get.
constexpr float kMiterLimit = 2;

std::vector<Vec2> scratchPoints;

/// Solid, with a transparent row at either side that smooths the band's edges.
const Texture* PlainBand() {
    static Ref<Texture> band;
    if (!band) {
        constexpr int kRows = 8;
        band = Assets::Create<Texture>("Plain band", Texture::Layout{1, kRows, Texture::Format::Alpha});
        std::ranges::fill(band->Edit({0, 0, 1, kRows}).subspan(1, kRows - 2), 255);
    }
    return band.Get();
}

/// From the band's middle to its edge at point `i`, for a width of 2.
Vec2 Miter(std::span<const Vec2> points, std::size_t i) {
    const Vec2 in = i > 0 ? (points[i] - points[i - 1]).Normalized() : Vec2();
    const Vec2 out = i + 1 < points.size() ? (points[i + 1] - points[i]).Normalized() : Vec2();
    const Vec2 along = (in + out).Normalized();
    // The division lengthens the edge at a corner to keep the band's width even: 1 on a straight
    // run, about 1.41 at a right angle. Turns sharper than 120 degrees are held at 2. At an end
    // one direction is zero, and the larger product picks the other.
    return along.Perpendicular() / std::max({Dot(along, in), Dot(along, out), 1 / kMiterLimit});
}

}  // namespace

TARNEX_REGISTER(RibbonRenderer);

void RibbonRenderer::Describe(Type<RibbonRenderer>& type) {
    type.Field<&RibbonRenderer::sprite>("sprite")
        .Field<&RibbonRenderer::tileLength>("tileLength")
        .Field<&RibbonRenderer::width>("width")
        .Field<&RibbonRenderer::widthOverLength>("widthOverLength")
        .Field<&RibbonRenderer::color>("color")
        .Field<&RibbonRenderer::colorOverLength>("colorOverLength")
        .Field<&RibbonRenderer::glow>("glow");
}

void RibbonRenderer::DrawRibbon(DrawList& list, std::span<const Vec2> points) const {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1], points[i]);
    // Stops for no points, a single one or coincident ones, so that below there is at least one
    // quad and a length to divide by.
    if (length <= 0) return;

    const bool materialHasTexture = SharedMaterial() && SharedMaterial()->MainTexture();
    const Paint paint = PaintWith(sprite ? sprite->texture.Get() : materialHasTexture ? nullptr : PlainBand());
    const Rect uv = sprite ? sprite->Uv() : Rect(0, 0, 1, 1);
    const Rgba8 accent{0, 0, 0, Rgba8::Byte(glow)};
    const std::span<Vertex> quads = list.AddQuads(paint, points.size() - 1);
    float travelled = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) travelled += Distance(points[i - 1], points[i]);
        const float t = travelled / length;
        const float u = tileLength > 0 ? travelled / tileLength : t;
        const Vec2 side = Miter(points, i) * (width / 2 * (widthOverLength ? widthOverLength->Evaluate(t) : 1));
        const Rgba8 tint = color * colorOverLength.Evaluate(t);
        const Vertex lower{points[i] - side, uv.PointAt({u, 0}), tint, accent, {t, 0}};
        const Vertex upper{points[i] + side, uv.PointAt({u, 1}), tint, accent, {t, 1}};
        if (i > 0) {
            // An inner point closes one quad and opens the next: point 1 fills vertices 2 and 3,
            // then 4 and 5.
            quads[4 * i - 2] = upper;
            quads[4 * i - 1] = lower;
        }
        if (i + 1 < points.size()) {
            quads[4 * i] = lower;
            quads[4 * i + 1] = upper;
        }
    }
}

TARNEX_REGISTER(LineRenderer);

void LineRenderer::Describe(Type<LineRenderer>& type) {
    type.Field<&LineRenderer::points>("points").Field<&LineRenderer::worldSpace>("worldSpace");
}

void LineRenderer::Draw(DrawList& list, const Camera& camera) {
    const Affine2 toWorld = worldSpace ? Affine2() : Affine2::From(GetObject().LocalToWorld());
    scratchPoints.clear();
    for (Vec2 point : points) scratchPoints.push_back(toWorld(point));
    DrawRibbon(list, scratchPoints);
}

TARNEX_REGISTER(TrailRenderer);

void TrailRenderer::Describe(Type<TrailRenderer>& type) {
    type.Field<&TrailRenderer::seconds>("seconds")
        .Field<&TrailRenderer::spacing>("spacing")
        .Method<&TrailRenderer::Clear>("Clear")
        .Method<&TrailRenderer::Detach>("Detach");
}

void TrailRenderer::Detach() {
    GetObject().SetParent(nullptr);
    Destroy(GetObject(), seconds);
}

void TrailRenderer::OnEnable() {
    RibbonRenderer::OnEnable();
    Clear();
}

void TrailRenderer::OnLateFrame() {
    const Vec2 position = GetObject().Position().XY();
    if (samples.empty() || Distance(samples.back().position, position) >= spacing) {
        samples.push_back({position, Time::Now()});
    }
    // Keeps one expired sample for Draw to cut the tail at. With 0.5 seconds at time 2, samples
    // from 1.3, 1.4 and 1.6 lose only the first.
    const auto firstLive = std::ranges::upper_bound(samples, Time::Now() - seconds, {}, &Sample::time);
    if (firstLive != samples.begin()) samples.erase(samples.begin(), firstLive - 1);
}

void TrailRenderer::Draw(DrawList& list, const Camera& camera) {
    const float oldest = Time::Now() - seconds;
    if (samples.empty() || samples.back().time <= oldest) return;
    scratchPoints.assign(1, GetObject().Position().XY());
    for (std::size_t i = samples.size(); i-- > 0;) {
        Vec2 point = samples[i].position;
        // The last sample is newer than `oldest`, as checked above, so `i + 1` exists here.
        // Between samples from 1.4 and 1.6, a trail that ends at 1.5 stops halfway.
        if (samples[i].time < oldest) {
            point = Lerp(point, samples[i + 1].position, InverseLerp(samples[i].time, samples[i + 1].time, oldest));
        }
        if (!Approximately(point, scratchPoints.back())) scratchPoints.push_back(point);
    }
    DrawRibbon(list, scratchPoints);
}

}  // namespace tarnex
