#pragma once

#include "engine/canvas/layout.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/texture.h"

namespace tarnex {

/// The way in which an image grows with its fill amount.
enum class ImageFill { None, Right, Left, Up, Down, Clockwise, CounterClockwise };
TARNEX_ENUM(ImageFill, None, Right, Left, Up, Down, Clockwise, CounterClockwise);

/// A sprite, or without one a plain rectangle. A sprite with a border is sliced.
class UiImage : public UiGraphic, public LayoutSource {
public:
    static void Describe(Type<UiImage>& type);

    [[nodiscard]] const Ref<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> value);
    [[nodiscard]] float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = Clamp01(value); }

    /// The size that the sprite was drawn for, in canvas units.
    [[nodiscard]] Vec2 NativeSize() const;
    void SetNativeSize();

    void Draw(DrawList& list, const UiDrawing& drawing) override;
    [[nodiscard]] LayoutSize Measure(int axis) const override;

    /// A straight fill crops a plain sprite and shortens a sliced one, which keeps its rounded end.
    ImageFill fill = ImageFill::None;
    /// Where a round fill begins, in degrees from the x axis.
    float fillStart = 90;
    bool preserveAspect = false;
    /// Scales a sliced sprite's border. 0 stretches the whole sprite instead.
    float borderScale = 1;
    /// From 0, which covers what is behind, to 1, which adds light to it.
    float glow = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] bool IsSliced() const;
    [[nodiscard]] Rect FilledPart() const;
    [[nodiscard]] Paint PaintFor(const UiDrawing& drawing) const;
    [[nodiscard]] Rgba8 Accent(const UiDrawing& drawing) const;
    void DrawPolygon(DrawList& list, const UiDrawing& drawing, std::span<const Vec2> fractions) const;
    void DrawSector(DrawList& list, const UiDrawing& drawing) const;

    Ref<Sprite> sprite;
    float fillAmount = 1;
};

}  // namespace tarnex
