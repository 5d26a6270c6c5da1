#include "services/pools.h"

namespace tarnex {

TARNEX_REGISTER(PoolId);
TARNEX_REGISTER(ObjectPoolQueue);
TARNEX_REGISTER(PoolManager);

void ObjectPoolQueue::Describe(Type<ObjectPoolQueue>& type) {
    type.Field<&ObjectPoolQueue::poolId>("poolId")
        .Field<&ObjectPoolQueue::prefab>("prefab")
        .Field<&ObjectPoolQueue::queueSize>("queueSize")
        .Field<&ObjectPoolQueue::timeout>("timeout")
        .Field<&ObjectPoolQueue::maxLifetime>("maxLifetime")
        .Method<&ObjectPoolQueue::EnqueueAll>("EnqueueAll");
}

void ObjectPoolQueue::ForceInit() {
    objectParent = Engine::Flags().editor ? &GetObject() : nullptr;
    if (std::exchange(init, true)) return;
    ZBBehaviour::OnCreate();
    for (int i = 0; i < queueSize; ++i) Grow();
    if (!poolId) return;
    Singletons().Depend<PoolManager>(this, [this](const Ref<PoolManager>& manager) {
        manager->RegisterPool(poolId, this);
        registered = true;
    });
}

void ObjectPoolQueue::OnDestroy() {
    if (Engine::IsQuitting() || !registered) return;
    if (const auto manager = Singletons().TryGet<PoolManager>()) manager->UnregisterPool(poolId);
}

void ObjectPoolQueue::Grow() {
    const Ref<Object> copy = Instantiate(prefab, objectParent);
    copy->SetActive(false);
    availablePool.push_back(copy);
    allPool.push_back(copy);
    copy->SetName(prefab->Name() + " " + std::to_string(allPool.size()));
}

Ref<Object> ObjectPoolQueue::DequeueGameObject() {
    // Waiting copies belong to the scene, which may have ended before this pool.
    while (!availablePool.empty() && !availablePool.front()) availablePool.erase(availablePool.begin());
    if (availablePool.empty()) Grow();
    Ref<Object> copy = availablePool.front();
    availablePool.erase(availablePool.begin());
    if (timeout) StartSequence(ReturnLater(copy));
    return copy;
}

Sequence ObjectPoolQueue::ReturnLater(Ref<Object> copy) {
    co_await Seconds(maxLifetime);
    EnqueueGameObject(copy);
}

void ObjectPoolQueue::EnqueueGameObject(Ref<Object> copy) {
    if (Engine::IsQuitting() || !copy) return;
    copy->SetParent(objectParent);
    availablePool.push_back(copy);
    copy->SetActive(false);
}

void ObjectPoolQueue::EnqueueAll() {
    availablePool.clear();
    for (std::size_t i = 0; i < allPool.size(); ++i) EnqueueGameObject(allPool[i]);
}

void PoolManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

Ref<ObjectPoolQueue> PoolManager::GetPool(const Ref<PoolId>& id) const {
    const Ref<ObjectPoolQueue>* pool = pools.Find(id->Name());
    Assert(pool, "There was no pool for ID '%'", id);
    return *pool;
}

void PoolManager::RegisterPool(const Ref<PoolId>& id, const Ref<ObjectPoolQueue>& pool) {
    Assert(!pools.Contains(id->Name()), "There is already a pool for ID '%'.", id);
    pools.Add(id->Name(), pool);
}

void PoolManager::UnregisterPool(const Ref<PoolId>& id) {
    Assert(pools.Remove(id->Name()),
           "Tried to unregister a pool for an ID that didn't have any pool registered for it: '%'", id);
}

}  // namespace tarnex
