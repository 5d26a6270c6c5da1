#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "startup/zb_scene_manager.h"

namespace tarnex {

class LoadingTaskId;

/// Work that must be done before the game may leave the scene that it loads in.
class LoadingBlocker : public ZBBehaviour {
public:
    static void Describe(Type<LoadingBlocker>& type);

    OneTimeEvent<> OnReady;

protected:
    void OnCreate() override;

    /// Starts timing this gate's task on the loading screen.
    void StartTimer();
    /// Call it once, when the work is done.
    void Ready();

private:
    Ref<LoadingTaskId> taskId;
};

namespace Loading {

/// Loads the next scene as soon as every gate is ready. It has no time-out: a gate that fails shows its own dialog.
class LoadScene : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<LoadScene>& type);

    void Register(const Ref<LoadingBlocker>& blocker);
    void SkipDelay() { transitionDelay = 0; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Sequence LoadWhenReady();
    Sequence PrintBlockers();

    std::vector<Ref<LoadingBlocker>> waitlist;
    SceneField nextScene;
    /// Through the server, so that every connected client follows.
    bool networkLoad = false;
    float transitionDelay = 0;
    EmptyEvent onAllReady;
};

}  // namespace Loading
}  // namespace tarnex
