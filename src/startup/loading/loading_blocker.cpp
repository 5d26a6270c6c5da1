/*
 * Holds back a scene change until the registered gates have reported that their work is done. Each
 * gate hands itself to the scene loader when it is created, and the loader drops it from its list
 * when the gate's event fires. A sequence waits for that list to become empty, then invokes the
 * wired event and loads the next scene, while a second sequence logs what is still missing.
 */
#include "startup/loading/loading_blocker.h"

#include "engine/net/net_server.h"
#include "foundation/extensions.h"
#include "ui/overlays/loading_process_data.h"
#include "ui/overlays/loading_screen.h"

namespace tarnex {

TARNEX_REGISTER(LoadingBlocker);

void LoadingBlocker::Describe(Type<LoadingBlocker>& type) { type.Field<&LoadingBlocker::taskId>("taskId"); }

void LoadingBlocker::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<Loading::LoadScene>(this, [this](Ref<Loading::LoadScene> scene) { scene->Register(this); });
}

void LoadingBlocker::StartTimer() { LoadingScreen::StartTimer(taskId); }

void LoadingBlocker::Ready() {
    // This takes the gate off the loader's list. The task on the loading screen is completed after
    // that.
    OnReady.FireSlowSafe();
    Singletons().Depend<LoadingScreen>(this, [this](Ref<LoadingScreen> screen) { screen->CompleteTask(taskId); });
}

namespace Loading {

constexpr float kReminderSeconds = 10;

TARNEX_REGISTER(LoadScene);

void LoadScene::Describe(Type<LoadScene>& type) {
    type.Field<&LoadScene::nextScene>("nextScene")
        .Field<&LoadScene::networkLoad>("networkLoad")
        .Field<&LoadScene::transitionDelay>("transitionDelay")
        .Field<&LoadScene::onAllReady>("onAllReady")
        .Method<&LoadScene::SkipDelay>("SkipDelay");
}

void LoadScene::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void LoadScene::OnStart() { StartSequence(LoadWhenReady()); }

void LoadScene::OnDestroy() { Singletons().Withdraw(this); }

void LoadScene::Register(const Ref<LoadingBlocker>& blocker) {
    // The entry goes in before the handler is added, so the handler has something to erase even if
    // it runs at once.
    waitlist.push_back(blocker);
    blocker->OnReady.Add(this, [this, blocker] { std::erase(waitlist, blocker); });
}

Sequence LoadScene::LoadWhenReady() {
    const SequenceHandle reminder = StartSequence(PrintBlockers());
    // Gates register from OnCreate and this sequence starts from OnStart. With an empty list it
    // goes straight on.
    co_await Until([&] { return waitlist.empty(); });
    // PrintBlockers loops without an end of its own, so it has to be stopped here.
    reminder.Stop();
    onAllReady.Invoke();
    if (networkLoad) {
        NetServer::ChangeScene(nextScene.SceneName());
    } else {
        ZBSceneManager::LoadScene(nextScene.SceneName());
    }
}

Sequence LoadScene::PrintBlockers() {
    while (true) {
        co_await Seconds(kReminderSeconds);
        LogInfo("Still waiting on blockers: %", StringSeparate(waitlist, "\n"));
    }
}

}  // namespace Loading
}  // namespace tarnex
