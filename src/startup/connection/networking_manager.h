#pragma once

#include <string>

#include "base/rate_limit.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class DeveloperOption;
class UiText;

/// The game's end of the connection for one match, on either side. It survives scene loads until the match ends.
class NetworkingManager : public ZBNetworkManager, public Singleton {
public:
    static void Describe(Type<NetworkingManager>& type);

    [[nodiscard]] static Ref<NetworkingManager> Instance() { return Current().As<NetworkingManager>(); }

    void ConnectClient();
    /// False when the port is taken.
    [[nodiscard]] bool StartTarnexServer();

    float ConnectionStartTime = 0;

    OneTimeEvent<> OnStartServerEvent;
    /// Some client has become ready.
    OneTimeEvent<> OnServerReadyEvent;
    Signal<const ConnectionPtr&> OnServerConnectEvent;
    Signal<const ConnectionPtr&> OnServerDisconnectEvent;
    /// With the reason.
    Signal<const std::string&> OnServerErrorShutdown;

    /// For every attempt. Message handlers must be registered anew.
    Signal<> OnStartClientEvent;
    OneTimeEvent<> OnClientConnectedEvent;
    Signal<> OnClientErrorDisconnectEvent;

private:
    void OnStart() override;
    void OnDestroy() override;

    void OnServerConnect(const ConnectionPtr& connection) override;
    void OnServerReady(const ConnectionPtr& connection) override;
    void OnServerDisconnect(const ConnectionPtr& connection, NetError error) override;
    void OnStartClient() override;
    void OnClientConnect() override;
    void OnClientDisconnect(NetError error) override;

    void OnMatchEnd();
    void ShowSuddenDisconnect();

    /// When on, the client connects to `buildPipelineAddress`, whatever matchmaking chose.
    Ref<DeveloperOption> automaticBuild;
    std::string buildPipelineAddress = "127.0.0.1";
    Ref<UiText> networkInfoText;
    /// For the comings and goings of connections not let in, which anyone who reaches the port can make.
    LogLimit strangers{2, 10};
};

}  // namespace tarnex
