#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class PoolId;

/// Takes its object off the network when a wired event says so. Does nothing on a client.
class NetworkDestroyOnDeath : public ZBBehaviour {
    using Filters = ComponentFilters<UtilityTag>;

public:
    static void Describe(Type<NetworkDestroyOnDeath>& type);

    void OnDeath();
    void OnDelayedDeath(float timeBeforeDestruction);

private:
    Sequence DestroyAfter(float seconds);
};

/// Destroys its object, on this peer only, some time after its start.
class TimeDestruction : public ZBBehaviour {
public:
    static void Describe(Type<TimeDestruction>& type);

private:
    void OnStart() override;
    Sequence Expire();

    float timeBeforeDestruction = 0;
};

/// Returns a pooled object once nothing lies within its x scale of it.
class PoolEnqueueIfNoCollidersNear : public ZBBehaviour {
public:
    static void Describe(Type<PoolEnqueueIfNoCollidersNear>& type);

private:
    void OnEnable() override;
    void OnDisable() override { StopAllSequences(); }
    Sequence Watch();

    Ref<PoolId> poolId;
    LayerMask colliderMask;
};

}  // namespace tarnex
