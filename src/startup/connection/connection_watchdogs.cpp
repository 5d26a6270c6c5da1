/*
 * Guards the client's connection to a game server from the first attempt to the return to the
 * menu. One component connects and retries until a deadline, a second takes over during the battle
 * and watches for silence or loss, and a third lets the player cancel. When they give up, they
 * meet in CancelBattleLoadMetagame. That static method relies on ReturnToMetagameProcessData, and
 * the battle's loading time on ConnectStart, so ClientPreConnectionManager must have started and
 * connected first.
 */
#include "startup/connection/connection_watchdogs.h"

#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/match/telemetry/ping.h"
#include "metagame/analytics/bi_manager.h"
#include "startup/application_life_cycle.h"
#include "startup/connection/networking_manager.h"
#include "startup/zb_scene_manager.h"
#include "ui/overlays/loading_screen.h"
#include "ui/popups/information_modal.h"
#include "utilities/scene_elements.h"

namespace tarnex {

TARNEX_REGISTER(ClientPreConnectionManager);
TARNEX_REGISTER(ClientConnectionManager);
TARNEX_REGISTER(CancelConnectButton);

void ClientPreConnectionManager::Describe(Type<ClientPreConnectionManager>& type) {
    type.Field<&ClientPreConnectionManager::totalTimeout>("totalTimeout")
        .Field<&ClientPreConnectionManager::returnToMetagameProcessData>("returnToMetagameProcessData");
}

void ClientPreConnectionManager::OnStart() {
    // The static copy lets CancelBattleLoadMetagame, which has no instance, reach the process
    // configured on this component.
    ReturnToMetagameProcessData = returnToMetagameProcessData;
    NetworkingManager::Instance()->OnClientErrorDisconnectEvent +=
        {this, &ClientPreConnectionManager::OnClientErrorDisconnect};
}

void ClientPreConnectionManager::Connect() {
    ConnectStart = Time::Now();
    // One deadline covers the first attempt and its retries: with totalTimeout at 15, a Connect at
    // 100 allows new attempts up to 115. Retries go through StartClient and so don't move it.
    timeoutTime = ConnectStart + totalTimeout;
    NetworkingManager::Instance()->ConnectClient();
}

// A server that shuts down just as it is reached says goodbye properly, which is no error; but no battle will come.
void ClientPreConnectionManager::OnFrame() {
    // Once a retry has got through, the next hang-up counts again.
    if (retrying && NetClient::Connected()) retrying = false;
    // Before the connected event has fired, an active but unconnected client is merely still
    // connecting, so it isn't taken for a hang-up.
    const bool hungUp =
        NetClient::Active() && !NetClient::Connected() && NetworkingManager::Instance()->OnClientConnectedEvent.Fired();
    // Without the retrying flag, the same hang-up would start another TryReconnect in every frame
    // until the new attempt got through.
    if (hungUp && !retrying && !Scenes::IsLoadPending()) OnClientErrorDisconnect();
}

// Reached from OnFrame for a clean goodbye and from the error event for a failed attempt. A retry
// that fails with an error comes back here, and that keeps the attempts going until the deadline.
void ClientPreConnectionManager::OnClientErrorDisconnect() {
    LogWarning("Disconnected while trying to establish initial connection! Trying again...");
    retrying = true;
    StartSequence(TryReconnect());
}

Sequence ClientPreConnectionManager::TryReconnect() {
    // NetworkingManager::OnClientDisconnect stops the client after raising the event that leads
    // here, so a client started in the same frame would be stopped at once.
    co_await NextFrame();
    if (Time::Now() <= timeoutTime) {
        NetworkingManager::Instance()->StartClient();
        co_return;
    }
    LogError("Maximum timeout for connection has been exceeded! Giving up.");
    ShowInformationModal(InformationModalType::CantConnectToGameserver);
    ClientConnectionManager::CancelBattleLoadMetagame();
}

void ClientConnectionManager::Describe(Type<ClientConnectionManager>& type) {
    type.Field<&ClientConnectionManager::showErrorIconAfterTime>("showErrorIconAfterTime")
        .Field<&ClientConnectionManager::connectionIssueReference>("connectionIssueReference")
        .Field<&ClientConnectionManager::matchmakingTaskId>("matchmakingTaskId")
        .SingletonRef<&ClientConnectionManager::lifeCycle>("lifeCycle");
}

void ClientConnectionManager::CancelBattleLoadMetagame() {
    const Ref<LoadingScreen> loading = Singletons::MainInstance().Get<LoadingScreen>();
    // The running loading process has to end before the one for the way back can take its place.
    loading->ForceFinish();
    loading->StartLoadingScreen(ClientPreConnectionManager::ReturnToMetagameProcessData);
    NetClient::Stop();
    ZBLog::LogInfo("SHUT DOWN ALL THINGS");
    ApplicationLifeCycle::RaiseOnReturnToMetagame();
    ZBSceneManager::LoadScene("MainLoading");
}

void ClientConnectionManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void ClientConnectionManager::OnStart() {
    NetworkingManager::Instance()->OnClientErrorDisconnectEvent +=
        {this, &ClientConnectionManager::OnClientErrorDisconnect};
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        spawner->OnAllPlayersSpawned += {this, &ClientConnectionManager::OnOpponentReady};
    });
    SceneElements::Depend(connectionIssueReference, {this, [this](const auto& icon) { connectionIssueIcon = icon; }});
    // Counted from Connect, so the time spent on retries is included. Analytics may be absent.
    if (const auto analytics = Singletons().TryGet<BIManager>()) {
        analytics->RecordLoadingTime("ServerConnect", Time::Now() - ClientPreConnectionManager::ConnectStart);
    }
}

