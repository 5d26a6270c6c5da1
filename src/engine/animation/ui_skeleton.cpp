/*
 * Draws a skeleton as a canvas graphic in the drawing's colour, and joins the animation loop
 * whenever it is enabled.
 */
#include "engine/animation/ui_skeleton.h"

namespace tarnex {

TARNEX_REGISTER(UiSkeleton);

void UiSkeleton::Draw(DrawList& list, const UiDrawing& drawing) {
    DrawSkeleton(list, drawing.toWorld, drawing.color, {.material = GetMaterial().Get()});
}

void UiSkeleton::OnEnable() {
    UiGraphic::OnEnable();
    JoinAnimationLoop(*this);
}

}  // namespace tarnex
