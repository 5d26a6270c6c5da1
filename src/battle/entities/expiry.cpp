/*
 * Removes objects in three ways: off the network from the server, destroyed locally after a delay,
 * or returned to their pool once nothing is near.
 */
#include "battle/entities/expiry.h"

#include "engine/net/net_server.h"
#include "engine/physics/physics.h"
#include "services/pools.h"

namespace tarnex {

TARNEX_REGISTER(NetworkDestroyOnDeath);
TARNEX_REGISTER(TimeDestruction);
TARNEX_REGISTER(PoolEnqueueIfNoCollidersNear);

void NetworkDestroyOnDeath::Describe(Type<NetworkDestroyOnDeath>& type) {
    type.Method<&NetworkDestroyOnDeath::OnDeath>("OnDeath").Method<&NetworkDestroyOnDeath::OnDelayedDeath>(
        "OnDelayedDeath");
}

void NetworkDestroyOnDeath::OnDeath() {
    if (NetServer::Active()) NetServer::Destroy(&GetObject());
}

void NetworkDestroyOnDeath::OnDelayedDeath(float timeBeforeDestruction) {
    if (NetServer::Active()) StartSequence(DestroyAfter(timeBeforeDestruction));
}

Sequence NetworkDestroyOnDeath::DestroyAfter(float seconds) {
    co_await Seconds(seconds);
    // Goes through OnDeath, so whether this peer is still the server is checked again after the
    // wait.
    OnDeath();
}

void TimeDestruction::Describe(Type<TimeDestruction>& type) {
    type.Field<&TimeDestruction::timeBeforeDestruction>("timeBeforeDestruction");
}

void TimeDestruction::OnStart() { StartSequence(Expire()); }

Sequence TimeDestruction::Expire() {
    co_await Seconds(timeBeforeDestruction);
    Destroy(&GetObject());
}

void PoolEnqueueIfNoCollidersNear::Describe(Type<PoolEnqueueIfNoCollidersNear>& type) {
    type.Field<&PoolEnqueueIfNoCollidersNear::poolId>("poolId").Field<&PoolEnqueueIfNoCollidersNear::colliderMask>(
        "colliderMask");
}

// OnDisable stops the watch, so an object that comes out of its pool again needs a new one each
// time it is enabled.
void PoolEnqueueIfNoCollidersNear::OnEnable() { StartSequence(Watch()); }

Sequence PoolEnqueueIfNoCollidersNear::Watch() {
    do {
        // Waits before looking, so the object stays out for at least one second even with nothing
        // near. After that it looks once a second: with an x scale of 2, anything in colliderMask
        // within 2 units keeps it out.
        co_await Seconds(1);
    } while (Physics::AnyInCircle(GetObject().Position().XY(), GetObject().LocalScale().x, colliderMask));
    Singletons().Get<PoolManager>()->GetPool(poolId)->EnqueueGameObject(&GetObject());
}

}  // namespace tarnex
