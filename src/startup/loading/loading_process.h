#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class LoadingProcessData;
class LoadingScreen;
class LoadingTaskId;

/// Opens the loading screen for one list of tasks.
class LoadingProcess : public ZBBehaviour {
public:
    static void Describe(Type<LoadingProcess>& type);

    void StartProcess();
    /// `callback` runs once the screen has faded in, before the wired event.
    void StartProcess(Callback<> callback);

private:
    Ref<LoadingProcessData> processData;
    EmptyEvent onLoadingScreenOpen;
    Ref<LoadingScreen> loading;
};

/// Completes a pending task of the loading screen when its scene starts.
class CompleteLoadingTask : public ZBBehaviour {
public:
    static void Describe(Type<CompleteLoadingTask>& type);

private:
    void OnStart() override;

    Ref<LoadingTaskId> mainLoadedProcess;
};

}  // namespace tarnex
