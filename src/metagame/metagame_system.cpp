/*
 * Applies actions to the player on the spot and sends them to the backend in batches, with one
 * batch in flight at a time. ExecuteAction runs and queues; OnFrame sends the queue at an
 * interval, SendQueueASAP sooner. SendQueue sets waitingForResponse, and Received, reached from
 * either kind of answer, clears it, releases the waiting callbacks and starts an urgent follow-up.
 */
#include "metagame/metagame_system.h"

#include "base/clock.h"
#include "base/json_record.h"
#include "metagame/client_player_loader.h"
#include "startup/backend/versioned_cloud_script.h"

namespace tarnex::Metagame {
namespace {

constexpr double kQuitPatienceSeconds = 3;
constexpr double kQuitPollSeconds = 0.005;

// The stamp is set before the action runs, so the batch carries the same time that the local run
// used.
void Stamp(const TarnexMetagame::ActionList& actions) {
    for (const auto& action : actions) action->TimeStamp = TarnexMetagame::TimeUtil::GetTime();
}

}  // namespace

TARNEX_REGISTER(MetagameSystem);

void MetagameSystem::Describe(Type<MetagameSystem>& type) {
    type.SingletonRef<&MetagameSystem::versionedCloudScript>("versionedCloudScript");
}

void MetagameSystem::OnCreate() {
    ZBBehaviour::OnCreate();
    if (Singletons().IsRegistered<MetagameSystem>()) {
        Destroy(&GetObject());
        return;
    }
    GetObject().KeepAcrossScenes();
    Assert(ClientPlayerLoader::Player(), "ClientPlayerLoader.Player was null in MainLoading.");
    // Shares the loader's object, so changes made by actions are seen by those who read the player
    // there.
    player = ClientPlayerLoader::Player();
    manager.emplace(player);
    Singletons().Register(this);
}

void MetagameSystem::ExecuteAction(const TarnexMetagame::ActionList& newActions) {
    Stamp(newActions);
    actions.insert(actions.end(), newActions.begin(), newActions.end());
    LogInfo("adding actions: %", actions.size());
    manager->ExecuteActionQueue(newActions);
}

void MetagameSystem::ExecuteAction(std::shared_ptr<TarnexMetagame::MetagameAction> action) {
    ExecuteAction(TarnexMetagame::ActionList{std::move(action)});
}

void MetagameSystem::ExecuteClientAction(const TarnexMetagame::ActionList& newActions) {
    Stamp(newActions);
    manager->ExecuteActionQueue(newActions);
}

void MetagameSystem::ExecuteClientAction(std::shared_ptr<TarnexMetagame::MetagameAction> action) {
    ExecuteClientAction(TarnexMetagame::ActionList{std::move(action)});
}

void MetagameSystem::OnFrame() {
    // Time in flight is not counted towards the next interval.
    if (!player || waitingForResponse) return;
    curTime += Time::Delta();
    if (curTime < static_cast<float>(player->TitleData->Config.ActionSendInterval)) return;
    curTime = 0;
    if (!actions.empty()) SendQueue();
}

void MetagameSystem::OnFocus(bool focused) {
    if (!focused) SendQueueASAP();
}

// Holds up the exit for at most 3 seconds and pumps HTTP itself every 5 ms. If a batch was already
// in flight, its answer lets Received send the urgent one within the same loop and deadline.
void MetagameSystem::OnQuit() {
    SendQueueASAP();
    const double deadline = Clock::Monotonic() + kQuitPatienceSeconds;
    while (waitingForResponse && !HttpClient::Shared().IsIdle() && Clock::Monotonic() < deadline) {
        Clock::Sleep(kQuitPollSeconds);
        HttpClient::Shared().Pump();
    }
}

void MetagameSystem::SendQueueASAP(Callback<> onComplete) {
    if (actions.empty()) {
        LogInfo("No actions to send!");
        onComplete();
        return;
    }
    // Joins the next batch even while one is in flight, because that one left without the actions
    // now queued.
    onNextBatchAnswered += std::move(onComplete);
    sendQueueASAP = true;
    if (!waitingForResponse) SendQueue();
}

void MetagameSystem::SendQueue() {
    // Ids count up from 1. The exchange empties the queue, so actions executed from now on belong
    // to the next batch.
    ExecuteCloudScriptRequest request{
        .FunctionName = "applyActions",
        .FunctionParameter = TarnexMetagame::ActionQueue(++curId, std::exchange(actions, {})).ToJson()};
    request.Critical = true;
    waitingForResponse = true;
    sendQueueASAP = false;
    onBatchAnswered = std::exchange(onNextBatchAnswered, {});

    constexpr const char* kFailed = "Error sending metagame actions to PlayFab:\n%";
    // A call that got through can still report a script error. Received runs first in both
    // handlers, so waiters are released on failure too.
    const auto onResult = [this](const ExecuteCloudScriptResult& result) {
        Received();
        if (result.Error) {
            LogError(kFailed, json_record::Write(result));
        } else {
            LogInfo("Sending metagame actions to PlayFab was successful:\n%", json_record::Write(result));
        }
    };
    const auto onError = [this](const PlayFabError& error) {
        Received();
        LogError(kFailed, error.GenerateErrorReport());
    };
    versionedCloudScript->ExecuteCloudScript(request, {this, onResult}, {this, onError});
}

void MetagameSystem::Received() {
    // Cleared before the callbacks run, so that one of them can send at once. The list is taken
    // out first because such a send refills onBatchAnswered.
    waitingForResponse = false;
    std::exchange(onBatchAnswered, {}).FireIsolated();
    // A callback may have sent the next batch itself.
    if (sendQueueASAP && !waitingForResponse) SendQueue();
}

}  // namespace tarnex::Metagame
