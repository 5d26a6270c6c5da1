/*
 * Draws a text with its object's transform, in a box centred on the object's origin, and supplies
 * the painter for debug labels. Both go through `TextBlock::DrawText`.
 */
#include "engine/text/world_text.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/scene/object.h"

namespace tarnex {
namespace {

// The camera's right and up axes keep the label upright on the screen however the camera is
// turned. The block lives for one call, so each label is shaped anew.
void PaintDebugLabel(DrawList& list, const Camera& camera, std::string_view text, Vec2 centre, float height,
                     Color color) {
    TextBlock label;
    label.SetFontSize(height);
    label.SetText(text);
    const Object& eye = camera.GetObject();
    label.DrawText(list, {eye.Right().XY(), eye.Up().XY(), centre}, {}, {.color = color});
}

// Initialised for its side effect, which registers the painter; the comma drops the call's own
// result.
[[maybe_unused]] const bool kPaintsDebugLabels = (DebugDraw::SetLabelPainter(&PaintDebugLabel), true);

}  // namespace

TARNEX_REGISTER(WorldText);

void WorldText::Describe(Type<WorldText>& type) {
    DescribeText(type);
    type.Field<&WorldText::color>("color")
        .Field<&WorldText::size>("size")
        .Property<&WorldText::Alpha, &WorldText::SetAlpha>("alpha");
}

void WorldText::Draw(DrawList& list, const Camera& camera) {
    DrawText(list, Affine2::From(GetObject().LocalToWorld()), Rect::FromCenter({}, size),
             {.color = color, .material = SharedMaterial().Get()});
}

}  // namespace tarnex
