/*
 * Opens the loading screen for a configured list of tasks and reports when it is open, and ticks
 * off one task when a scene starts. The two components share no state with each other; they meet
 * in the loading screen.
 */
#include "startup/loading/loading_process.h"

#include "ui/overlays/loading_process_data.h"
#include "ui/overlays/loading_screen.h"

namespace tarnex {

TARNEX_REGISTER(LoadingProcess);

void LoadingProcess::Describe(Type<LoadingProcess>& type) {
    type.Field<&LoadingProcess::processData>("processData")
        .Field<&LoadingProcess::onLoadingScreenOpen>("onLoadingScreenOpen")
        .SingletonRef<&LoadingProcess::loading>("loading")
        .Method<Overload<>(&LoadingProcess::StartProcess)>("StartProcess");
}

void LoadingProcess::StartProcess() { StartProcess(nullptr); }

void LoadingProcess::StartProcess(Callback<> callback) {
    // Both paths below use this one function, so the caller's callback comes before the wired
    // event whether the screen was open or not. It copies the callback, because it may run after
    // StartProcess has returned.
    const auto onOpen = [this, callback] {
        callback();
        onLoadingScreenOpen.Invoke();
    };
    // Whoever left a battle early has opened it already.
    if (loading->IsRunning(processData)) return onOpen();
    loading->StartLoadingScreen(processData, {this, onOpen});
}

TARNEX_REGISTER(CompleteLoadingTask);

void CompleteLoadingTask::Describe(Type<CompleteLoadingTask>& type) {
    type.Field<&CompleteLoadingTask::mainLoadedProcess>("mainLoadedProcess");
}

void CompleteLoadingTask::OnStart() { Singletons().Get<LoadingScreen>()->CompleteTask(mainLoadedProcess); }

}  // namespace tarnex
