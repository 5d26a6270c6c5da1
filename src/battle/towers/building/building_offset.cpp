#include "battle/towers/building/building_offset.h"

namespace tarnex {

TARNEX_REGISTER(BuildingOffset);

void BuildingOffset::Describe(Type<BuildingOffset>& type) {
    type.Field<&BuildingOffset::defaultNonGroundCheckerColliderRadius>("defaultNonGroundCheckerColliderRadius");
}

}  // namespace tarnex
