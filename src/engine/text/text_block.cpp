/*
 * Keeps a styled text laid out and draws it. A setter that really changes something clears
 * `shaped`, and the next const call that needs the layout rebuilds it through `Shape`, which also
 * drops the cached sizes and the arranged box. `LayoutIn` then places the characters for a box,
 * and the drawing helpers read the pens and font size that it left behind. The caches are mutable
 * so that measuring and drawing can stay const.
 */
#include "engine/text/text_block.h"

#include <algorithm>

#include "engine/graphics/draw_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/text/font_face.h"

namespace tarnex {
namespace {

std::uint64_t textWorkCount = 0;

/// Leaves the distance field room to smooth the outline's edge.
constexpr float kWidestOutline = DistanceField::kSpreadEms * 0.9f;

// Made on first use and shared by the blocks that are drawn without a material of their own.
Ref<Material> StandardTextMaterial() {
    static Ref<Material> material;
    if (!material) material = Assets::Create<Material>("Text", Assets::Load<Shader>("text"));
    return material;
}

}  // namespace

std::uint64_t TextBlock::WorkCount() { return textWorkCount; }

void TextBlock::SetText(std::string_view value) {
    // Comparing the view first avoids building a string when a caller sets the same text again and
    // again.
    if (text != value) Change(text, std::string(value));
}

void TextBlock::SetFont(Ref<Font> value) { Change(font, value); }

void TextBlock::SetSprites(Ref<SpriteSheet> value) { Change(sprites, value); }

void TextBlock::SetAutoSizeRange(float min, float max) {
    Change(minSize, min);
    Change(maxSize, max);
}

// Sizes and box are forgotten together with the old characters, since they were worked out from
// them. Without a font or a positive size the layout becomes empty, so measuring gives zero and
// drawing stops early.
void TextBlock::Shape() const {
    if (shaped) return;
    shaped = true;
    ++textWorkCount;
    arrangedBox.reset();
    unwrappedSize.reset();
    wrappedSize.reset();

    shapedFont = font ? font : Font::Default();
    if (!shapedFont || !(fontSize > 0)) {
        layout = {};
        return;
    }
    // The sheet is asked for only when the text could hold a picture tag. `DrawText` relies on
    // this null to skip the pass for pictures.
    shapedSprites = text.find("<sprite") != std::string::npos ? Sprites() : nullptr;
    const TextFormat format{fontSize, align, wrap, richText, autoSize, minSize, maxSize, lineSpacing, letterSpacing};
    layout.Shape(text, format, shapedFont->Face(), shapedSprites.Get());
}

int TextBlock::CharacterCount() const {
    Shape();
    return static_cast<int>(layout.Characters().size());
}

Vec2 TextBlock::PreferredSize(float width) const {
    Shape();
    if (!unwrappedSize) unwrappedSize = layout.Measure();
    // A width that the unwrapped text already fits needs no second measuring: a text 120 wide
    // gives the same answer for 200 as for infinity.
    if (width >= unwrappedSize->x) return *unwrappedSize;
    // Only the last wrapped width is remembered, so asking for two narrow widths in turn measures
    // every time.
    if (!wrappedSize || wrappedSize->width != width) {
        ++textWorkCount;
        wrappedSize = {width, layout.Measure(width)};
    }
    return wrappedSize->size;
}

// The pens are in the box's coordinates, so a box that merely moved is arranged again too. The
// result is the block's one layout, which the next call with another box overwrites.
const TextLayout& TextBlock::LayoutIn(const Rect& box) const {
    Shape();
    if (arrangedBox != box) {
        ++textWorkCount;
        arrangedBox = box;
        layout.Arrange(box);
    }
    return layout;
}

std::span<const TextLayout::Character> TextBlock::VisibleCharacters() const {
    // A negative limit shows nothing, and one beyond the end shows the whole text.
    return layout.Characters().first(std::clamp(maxVisibleCharacters, 0, CharacterCount()));
}

void TextBlock::DrawText(DrawList& list, const Affine2& toWorld, const Rect& box, const Ink& ink) const {
    // `LayoutIn` has to come first, as it brings `shapedFont`, the pens and the fitted font size
    // up to date for the rest.
    if (LayoutIn(box).Characters().empty() || !shapedFont || ink.color.a <= 0) return;
    if (!standardMaterial) standardMaterial = StandardTextMaterial();

    // All outlines go first, so that none covers the letter before it.
    const bool outlined = outlineWidth > 0 && outlineColor.a > 0;
    if (outlined) DrawGlyphs(list, toWorld, ink, true);
    // An outlined silhouette already has its letters filled in by the outline pass. Drawing them
    // again would make a translucent shadow darker inside the letters.
    if (!outlined || !ink.silhouette) DrawGlyphs(list, toWorld, ink, false);
    if (shapedSprites) DrawPictures(list, toWorld, ink);
}

void TextBlock::DrawGlyphs(DrawList& list, const Affine2& toWorld, const Ink& ink, bool outline) const {
    const float growth = outline ? std::min(outlineWidth, kWidestOutline) : 0;
    // What the shader reads: the field's value at the edge to draw, and whether to leave the letter itself out.
    const Vec2 edge{0.5f - 0.5f * growth / DistanceField::kSpreadEms, outline && !ink.silhouette ? 1.0f : 0.0f};

    for (const TextLayout::Character& character : VisibleCharacters()) {
        // Line breaks and pictures that weren't found have no advance and are skipped here as
        // well.
        if (character.sprite >= 0 || character.advance <= 0) continue;
        const Font::GlyphImage& image = shapedFont->Image(character.glyph);
        if (image.quad.IsEmpty()) continue;

        Color color = ink.color;
        if (!ink.silhouette) {
            // A tag's colour replaces the ink's. The ink's alpha is set to 1 here because it is
            // multiplied in below; at 0.5, an untagged letter would otherwise end up at 0.25.
            const Color own = character.color.value_or(ink.color.WithAlpha(1));
            color = outline ? outlineColor.WithAlpha(outlineColor.a * own.a) : own;
            color.a *= ink.color.a;
        }
        const float size = layout.FontSize() * character.scale;
        const Paint paint{shapedFont->Atlas().Get(), ink.material ? ink.material : standardMaterial.Get()};
        const std::span<Vertex> quad = list.AddQuads(paint, 1);
        constexpr Vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (size_t i = 0; i < quad.size(); ++i) {
            quad[i] = {.position = toWorld(character.pen + image.quad.PointAt(kCorners[i]) * size),
                       .uv = image.uv.PointAt(kCorners[i]),
                       .color = color,
                       .extra = edge};
        }
    }
}

void TextBlock::DrawPictures(DrawList& list, const Affine2& toWorld, const Ink& ink) const {
    // Pictures keep their own colours and take only the ink's alpha, except in a silhouette.
    const SpriteStyle style{.color = ink.silhouette ? ink.color : Color::White().WithAlpha(ink.color.a)};
    for (const TextLayout::Character& character : VisibleCharacters()) {
        if (character.sprite < 0) continue;
        const float size = layout.FontSize() * character.scale;
        // The advance already includes the character's scale and the cap height doesn't, hence the
        // two factors. At font size 32, scale 2 and aspect 1 the advance is 2.16 ems, so the
        // middle is 34.56 from the pen: half of the 64 wide picture plus its margin of 2.56.
        const Vec2 middle{character.advance * layout.FontSize() / 2, shapedFont->Face().CapHeight() * size / 2};
        const Vec2 extent = Vec2(shapedSprites->Aspect(character.sprite), 1) * (TextLayout::kSpriteHeight * size);
        list.AddSprite(*shapedSprites->sprites[character.sprite].sprite,
                       Rect::FromCenter(character.pen + middle, extent), toWorld, style);
    }
}

}  // namespace tarnex
