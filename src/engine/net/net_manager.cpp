/*
 * Keeps one current manager component, which passes its described settings to the server or client
 * and which Tell finds for the connection hooks.
 */
#include "engine/net/net_manager.h"

#include <array>

namespace tarnex {
namespace {

Ref<NetManager> currentManager;

}  // namespace

TARNEX_REGISTER(NetManager);

std::string_view ToString(NetError error) {
    // In the order of NetError's values, which index it.
    constexpr std::array<std::string_view, 4> kNames{"Ok", "Timeout", "UnknownHost", "Overloaded"};
    return At(kNames, static_cast<int>(error));
}

void NetManager::Describe(Type<NetManager>& type) {
    type.Field<&NetManager::address>("address")
        .Field<&NetManager::port>("port")
        .Field<&NetManager::bindAddress>("bindAddress")
        .Field<&NetManager::maxConnections>("maxConnections")
        .Field<&NetManager::onlineScenes>("onlineScenes")
        .Field<&NetManager::spawnTemplates>("spawnTemplates");
}

Ref<NetManager> NetManager::Current() { return currentManager; }

void NetManager::OnCreate() {
    // The older manager's whole object goes, not just the component.
    if (currentManager) Destroy(currentManager->GetObject());
    currentManager = this;
    GetObject().KeepAcrossScenes();
}

bool NetManager::StartServer() { return NetServer::Start(port, bindAddress, maxConnections); }

void NetManager::StartClient() {
    for (const Ref<Object>& root : spawnTemplates) NetClient::RegisterTemplate(root);
    NetClient::Start(address, port, onlineScenes, connectToken);
    // After Start, which would drop handlers registered any earlier.
    OnStartClient();
}

void NetManager::OnServerDisconnect(const ConnectionPtr& connection, NetError) {
    // A connection without a player passes an empty reference, which Destroy ignores.
    NetServer::Destroy(connection->Player());
}

}  // namespace tarnex
