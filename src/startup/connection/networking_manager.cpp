/*
 * Turns the network layer's callbacks on client and server into events that the rest of the game
 * subscribes to, and starts either side. On the client, ConnectClient makes the first attempt and
 * an error disconnect is announced before the client is stopped. One instance serves one match: it
 * takes over the singleton registration when it starts and destroys its own object when the match
 * ends.
 */
#include "startup/connection/networking_manager.h"

#include "battle/match/game_life_cycle.h"
#include "engine/canvas/ui_text.h"
#include "foundation/logging/developer_option.h"
#include "metagame/analytics/bi_manager.h"
#include "startup/application_life_cycle.h"
#include "ui/popups/information_modal.h"

namespace tarnex {

TARNEX_REGISTER(NetworkingManager);

void NetworkingManager::Describe(Type<NetworkingManager>& type) {
    type.Field<&NetworkingManager::automaticBuild>("automaticBuild")
        .Field<&NetworkingManager::buildPipelineAddress>("buildPipelineAddress")
        .Field<&NetworkingManager::networkInfoText>("networkInfoText")
        .Field<&NetworkingManager::onlineScenes>("onlineScenes");
}

void NetworkingManager::OnStart() {
    Singletons().Depend<GameLifeCycle>(
        this, [this](const Ref<GameLifeCycle>& match) { match->OnMatchEnd += {this, &NetworkingManager::OnMatchEnd}; });
    // The one that this replaces is only destroyed at the end of the frame.
    if (Singletons().IsRegistered<NetworkingManager>()) Singletons().Remove<NetworkingManager>();
    Singletons().Register(this);
    OnClientErrorDisconnectEvent += {this, &NetworkingManager::ShowSuddenDisconnect};
}

void NetworkingManager::OnDestroy() { Singletons().Withdraw(this); }

// For the first attempt only. Retries call StartClient directly and so keep the address chosen
// here.
void NetworkingManager::ConnectClient() {
    if (automaticBuild && automaticBuild->Value()) {
        LogInfo("This was an automatic build! Setting network address to build pipeline server.");
        // Only the address is replaced; the port stays as it was set before.
        address = buildPipelineAddress;
    }
    LogInfo("Connecting to %:%", address, port);
    if (networkInfoText)
        networkInfoText->SetText(LogFormatter::Format("Connected to IP : % : Port : %", address, port));
    // Retries don't reset this, so the time logged on connecting includes them.
    ConnectionStartTime = Time::Now();
    StartClient();
}

bool NetworkingManager::StartTarnexServer() {
    if (!StartServer()) return false;
    // Listeners can count on an open port, because a failed start returns before this.
    OnStartServerEvent.Fire();
    return true;
}

void NetworkingManager::OnServerConnect(const ConnectionPtr& connection) {
    // None is let in yet.
    if (const auto held = strangers.Take(Time::RealNow()))
        LogInfo("Client connected: %%", connection->Address(), *held);
    // The limit above holds back log lines only; the event is fired for every connection.
    OnServerConnectEvent.Fire(connection);
}

void NetworkingManager::OnServerReady(const ConnectionPtr& /*connection*/) { OnServerReadyEvent.Fire(); }

void NetworkingManager::OnServerDisconnect(const ConnectionPtr& connection, NetError error) {
    // Admitted clients are logged without limit, while the others share one allowance with the
    // connect messages.
    if (connection->Admitted()) {
        LogInfo("Client disconnected: % (%)", connection->Address(), error);
    } else if (const auto held = strangers.Take(Time::RealNow())) {
        LogInfo("Client disconnected: % (%)%", connection->Address(), error, *held);
    }
    // Listeners hear of the loss before the base class handles it.
    OnServerDisconnectEvent.FireIsolated(connection);
    ZBNetworkManager::OnServerDisconnect(connection, error);
}

void NetworkingManager::OnStartClient() { OnStartClientEvent.Fire(); }

void NetworkingManager::OnClientConnect() {
    LogInfo("Client connected!");
    LogInfo("[TIME] Time to connect to server: %", Time::Now() - ConnectionStartTime);
    OnClientConnectedEvent.Fire();
}

void NetworkingManager::OnClientDisconnect(NetError error) {
    // A proper goodbye raises no event here; ClientPreConnectionManager::OnFrame notices it by
    // polling instead.
    if (error == NetError::Ok) return;
    OnClientErrorDisconnectEvent.FireIsolated();
    if (const auto analytics = Singletons().TryGet<BIManager>()) analytics->RecordBattleDisconnectError(error);
    // Comes after the event, so a listener that wants to reconnect has to wait until the next
    // frame.
    NetClient::Stop();
    LogWarning("ClientDisconnected due to error: %", error);
}

void NetworkingManager::OnMatchEnd() { Destroy(&GetObject()); }

void NetworkingManager::ShowSuddenDisconnect() {
    const auto application = Singletons().TryGet<ApplicationLifeCycle>();
    // Outside a battle the popup would be out of place, for instance while the first connection is
    // still being retried.
    if (application && application->CurrentState() == ApplicationState::Battle) {
        ShowInformationModal(InformationModalType::SuddenDisconnect);
    }
}

}  // namespace tarnex
