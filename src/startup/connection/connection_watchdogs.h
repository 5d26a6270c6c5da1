#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class GameLifeCycle;
class LoadingProcessData;
class LoadingTaskId;
class RegisterLifecycleLandmark;
class SceneElementReference;

/// Makes the first connection to a game server, and tries again for a while. It must not outlive the menu.
class ClientPreConnectionManager : public ZBBehaviour {
public:
    static void Describe(Type<ClientPreConnectionManager>& type);

    void Connect();

    /// The loading process shown on the way back to the menu.
    static inline Ref<LoadingProcessData> ReturnToMetagameProcessData;
    static inline float ConnectStart = 0;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnClientErrorDisconnect();
    Sequence TryReconnect();

    float totalTimeout = 15;
    Ref<LoadingProcessData> returnToMetagameProcessData;
    float timeoutTime = 0;
    bool retrying = false;
};

/// Watches the connection during a battle, and leads back to the menu when it is lost.
class ClientConnectionManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ClientConnectionManager>& type);

    /// The one road back to the menu from a battle that failed, was lost or was cancelled.
    static void CancelBattleLoadMetagame();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnOpponentReady();
    void OnClientErrorDisconnect();

    float showErrorIconAfterTime = 3;
    Ref<SceneElementReference> connectionIssueReference;
    Ref<LoadingTaskId> matchmakingTaskId;
    Ref<GameLifeCycle> lifeCycle;
    Ref<Object> connectionIssueIcon;
};

/// Gives up waiting for an opponent.
class CancelConnectButton : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CancelConnectButton>& type);

    /// A server that has been reached is asked first, since its match may just have begun.
    void AttemptCancel();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void ReturnToMetagame();

    Ref<RegisterLifecycleLandmark> landmark;
};

}  // namespace tarnex
