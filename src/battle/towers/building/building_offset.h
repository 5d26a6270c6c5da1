#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

/// How far an entity's base lies below its position. It answers on a template too.
class BuildingOffset : public ZBBehaviour {
    using Filters = ComponentFilters<ObjectBuildingTag>;

public:
    static void Describe(Type<BuildingOffset>& type);

    /// From the base to the position.
    [[nodiscard]] Vec2 ColliderRadiusVector() const;
    [[nodiscard]] float ColliderRadius() const { return ColliderRadiusVector().y; }

private:
    Vec2 defaultNonGroundCheckerColliderRadius{0, 1.2f};
};

}  // namespace tarnex
