/*
 * Draws sprites and the masks that cut them, both placed by their object's transform. A sprite
 * renderer works out its rectangle from the set size or the sprite's own, the flips and the pivot,
 * and uses it for drawing as well as for its world bounds. A mask has no size or flip and takes
 * the sprite's natural rectangle.
 */
#include "engine/graphics/sprite_renderer.h"

#include "engine/graphics/draw_order.h"
#include "engine/scene/object.h"

namespace tarnex {

TARNEX_REGISTER(SpriteRenderer);

void SpriteRenderer::Describe(Type<SpriteRenderer>& type) {
    type.Field<&SpriteRenderer::sprite>("sprite")
        .Field<&SpriteRenderer::color>("color")
        .Field<&SpriteRenderer::size>("size")
        .Field<&SpriteRenderer::flipX>("flipX")
        .Field<&SpriteRenderer::flipY>("flipY")
        .Field<&SpriteRenderer::glow>("glow")
        .Property<&SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite>("sprite")
        .Property<&SpriteRenderer::GetColor, &SpriteRenderer::SetColor>("color")
        .Property<&SpriteRenderer::Size, &SpriteRenderer::SetSize>("size");
}

Vec2 SpriteRenderer::Size() const { return size ? *size : sprite ? sprite->LocalRect().Size() : Vec2(); }

Rect SpriteRenderer::LocalRect() const {
    // A flip makes the extent negative, which mirrors the picture around its pivot. With width 2
    // and pivot 0.25 it spans -0.5 to 1.5; flipped, it starts at 0.5 and runs to -1.5.
    const Vec2 extent = Size() * Vec2(flipX ? -1 : 1, flipY ? -1 : 1);
    return sprite ? Rect(-sprite->pivot * extent, extent) : Rect();
}

Rect SpriteRenderer::WorldRect() const { return Affine2::From(GetObject().LocalToWorld()).Around(LocalRect()); }

void SpriteRenderer::Draw(DrawList& list, const Camera& camera) {
    if (!sprite || color.a <= 0) return;
    // With a set size the last value is one pixel's length in local units, 0.01 at 100 pixels per
    // unit; otherwise it is 0.
    const SpriteStyle style{color, {0, 0, 0, Rgba8::Byte(glow)}, size ? 1 / sprite->pixelsPerUnit : 0};
    list.AddSprite(*sprite, LocalRect(), Affine2::From(GetObject().LocalToWorld()), style, PaintWith(nullptr));
}

TARNEX_REGISTER(SpriteMask);

void SpriteMask::Describe(Type<SpriteMask>& type) {
    type.Field<&SpriteMask::sprite>("sprite").Field<&SpriteMask::alphaCutoff>("alphaCutoff");
}

void SpriteMask::OnEnable() { DrawOrder::Instance().Add(*this); }

void SpriteMask::OnDisable() { DrawOrder::Instance().Remove(*this); }

void SpriteMask::Draw(DrawList& list) const {
    if (!sprite) return;
    list.SetMaskCutoff(alphaCutoff);
    list.AddSprite(*sprite, sprite->LocalRect(), Affine2::From(GetObject().LocalToWorld()));
}

}  // namespace tarnex
