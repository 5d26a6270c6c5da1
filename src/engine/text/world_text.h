#pragma once

#include "engine/graphics/renderer.h"
#include "engine/text/text_block.h"

namespace tarnex {

/// A text among the sprites. Its font size is in world units.
class WorldText : public Renderer, public TextBlock {
public:
    static void Describe(Type<WorldText>& type);

    WorldText() { SetFontSize(1); }

    [[nodiscard]] Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    [[nodiscard]] float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    void Draw(DrawList& list, const Camera& camera) override;

    /// The box around the object that the text wraps and shrinks to fit. A side of 0 sets no limit.
    Vec2 size;

private:
    Color color = Color::White();
};

}  // namespace tarnex
