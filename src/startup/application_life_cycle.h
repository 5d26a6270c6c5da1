#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

enum class ApplicationState { Loading, Metagame, Matchmaking, Battle };
TARNEX_ENUM(ApplicationState, Loading, Metagame, Matchmaking, Battle);

/// Knows where in the game the player is. It registers on its first frame, so wait for it with `Depend`.
class ApplicationLifeCycle : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ApplicationLifeCycle>& type);

    [[nodiscard]] ApplicationState CurrentState() const { return currentState; }
    [[nodiscard]] static int CurrentScene() { return Scenes::CurrentIndex(); }
    /// Fires `OnStateChange` even when the state stays the same.
    void ForceUpdateState(ApplicationState state);
    static void RaiseOnReturnToMetagame() { OnReturnToMetagame.Fire(); }

    /// A battle is being left for the menu.
    static inline Signal<> OnReturnToMetagame;
    /// An attempt to reach a game server was given up.
    EmptyEvent OnCancelConnection;
    Signal<ApplicationState> OnStateChange;

private:
    void OnStart() override;

    ApplicationState currentState = ApplicationState::Loading;
};

/// Sets the application's state when its scene starts, or when called.
class RegisterLifecycleLandmark : public ZBBehaviour {
public:
    static void Describe(Type<RegisterLifecycleLandmark>& type);

    void SetState();
    /// Takes effect as soon as there is an ApplicationLifeCycle.
    static void SetState(ApplicationState state);

private:
    void OnStart() override;

    bool runOnStart = false;
    ApplicationState state = ApplicationState::Loading;
};

/// Announces the arrival of a battle's scene.
class BattleScene : public ZBBehaviour {
public:
    static inline Signal<> OnLoad;

private:
    void OnStart() override { OnLoad.Fire(); }
};

/// Tells the first way into the menu in this process from the later ones.
class ReturningToMetagame : public ZBBehaviour {
public:
    static void Describe(Type<ReturningToMetagame>& type);

private:
    void OnStart() override;

    EmptyEvent onReturning;
    EmptyEvent onFirst;
    static inline bool opened = false;
};

/// For an object that is kept across scenes but must not outlive a battle.
class DestroyOnReturnToMetagame : public ZBBehaviour {
private:
    void OnEnable() override;
    void OnDisable() override;
    void OnReturn() { Destroy(&GetObject()); }
};

class StopNetworkClient : public ZBBehaviour {
public:
    static void Describe(Type<StopNetworkClient>& type);

    void Stop();
};

}  // namespace tarnex