void ClientConnectionManager::OnFrame() {
    if (!lifeCycle) return;
    const bool ended = lifeCycle->OnMatchEnd.Fired();
    if (connectionIssueIcon) {
        // With the default of 3, a last reply at 50 shows the icon from just after 53, and a new
        // reply hides it again.
        const bool silent = Time::Now() - Pinger::LastReceivedTime() > showErrorIconAfterTime;
        connectionIssueIcon->SetActive(lifeCycle->OnMatchStart.Fired() && !ended && silent);
    }
    // After the match has ended a lost connection is expected, and a pending scene load means that
    // the client is already leaving.
    if (ended || NetClient::Connected() || Scenes::IsLoadPending()) return;
    if (NetClient::Active()) {
        LogInfo("Returning to metagame because a client had isConnected == false. Num clients: %", 1);
    } else {
        LogInfo("Returning to metagame because NetworkClient.active was false.");
    }
    CancelBattleLoadMetagame();
}

void ClientConnectionManager::OnDestroy() { Singletons().Withdraw(this); }

void ClientConnectionManager::OnOpponentReady() { Singletons().Get<LoadingScreen>()->CompleteTask(matchmakingTaskId); }

void ClientConnectionManager::OnClientErrorDisconnect() {
    LogError("Disconnected during gameplay! Returning to metagame");
    CancelBattleLoadMetagame();
}

void CancelConnectButton::Describe(Type<CancelConnectButton>& type) {
    type.Field<&CancelConnectButton::landmark>("landmark").Method<&CancelConnectButton::AttemptCancel>("AttemptCancel");
}

void CancelConnectButton::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void CancelConnectButton::OnDestroy() { Singletons().Withdraw(this); }

void CancelConnectButton::AttemptCancel() {
    if (!NetClient::Ready()) return ReturnToMetagame();
    // The handler is set before the request goes out, so the answer can't arrive unhandled. It is
    // the answer that then runs ReturnToMetagame.
    NetClient::Handle<&CancelConnectButton::ReturnToMetagame>(TarnexMessages::CancelRequest, this);
    NetClient::Send(TarnexMessages::CancelRequest);
}

void CancelConnectButton::ReturnToMetagame() {
    landmark->SetState();
    Singletons().Get<ApplicationLifeCycle>()->OnCancelConnection.Invoke();
    ClientConnectionManager::CancelBattleLoadMetagame();
}

}  // namespace tarnex
