#pragma once

#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

/// On the server, kills or removes whatever is inside the box that its object's position and scale give at start.
class DestroyByContact : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<UtilityTag>;

public:
    static void Describe(Type<DestroyByContact>& type);

private:
    void OnStart() override;
    void OnFrame() override;

    float checkCooldown = 1;
    LayerMask collidableMasks;
    float nextUpdateInterval = 0;
    Vec2 cornerA;
    Vec2 cornerB;
};

}  // namespace tarnex
