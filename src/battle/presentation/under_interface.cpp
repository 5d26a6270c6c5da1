/*
 * Finds which part of the battlefield lies behind interface elements, by projecting their corners
 * through the screen into the viewing camera's world.
 */
#include "battle/presentation/under_interface.h"

#include "battle/presentation/hotbar.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"

namespace tarnex {

std::optional<Rect> UnderInterface(const UiRect& rect, const Camera& view) {
    const Ref<Canvas> canvas = rect.GetComponent<Canvas>(Reach::Parents);
    const Ref<Camera> camera = canvas ? canvas->GetCamera() : nullptr;
    if (!camera) return std::nullopt;
    const Rect drawn = rect.WorldRect();
    // The canvas may be drawn by a different camera, so screen coordinates serve as the common
    // ground between the two worlds.
    const auto inTheWorld = [&](Vec2 corner) {
        return view.ScreenToWorld(camera->WorldToScreen(Vec3(corner, 0))).XY();
    };
    const Vec2 a = inTheWorld(drawn.Min());
    const Vec2 b = inTheWorld(drawn.Max());
    // A mirrored view can swap the corners: x values of 5 and -5 still give -5 to 5.
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

std::optional<Rect> UnderTheHand(const Camera& view) {
    for (const Ref<HotbarBacking>& backing : Scenes::FindAll<HotbarBacking>()) {
        if (!backing->GetObject().ActiveInHierarchy()) continue;
        if (const std::optional<Rect> under = UnderInterface(*backing->GetComponent<UiRect>(), view)) return under;
    }
    return std::nullopt;
}

}  // namespace tarnex
