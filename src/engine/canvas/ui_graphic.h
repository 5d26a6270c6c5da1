#pragma once

#include "engine/canvas/ui_rect.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/material.h"

namespace tarnex {

/// One drawing of a graphic.
struct UiDrawing {
    Affine2 toWorld;
    Rect rect;
    /// The graphic's colour with its control's tint and its groups' alpha.
    Color color;
    /// This is the graphic's shadow, and `color` is the shadow's.
    bool shadow = false;
};

/// Something that a canvas draws and the pointer can hit. A subclass that overrides `OnEnable` must call this class's.
class UiGraphic : public UiComponent {
public:
    static void Describe(Type<UiGraphic>& type);

    [[nodiscard]] Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    [[nodiscard]] float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    /// Multiplies the colour. It belongs to the control that shows its state on this graphic.
    [[nodiscard]] Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }
    /// None draws with the standard shader.
    [[nodiscard]] const Ref<Material>& GetMaterial() const { return material; }
    void SetMaterial(Ref<Material> value) { material = std::move(value); }

    /// Adds the triangles, every frame. It must not change the scene.
    virtual void Draw(DrawList& list, const UiDrawing& drawing) = 0;

    bool raycastTarget = true;

protected:
    void OnEnable() override;

private:
    Color color = Color::White();
    Color tint = Color::White();
    Ref<Material> material;
};

/// Catches the pointer and draws nothing.
class HitArea : public UiGraphic {
public:
    void Draw(DrawList& list, const UiDrawing& drawing) override {}
};

/// Draws the graphics of its object a second time, beneath and displaced.
class UiShadow final : public Component {
public:
    static void Describe(Type<UiShadow>& type);

    Color color{0, 0, 0, 0.5f};
    Vec2 offset{0, -4};
};

}  // namespace tarnex
