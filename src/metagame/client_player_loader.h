#pragma once

#include "metagame_rules/model/player.h"
#include "startup/loading/loading_blocker.h"

namespace tarnex {

class BIManager;
class DeveloperOption;
class PlayerLogin;
class VersionedCloudScript;
struct ExecuteCloudScriptResult;
struct PlayFabError;

/// Readies a player that came from the backend for use.
class PlayerLoader : public ZBBehaviour {
public:
    static void Describe(Type<PlayerLoader>& type);

    void LoadPlayer(TarnexMetagame::Player& player) const;
    /// Replaces the backend's cards and their stats by those in this build's content, to try out a change.
    static void LoadLocal(TarnexMetagame::Player& player);

private:
    Ref<DeveloperOption> localData;
};

/// The last gate: fetches the player's state, which all of the menu then reads.
class ClientPlayerLoader : public LoadingBlocker {
public:
    using PlayerPtr = std::shared_ptr<TarnexMetagame::Player>;

    static void Describe(Type<ClientPlayerLoader>& type);

    /// Null until it is loaded, and again after a restart. Actions change it; nothing replaces it.
    [[nodiscard]] static const PlayerPtr& Player() { return player; }
    /// Makes an initialised player the game's, and announces it.
    static void Publish(PlayerPtr loaded);
    static void Forget();

    static inline OneTimeEvent<PlayerPtr> OnPlayerLoaded;

private:
    void OnStart() override;
    void OnDestroy() override { Forget(); }
    void OnVersionLoaded();
    void OnResult(const ExecuteCloudScriptResult& result);
    void OnError(const PlayFabError& error);
    void RestartGame();

    static inline PlayerPtr player;
    Ref<PlayerLoader> loader;
    Ref<PlayerLogin> login;
    Ref<VersionedCloudScript> versionedCloudScript;
    Ref<BIManager> biManager;
    float startTime = 0;
};

/// The settings with which a game server loads its participants.
class ServerPlayerLoader : public ZBBehaviour {
public:
    static void Describe(Type<ServerPlayerLoader>& type);

    std::string statsdSuffix;
    int attempts = 5;
};

/// Drops every wait for a service that is still open when its scene is created.
class ClearSingletonsDepends : public ZBBehaviour {
private:
    void OnCreate() override;
};

}  // namespace tarnex
