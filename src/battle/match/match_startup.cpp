/*
 * Furnishes the battle scene when it starts: some components act at once, according to whether
 * this process runs a server or a client, and others wait until the game mode is known. The
 * waiting ones share `WhenModeIsDecided`, and both prefab lists go through `SpawnAll`.
 */
#include "battle/match/match_startup.h"

#include "battle/match/game_mode.h"
#include "engine/net/net_manager.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

// Waits in two steps, first for the `GameModeSync` service and then for its decision. The inner
// function holds its own copy of the callback, since it may run after this call has returned.
void WhenModeIsDecided(Component& owner, const Callback<Ref<GameMode>>& callback) {
    Singletons::MainInstance().Depend<GameModeSync>(
        &owner, [callback](const Ref<GameModeSync>& sync) { sync->OnGameModeDecided += callback; });
}

void SpawnAll(const std::vector<PrefabSpawnEntry>& entries) {
    for (const PrefabSpawnEntry& entry : entries) entry.Spawn();
}

}  // namespace

TARNEX_REGISTER(ClientServerStartup);
TARNEX_REGISTER(MatchStarter);
TARNEX_REGISTER(PrefabSpawner);
TARNEX_REGISTER(ClientPrefabSpawner);
TARNEX_REGISTER(GameLoadingMessage);

void ClientServerStartup::Describe(Type<ClientServerStartup>& type) {
    type.Field<&ClientServerStartup::serverRoot>("serverRoot").Field<&ClientServerStartup::clientRoot>("clientRoot");
}

void ClientServerStartup::OnCreate() {
    ZBBehaviour::OnCreate();
    // The two checks are independent, so a process that is both server and client activates both
    // trees.
    serverRoot->SetActive(NetServer::Active());
    clientRoot->SetActive(NetClient::Active());
}

void MatchStarter::OnStart() {
    WhenModeIsDecided(*this, {this, [](const Ref<GameMode>& mode) { SpawnAll(mode->Prefabs); }});
}

void PrefabSpawner::Describe(Type<PrefabSpawner>& type) { type.Field<&PrefabSpawner::toSpawn>("toSpawn"); }

// Unlike `MatchStarter`, this neither waits for the game mode nor checks which side it runs on.
void PrefabSpawner::OnStart() { SpawnAll(toSpawn); }

void ClientPrefabSpawner::Describe(Type<ClientPrefabSpawner>& type) {
    type.Field<&ClientPrefabSpawner::spawnEverywhereInDebug>("spawnEverywhereInDebug")
        .Field<&ClientPrefabSpawner::reference>("reference")
        .Field<&ClientPrefabSpawner::gameModeFilter>("gameModeFilter");
}

void ClientPrefabSpawner::OnCreate() {
    ZBBehaviour::OnCreate();
    // Without a client, both the flag and a development build are needed. A dedicated server in
    // development spawns the prefab if `spawnEverywhereInDebug` is set, and otherwise stops here.
    if (!NetClient::Active() && !(spawnEverywhereInDebug && Engine::Flags().development)) return;
    if (!gameModeFilter) return Spawn();
    WhenModeIsDecided(*this, {this, [this](const Ref<GameMode>& mode) {
                                  if (mode == gameModeFilter) Spawn();
                              }});
}

void ClientPrefabSpawner::Spawn() {
    if (const Ref<Object> root = Load()) Instantiate(root);
}

// Also called by `OnValidate`, so a wrong path is logged there as well as at the spawn. The result
// is then null, and `Spawn` makes nothing.
Ref<Object> ClientPrefabSpawner::Load() const {
    const Ref<Object> root = Templates::Load(reference);
    if (!root) LogError("There is no template to spawn at '%'.", reference);
    return root;
}

void GameLoadingMessage::Describe(Type<GameLoadingMessage>& type) {
    type.Field<&GameLoadingMessage::loadingMessage>("loadingMessage");
}

void GameLoadingMessage::OnStart() {
    WhenModeIsDecided(
        *this, {this, [this](const Ref<GameMode>& mode) { loadingMessage->SetContentId(mode->LoadingMessageId); }});
}

}  // namespace tarnex
