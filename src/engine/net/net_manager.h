#pragma once

#include <string>
#include <vector>

#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

namespace tarnex {

/// Holds the address to connect to or listen on, and hears of connections. It survives scene loads until a newer one
/// replaces it. Destroying it leaves the server or client running.
class NetManager : public Component {
public:
    static void Describe(Type<NetManager>& type);

    /// The newest one, or none.
    [[nodiscard]] static Ref<NetManager> Current();

    /// False when the port is taken.
    bool StartServer();
    void StartClient();

    /// The server's, for a client.
    std::string address = "127.0.0.1";
    int port = 7777;
    /// The interface that a server listens on; empty for all of them.
    std::string bindAddress;
    int maxConnections = NetServer::kDefaultMaxConnections;
    /// What a client's connect carries: see `NetClient::Start`.
    std::uint32_t connectToken = 0;
    /// The scenes that a server may take this client to; none lets it take the client anywhere.
    std::vector<std::string> onlineScenes;

protected:
    void OnCreate() override;

    /// The connection is not ready yet.
    virtual void OnServerConnect(const ConnectionPtr& connection) {}
    /// The objects that it may see have been sent.
    virtual void OnServerReady(const ConnectionPtr& connection) {}
    /// Destroys the connection's player object.
    virtual void OnServerDisconnect(const ConnectionPtr& connection, NetError error);

    /// The place to register message handlers, since each start begins without any.
    virtual void OnStartClient() {}
    virtual void OnClientConnect() {}
    /// Also for a connection that could not be made, but not after `NetClient::Stop`.
    virtual void OnClientDisconnect(NetError error) {}

private:
    friend class ServerSession;
    friend class ClientSession;

    template <class... Parameters, class... Arguments>
    static void Tell(void (NetManager::*hook)(Parameters...), const Arguments&... arguments) {
        try {
            if (const Ref<NetManager> manager = Current()) ((*manager).*hook)(arguments...);
        } catch (...) {
            LogCurrentException("The network manager");
        }
    }

    std::vector<Ref<Object>> spawnTemplates;
};

}  // namespace tarnex
