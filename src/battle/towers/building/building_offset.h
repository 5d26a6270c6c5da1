#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// How far an entity's origin is above the ground that it stands on.
class BuildingOffset : public ZBBehaviour {
public:
    static void Describe(Type<BuildingOffset>& type);

    [[nodiscard]] Vec2 ColliderRadiusVector() const { return defaultNonGroundCheckerColliderRadius; }
    [[nodiscard]] float ColliderRadius() const { return defaultNonGroundCheckerColliderRadius.y; }

private:
    Vec2 defaultNonGroundCheckerColliderRadius{0, 1.2f};
};

}  // namespace tarnex
