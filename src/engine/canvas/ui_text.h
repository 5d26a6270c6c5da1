#pragma once

#include "engine/canvas/layout.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/text/text_block.h"

namespace tarnex {

/// A label. Unless told otherwise it is white, outlined and centred, wraps, shrinks to fit and lets the pointer
/// through.
class UiText : public UiGraphic, public TextBlock, public LayoutSource {
public:
    struct Caret {
        int index = 0;  ///< It stands before this character.
        Color color;
        float width = 0;
    };

    static void Describe(Type<UiText>& type);

    UiText() { raycastTarget = false; }

    /// For input fields: one plain line, which is cut off at the sides and slides to keep the caret in view.
    void MakeEditLine();
    void SetCaret(std::optional<Caret> value) { caret = value; }
    [[nodiscard]] int CaretIndexAt(float localX) const;

    void Draw(DrawList& list, const UiDrawing& drawing) override;
    [[nodiscard]] LayoutSize Measure(int axis) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTextChanged() override;

private:
    void DrawEditLine(DrawList& list, const UiDrawing& drawing);
    [[nodiscard]] Rect CaretRect(int index) const;

    std::optional<Caret> caret;
    float slide = 0;
    bool isEditLine = false;
};

}  // namespace tarnex
