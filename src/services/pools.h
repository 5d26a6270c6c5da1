#pragma once

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class PoolId final : public ZBScriptableObject {};

/// Keeps copies of a template for reuse, and grows by one whenever it runs dry.
class ObjectPoolQueue final : public ZBBehaviour {
public:
    static void Describe(Type<ObjectPoolQueue>& type);

    [[nodiscard]] const Ref<tarnex::PoolId>& PoolId() const { return poolId; }

    /// An inactive copy, for the caller to place and activate. With `timeout` it comes back by itself.
    Ref<Object> DequeueGameObject();
    /// Each copy is to be returned once.
    void EnqueueGameObject(Ref<Object> copy);
    void EnqueueAll();
    /// For a caller that needs the pool before it was created.
    void ForceInit();

private:
    void OnCreate() override { ForceInit(); }
    void OnDestroy() override;
    void Grow();
    Sequence ReturnLater(Ref<Object> copy);

    Ref<tarnex::PoolId> poolId;
    Ref<Object> prefab;
    int queueSize = 0;
    bool timeout = false;
    float maxLifetime = 0;

    /// Oldest first. A deque would allocate as its contents rotate.
    std::vector<Ref<Object>> availablePool;
    std::vector<Ref<Object>> allPool;
    bool init = false;
    bool registered = false;
    Ref<Object> objectParent;
};

/// Finds pools by id. Every misuse throws.
class PoolManager final : public ZBBehaviour, public Singleton {
public:
    [[nodiscard]] Ref<ObjectPoolQueue> GetPool(const Ref<PoolId>& id) const;
    void RegisterPool(const Ref<PoolId>& id, const Ref<ObjectPoolQueue>& pool);
    void UnregisterPool(const Ref<PoolId>& id);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    OrderedMap<std::string, Ref<ObjectPoolQueue>> pools;
};

}  // namespace tarnex
