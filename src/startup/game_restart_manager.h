#pragma once

#include "startup/zb_scene_manager.h"

namespace tarnex {

enum class RestartCause { SessionTimeout, GameError, RestoreAccount, OtherDeviceActive, IdleGame };
TARNEX_ENUM(RestartCause, SessionTimeout, GameError, RestoreAccount, OtherDeviceActive, IdleGame);

/// Starts the game over inside the running process: on request, or after a long pause.
class GameRestartManager : public ZBBehaviour, public Singleton {
public:
    using RestartCause = tarnex::RestartCause;

    static void Describe(Type<GameRestartManager>& type);

    void InitiateGameRestart(RestartCause cause);

    /// The restarts begun since the process started.
    static inline int Panics = 0;
    RestartCause LastRestartCause = RestartCause::SessionTimeout;

private:
    void OnCreate() override;
    void OnPause(bool paused) override;

    bool enableSessionWatching = false;
    float maxSecondsForAppPause = 600;
    SceneField restartScene;
    std::optional<float> lastPauseTime;
};

}  // namespace tarnex
