#pragma once

#include <optional>

#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace tarnex {

class SpriteRenderer : public Renderer {
public:
    static void Describe(Type<SpriteRenderer>& type);

    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> value) { sprite = std::move(value); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    /// In local units. Until it is set it is the sprite's own; once set, a sprite with a border is sliced to it.
    Vec2 Size() const;
    void SetSize(Vec2 value) { size = value; }
    /// The upright world rectangle around the sprite.
    Rect WorldRect() const;

    void Draw(DrawList& list, const Camera& camera) override;

    bool flipX = false;
    bool flipY = false;
    /// 0 covers what is behind, 1 adds to it like light.
    float glow = 0;

private:
    Rect LocalRect() const;

    Ref<Sprite> sprite;
    Color color = Color::White();
    std::optional<Vec2> size;
};

/// Cuts the renderers of its sorting group (or, outside any group, those outside any) that have a `maskInteraction`.
class SpriteMask : public Component {
public:
    static void Describe(Type<SpriteMask>& type);

    void Draw(DrawList& list) const;

    Ref<Sprite> sprite;
    /// Pixels with less alpha than this are outside the mask.
    float alphaCutoff = 0.5f;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnex
