/*
 * Draws a label and tells layouts how much room it wants, with a second way of drawing for input
 * fields. Enabling, disabling and text changes mark the layout dirty, and the layout then asks
 * Measure. In an edit line, drawing works out the slide that keeps the caret inside the box, and
 * CaretIndexAt uses that slide to turn a pointer position into a character index. It therefore
 * answers for the line as it was last drawn.
 */
#include "engine/canvas/ui_text.h"

#include <algorithm>

namespace tarnex {

TARNEX_REGISTER(UiText);

void UiText::Describe(Type<UiText>& type) { DescribeText(type); }

void UiText::OnEnable() {
    UiGraphic::OnEnable();
    Layout::MarkDirty(GetObject());
}

void UiText::OnDisable() { Layout::MarkDirty(GetObject()); }

void UiText::OnTextChanged() {
    // A disabled text needs no mark here, since OnEnable sets one.
    if (IsActiveAndEnabled()) Layout::MarkDirty(GetObject());
}

LayoutSize UiText::Measure(int axis) const {
    // The height is the one needed at the present width, so the width has to be settled before the
    // height is asked for.
    return {.preferred = axis == kHorizontal ? PreferredSize().x : PreferredSize(GetRect().Width()).y};
}

Rect UiText::CaretRect(int index) const {
    const Rect box = GetRect().LocalRect();
    const TextLayout& placed = LayoutIn(box);
    const auto characters = placed.Characters();
    const Vec2 size{caret ? caret->width : 0, FontSize()};
    // The aligned place in the box gives the height, and for an empty text also x.
    Vec2 corner = box.Min() + (box.Size() - size) * AlignFractions(Alignment());
    if (index < std::ssize(characters)) {
        corner.x = characters[index].pen.x;
    } else if (!characters.empty()) {
        // Past the last character the caret stands at its far side. The advance is in units of the
        // font size: pen 40, advance 0.5 and size 20 give 50.
        corner.x = characters.back().pen.x + characters.back().advance * placed.FontSize();
    }
    return {corner, size};
}

// Moves on while the middle between two neighbouring caret places lies left of the point. With
// places at 0, 10 and 20 and no slide, 6 is beyond 5 but not beyond 15, so the index is 1.
int UiText::CaretIndexAt(float localX) const {
    int index = 0;
    while (index < CharacterCount() && (CaretRect(index).x + CaretRect(index + 1).x) / 2 + slide < localX) ++index;
    return index;
}

void UiText::MakeEditLine() {
    isEditLine = true;
    SetRichText(false);
    SetWrap(false);
    SetAutoSize(false);
}

void UiText::Draw(DrawList& list, const UiDrawing& drawing) {
    if (isEditLine) return DrawEditLine(list, drawing);
    DrawText(list, drawing.toWorld, drawing.rect, {drawing.color, GetMaterial().Get(), drawing.shadow});
}

void UiText::DrawEditLine(DrawList& list, const UiDrawing& drawing) {
    const Rect bar = caret ? CaretRect(caret->index) : Rect();
    // The smallest shift that brings the bar into the box. For a box from -50 to 50 and a bar from
    // 70 to 72, the limits are -120 and -22, so the line slides by -22.
    slide = caret ? Clamp(0.0f, drawing.rect.x - bar.x, drawing.rect.XMax() - bar.XMax()) : 0;
    Affine2 toWorld = drawing.toWorld;
    toWorld.origin = toWorld({slide, 0});

    // The clip uses the transform without the slide, so the window stays while the text moves. It
    // is wider by the outline, which would otherwise be cut off at the edges.
    list.PushClip(drawing.toWorld.Around(drawing.rect.Expanded(outlineWidth * FontSize())));
    DrawText(list, toWorld, drawing.rect, {drawing.color, GetMaterial().Get(), drawing.shadow});
    if (caret && !drawing.shadow) {
        // The caret fades along with the text: alpha 0.8 under a drawing alpha of 0.5 gives 0.4.
        const Color ink = caret->color.WithAlpha(caret->color.a * drawing.color.a);
        const Vec2 corners[] = {bar.Min(), bar.PointAt({0, 1}), bar.Max(), bar.PointAt({1, 0})};
        std::ranges::transform(corners, list.AddQuads({}, 1).begin(),
                               [&](Vec2 corner) { return Vertex{.position = toWorld(corner), .color = ink}; });
    }
    list.PopClip();
}

}  // namespace tarnex
