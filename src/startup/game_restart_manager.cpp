/*
 * Loads the restart scene on request, or when the app comes back from too long a pause. The object
 * is kept across scenes, so the cause of the last restart can still be read after the load.
 */
#include "startup/game_restart_manager.h"

namespace tarnex {

TARNEX_REGISTER(GameRestartManager);

void GameRestartManager::Describe(Type<GameRestartManager>& type) {
    type.Field<&GameRestartManager::enableSessionWatching>("enableSessionWatching")
        .Field<&GameRestartManager::maxSecondsForAppPause>("maxSecondsForAppPause")
        .Field<&GameRestartManager::restartScene>("restartScene");
}

void GameRestartManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
}

void GameRestartManager::InitiateGameRestart(RestartCause cause) {
    ++Panics;
    LastRestartCause = cause;
    ZBSceneManager::LoadScene(restartScene.SceneName());
}

void GameRestartManager::OnPause(bool paused) {
    if (!enableSessionWatching) return;
    if (paused) {
        lastPauseTime = Time::Now();
        return;
    }
    // Taking the time also clears it, so one pause can cause at most one restart. With the default
    // limit of 600, 599 seconds away changes nothing and 600 restarts.
    const std::optional<float> since = std::exchange(lastPauseTime, std::nullopt);
    if (since && Time::Now() - *since >= maxSecondsForAppPause) InitiateGameRestart(RestartCause::SessionTimeout);
}

}  // namespace tarnex
