/*
 * Draws a sprite or a plain rectangle, whole or filled in part, and tells the layout what size the
 * picture prefers. `Draw` fits the rectangle to the sprite's shape if asked, then takes one of
 * three ways: a sector for the round fills, a sliced frame, or a plain four-cornered polygon.
 * Sectors and polygons both end in `DrawPolygon`, and all three take their texture, material and
 * glow from `PaintFor` and `Accent`.
 */
#include "engine/canvas/ui_image.h"

#include <algorithm>
#include <array>

namespace tarnex {
namespace {

constexpr float kCanvasUnitsPerWorldUnit = 100;

Rect FitAspect(const Rect& rect, Vec2 shape) {
    // The smaller scale wins, so the shape fits both ways: a square sprite in 200 by 100 becomes
    // 100 by 100 in the middle.
    const Vec2 scales = DivideOrZero(rect.Size(), shape);
    return Rect::FromCenter(rect.Center(), shape * std::min(scales.x, scales.y));
}

/// Where a ray from the middle of the unit square leaves it.
Vec2 SquareRim(float degrees) {
    const Vec2 ray = Vec2::FromAngle(degrees);
    // Dividing by twice the larger part makes that part 0.5, which is the distance from the middle
    // to a side. At 45 degrees both parts are equal, and the result is a corner.
    return Vec2(0.5f, 0.5f) + ray / (2 * std::max(std::abs(ray.x), std::abs(ray.y)));
}

}  // namespace

TARNEX_REGISTER(UiImage);

void UiImage::Describe(Type<UiImage>& type) {
    type.Field<&UiImage::sprite>("sprite")
        .Field<&UiImage::preserveAspect>("preserveAspect")
        .Field<&UiImage::borderScale>("borderScale")
        .Field<&UiImage::glow>("glow")
        .Field<&UiImage::fill>("fill")
        .Field<&UiImage::fillAmount>("fillAmount")
        .Field<&UiImage::fillStart>("fillStart")
        .Property<&UiImage::GetSprite, &UiImage::SetSprite>("sprite")
        .Property<&UiImage::FillAmount, &UiImage::SetFillAmount>("fillAmount");
}

void UiImage::OnEnable() {
    UiGraphic::OnEnable();
    Layout::MarkDirty(GetObject());
}

void UiImage::OnDisable() { Layout::MarkDirty(GetObject()); }

void UiImage::SetSprite(Ref<Sprite> value) {
    const Vec2 oldSize = NativeSize();
    sprite = std::move(value);
    if (NativeSize() != oldSize) Layout::MarkDirty(GetObject());
}

// A sprite half a world unit wide gives 50, and no sprite gives 0.
Vec2 UiImage::NativeSize() const { return sprite ? sprite->LocalRect().Size() * kCanvasUnitsPerWorldUnit : Vec2(); }

void UiImage::SetNativeSize() { GetRect().SetSize(NativeSize()); }

bool UiImage::IsSliced() const { return sprite && borderScale > 0 && sprite->border != Vec4(); }

LayoutSize UiImage::Measure(int axis) const {
    // A frame takes whatever size its content needs.
    return {.preferred = IsSliced() ? 0 : NativeSize()[axis]};
}

// In fractions of the rectangle: an amount of 0.25 covers x from 0 to 0.25 for `Right`, and from
// 0.75 to 1 for `Left`. The round fills get the whole, as `DrawSector` applies the amount itself.
Rect UiImage::FilledPart() const {
    const float amount = Clamp01(fillAmount);
    switch (fill) {
        case ImageFill::Right: return {0, 0, amount, 1};
        case ImageFill::Left: return {1 - amount, 0, amount, 1};
        case ImageFill::Up: return {0, 0, 1, amount};
        case ImageFill::Down: return {0, 1 - amount, 1, amount};
        default: return {0, 0, 1, 1};
    }
}

void UiImage::Draw(DrawList& list, const UiDrawing& given) {
    if (given.rect.IsEmpty() || (fill != ImageFill::None && fillAmount <= 0)) return;
    UiDrawing drawing = given;
    if (preserveAspect && sprite) drawing.rect = FitAspect(drawing.rect, sprite->PixelSize());

    const Rect part = FilledPart();
    if (fill == ImageFill::Clockwise || fill == ImageFill::CounterClockwise) {
        DrawSector(list, drawing);
    } else if (IsSliced()) {
        const SpriteStyle style{drawing.color, Accent(drawing),
                                borderScale * kCanvasUnitsPerWorldUnit / sprite->pixelsPerUnit};
        // The frame is laid out anew in the smaller rectangle, whereas the polygon below cuts the
        // picture off.
        list.AddSprite(*sprite, {drawing.rect.PointAt(part.Min()), drawing.rect.Size() * part.Size()}, drawing.toWorld,
                       style, PaintFor(drawing));
    } else {
        DrawPolygon(list, drawing, {{part.Min(), part.PointAt({0, 1}), part.Max(), part.PointAt({1, 0})}});
    }
}

void UiImage::DrawSector(DrawList& list, const UiDrawing& drawing) const {
    // Worked out counter-clockwise: the middle, the start, each corner that the sweep passes, and the end.
    const float sweep = 360 * Clamp01(fillAmount);
    // A clockwise sweep covers the same area as a counter-clockwise one from its far end: 90
    // degrees clockwise from 90 becomes 0 to 90.
    const float start = fill == ImageFill::Clockwise ? fillStart - sweep : fillStart;
    std::array<Vec2, 7> points{Vec2(0.5f, 0.5f), SquareRim(start)};
    size_t count = 2;
    // The angle from the start to the next corner: 45 for a start at 0, and 75 for one at 60, as
    // that corner lies at 135. At most four corners are passed, which with the middle, start and
    // end fills the seven points.
    const float firstCorner = Repeat(45 - start, 90);
    for (int i = 0; i < 4; ++i) {
        const float corner = firstCorner + 90 * static_cast<float>(i);
        if (corner < sweep) points[count++] = SquareRim(start + corner);
    }
    points[count++] = SquareRim(start + sweep);
    DrawPolygon(list, drawing, std::span(points).first(count));
}

void UiImage::DrawPolygon(DrawList& list, const UiDrawing& drawing, std::span<const Vec2> fractions) const {
    static constexpr std::uint32_t kFan[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6};
    const Rect uv = sprite ? sprite->Uv() : Rect(0, 0, 1, 1);
    // A fan around the first point needs two triangles fewer than there are points. There must be
    // at least three points, and the index table reaches as far as seven.
    const std::span<Vertex> vertices =
        list.AddTriangles(PaintFor(drawing), fractions.size(), std::span(kFan).first(3 * (fractions.size() - 2)));
    for (size_t i = 0; i < fractions.size(); ++i) {
        const Vec2 at = fractions[i];
        // Position and texture use the same fraction, so a partial fill shows a part of the
        // picture and doesn't squeeze it.
        vertices[i] = {drawing.toWorld(drawing.rect.PointAt(at)), uv.PointAt(at), drawing.color, Accent(drawing), at};
    }
}

Paint UiImage::PaintFor(const UiDrawing& drawing) const {
    // A material may read the colour in a way of its own, which a shadow's colour isn't meant for.
    return {sprite ? sprite->texture.Get() : nullptr, drawing.shadow ? nullptr : GetMaterial().Get()};
}

// The glow travels in the alpha of a second colour, and a shadow has none.
Rgba8 UiImage::Accent(const UiDrawing& drawing) const { return Color(0, 0, 0, drawing.shadow ? 0 : glow); }

}  // namespace tarnex
