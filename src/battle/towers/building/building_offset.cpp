/*
 * Finds the vector from an entity's base to its position: a GroundChecker's own value comes first,
 * and entities without one use the configured default, {0, 1.2} unless changed.
 */
#include "battle/towers/building/building_offset.h"

#include "battle/towers/ground/ground_checker.h"

namespace tarnex {

TARNEX_REGISTER(BuildingOffset);

void BuildingOffset::Describe(Type<BuildingOffset>& type) {
    type.Field<&BuildingOffset::defaultNonGroundCheckerColliderRadius>("defaultNonGroundCheckerColliderRadius");
}

Vec2 BuildingOffset::ColliderRadiusVector() const {
    const auto groundChecker = GetComponent<GroundChecker>();
    return groundChecker ? groundChecker->ColliderRadiusVector() : defaultNonGroundCheckerColliderRadius;
}

}  // namespace tarnex
