#pragma once

#include <string>
#include <vector>

#include "foundation/zb_behaviour.h"
#include "services/spawning.h"

// The small components that furnish the battle scene by side and by game mode.

namespace tarnex {

class GameMode;
class LocalizedTextSetter;

/// Activates the tree of the side that this process plays. Leave both inactive in content.
class ClientServerStartup : public ZBBehaviour {
public:
    static void Describe(Type<ClientServerStartup>& type);

private:
    void OnCreate() override;

    Ref<Object> serverRoot;
    Ref<Object> clientRoot;
};

/// Spawns the game mode's `Prefabs`.
class MatchStarter : public ZBBehaviour {
private:
    void OnStart() override;
};

class PrefabSpawner : public ZBBehaviour {
public:
    static void Describe(Type<PrefabSpawner>& type);

private:
    void OnStart() override;

    std::vector<PrefabSpawnEntry> toSpawn;
};

/// Loads a template by its path and makes it, on clients.
class ClientPrefabSpawner : public ZBBehaviour {
public:
    static void Describe(Type<ClientPrefabSpawner>& type);

    void Spawn();

private:
    void OnCreate() override;
    void OnValidate() override { (void)Load(); }
    [[nodiscard]] Ref<Object> Load() const;

    bool spawnEverywhereInDebug = true;
    std::string reference;
    /// Optional: the only mode to spawn in.
    Ref<GameMode> gameModeFilter;
};

class GameLoadingMessage : public ZBBehaviour {
public:
    static void Describe(Type<GameLoadingMessage>& type);

private:
    void OnStart() override;

    Ref<LocalizedTextSetter> loadingMessage;
};

}  // namespace tarnex
