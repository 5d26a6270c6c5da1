#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

enum class PrefabSpawnMode { NetworkSpawn, ClientOnly, ServerOnly, Both, Disable };
TARNEX_ENUM(PrefabSpawnMode, NetworkSpawn, ClientOnly, ServerOnly, Both, Disable);

/// A template, and the sides of the network on which it is made.
struct PrefabSpawnEntry {
    static void Describe(Type<PrefabSpawnEntry>& type);

    /// None on a side that the mode leaves out.
    Ref<Object> Spawn() const;

    Ref<Object> prefab;
    PrefabSpawnMode mode = PrefabSpawnMode::NetworkSpawn;
};

/// Makes a template that is loaded only on the sides that need it.
class SpawnFromResources final : public ZBBehaviour {
public:
    static void Describe(Type<SpawnFromResources>& type);

private:
    void OnCreate() override;
    void OnValidate() override { (void)Load(); }
    [[nodiscard]] Ref<Object> Load() const;

    std::string resourcesPath;
    bool any = false;
    bool client = false;
    bool server = false;
};

/// Makes a template as its own child.
class SpawnPrefab final : public ZBBehaviour {
public:
    static void Describe(Type<SpawnPrefab>& type);

    Ref<Object> Instance;

private:
    void OnCreate() override;

    Ref<Object> prefab;
};

}  // namespace tarnex
