#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class BuildTimer;

/// Announces both sides' entities: dropped (it exists), placed (it stands on its node), spawned (it is built).
class GlobalEntitySpawner : public ZBBehaviour, public Singleton {
public:
    void RaiseOnEntityDropped(const Ref<Object>& entity) { OnEntityDropped.Fire(entity); }
    void RaiseOnEntityPlaced(const Ref<Object>& entity) { OnEntityPlaced.Fire(entity); }
    void RaiseOnEntitySpawned(const Ref<Object>& entity) { OnEntitySpawned.Fire(entity); }

    Signal<Ref<Object>> OnEntityDropped;
    Signal<Ref<Object>> OnEntityPlaced;
    Signal<Ref<Object>> OnEntitySpawned;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Makes those announcements for its entity.
class RaiseEntitySpawned : public ZBBehaviour {
public:
    static void Describe(Type<RaiseEntitySpawned>& type);

    void OnPlaced();
    void OnBuilt();

    /// The owner's player object; none on the opponent's client.
    Ref<Object> Player;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    Ref<GlobalEntitySpawner> spawner;
    Ref<BuildTimer> build;
};

}  // namespace tarnex
