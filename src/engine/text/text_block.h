#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/graphics/vertex.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"

namespace tarnex {

class DrawList;
class Material;

/// A rich text with its style, laid out only when something has changed. Labels on a canvas and in the world are both
/// this with a place to stand.
class TextBlock {
public:
    /// How one drawing of the text looks.
    struct Ink {
        /// For characters outside any colour tag. Its alpha fades everything.
        Color color = Color::White();
        /// Must use the shader "text". None is the standard one.
        const Material* material = nullptr;
        /// Draws the outlined shape in `color` alone, as for a shadow.
        bool silhouette = false;
    };

    static constexpr int kAllCharacters = std::numeric_limits<int>::max();

    virtual ~TextBlock() = default;

    [[nodiscard]] const std::string& Text() const { return text; }
    void SetText(std::string_view value);
    /// None means the default.
    [[nodiscard]] const Ref<Font>& GetFont() const { return font; }
    void SetFont(Ref<Font> value);
    /// The sheet in use, which is the default unless one was set.
    [[nodiscard]] Ref<SpriteSheet> Sprites() const { return sprites ? sprites : SpriteSheet::Default(); }
    void SetSprites(Ref<SpriteSheet> value);

    /// As set; auto-sizing doesn't change it.
    [[nodiscard]] float FontSize() const { return fontSize; }
    void SetFontSize(float value) { Change(fontSize, value); }
    [[nodiscard]] Align Alignment() const { return align; }
    void SetAlignment(Align value) { Change(align, value); }
    [[nodiscard]] bool Wrap() const { return wrap; }
    void SetWrap(bool value) { Change(wrap, value); }
    [[nodiscard]] bool RichText() const { return richText; }
    void SetRichText(bool value) { Change(richText, value); }
    [[nodiscard]] bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value) { Change(autoSize, value); }
    /// 0 stands for the default limits: half the font size, and the font size.
    void SetAutoSizeRange(float min, float max);

    /// Shows only the first characters, each where it will stand in the whole text.
    [[nodiscard]] int MaxVisibleCharacters() const { return maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count) { maxVisibleCharacters = count; }
    /// Spaces and pictures count, tags don't. Right at once after `SetText`.
    [[nodiscard]] int CharacterCount() const;
    /// The room that the text needs at its full size when wrapped to `width`.
    [[nodiscard]] Vec2 PreferredSize(float width = kInfinity) const;

    [[nodiscard]] const TextLayout& LayoutIn(const Rect& box) const;
    void DrawText(DrawList& list, const Affine2& toWorld, const Rect& box, const Ink& ink) const;

    /// How often any text was shaped, measured or arranged, for checking that steady texts cost nothing.
    [[nodiscard]] static std::uint64_t WorkCount();

    Color outlineColor = Color::FromBytes(0x0b, 0x10, 0x26);
    /// In ems, up to 0.18.
    float outlineWidth = 0.1f;

protected:
    template <class T>
    static void DescribeText(Type<T>& type) {
        type.template Field<&TextBlock::text>("text")
            .template Field<&TextBlock::font>("font")
            .template Field<&TextBlock::sprites>("sprites")
            .template Field<&TextBlock::fontSize>("fontSize")
            .template Field<&TextBlock::align>("align")
            .template Field<&TextBlock::wrap>("wrap")
            .template Field<&TextBlock::richText>("richText")
            .template Field<&TextBlock::autoSize>("autoSize")
            .template Field<&TextBlock::minSize>("minSize")
            .template Field<&TextBlock::maxSize>("maxSize")
            .template Field<&TextBlock::lineSpacing>("lineSpacing")
            .template Field<&TextBlock::letterSpacing>("letterSpacing")
            .template Field<&TextBlock::outlineColor>("outlineColor")
            .template Field<&TextBlock::outlineWidth>("outlineWidth")
            .template Property<&TextBlock::Text, &TextBlock::SetText>("text")
            .template Property<&TextBlock::FontSize, &TextBlock::SetFontSize>("fontSize");
    }

    /// Something changed that the preferred size depends on.
    virtual void OnTextChanged() {}

private:
    struct Measurement {
        float width;
        Vec2 size;
    };

    template <class T>
    void Change(T& member, const T& value) {
        if (member == value) return;
        member = value;
        shaped = false;
        OnTextChanged();
    }

    void Shape() const;
    void DrawGlyphs(DrawList& list, const Affine2& toWorld, const Ink& ink, bool outline) const;
    void DrawPictures(DrawList& list, const Affine2& toWorld, const Ink& ink) const;
    [[nodiscard]] std::span<const TextLayout::Character> VisibleCharacters() const;

    std::string text;
    Ref<Font> font;
    Ref<SpriteSheet> sprites;
    float fontSize = TextFormat().size;
    Align align = Align::Center;
    bool wrap = true;
    bool richText = true;
    bool autoSize = true;
    float minSize = 0;
    float maxSize = 0;
    float lineSpacing = 1;
    float letterSpacing = 0;
    int maxVisibleCharacters = kAllCharacters;

    mutable bool shaped = false;
    mutable TextLayout layout;
    mutable Ref<Font> shapedFont;
    mutable Ref<SpriteSheet> shapedSprites;
    mutable Ref<Material> standardMaterial;
    mutable std::optional<Rect> arrangedBox;
    mutable std::optional<Vec2> unwrappedSize;
    mutable std::optional<Measurement> wrappedSize;
};

}  // namespace tarnex
