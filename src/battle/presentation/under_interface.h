#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class Camera;
class UiRect;

/// The stretch of the world that an interface rect covers at this view; none where its canvas has no camera.
[[nodiscard]] std::optional<Rect> UnderInterface(const UiRect& rect, const Camera& view);
/// The world under the hand of cards, which covers the bottom of the field; none while no hand is shown.
[[nodiscard]] std::optional<Rect> UnderTheHand(const Camera& view);

}  // namespace tarnex
