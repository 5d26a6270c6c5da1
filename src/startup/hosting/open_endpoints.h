#pragma once

#include "startup/hosting/http_server.h"

// The control endpoints that anyone may call.

namespace tarnex {

class PlayerEntry;

enum class ClientActiveState { Active = 0, Inactive = 1, InactiveAfterNetworkIssues = 2 };
TARNEX_ENUM(ClientActiveState, Active, Inactive, InactiveAfterNetworkIssues);

/// "status": "OK" once the server can take players.
class StatusProcessor : public EndpointProcessor {
public:
    static constexpr const char* kEndpoint = "status";
    static constexpr const char* kNotReady = "Not ready";

private:
    void OnStart() override;
    Json Process();

    LogLimit lines;
};

/// "client-quit": a client's word that it has gone to the background, or come back.
class ClientQuitProcessor : public EndpointProcessor, public Singleton {
public:
    static void Describe(Type<ClientQuitProcessor>& type);

    /// What is known of a participant who left, for the reason of the match's end.
    [[nodiscard]] static std::string GetState(const std::string& playfabID);
    [[nodiscard]] static bool AnyInactive();

private:
    void OnStart() override;
    void OnDestroy() override;
    Json Process(const ClientQuitRequest& request);
    [[nodiscard]] bool HasNetworkIssues(const PlayerEntry& entry) const;

    float pingTimeToHaveNetworkIssues = 5;
    OrderedMap<std::string, ClientActiveState> clientState;
    LogLimit lines;
};

/// "pre-connect": whether a player has a match to come back to.
class PreConnectProcessor : public EndpointProcessor {
private:
    void OnStart() override;
    Json Process(const PreConnectRequest& request) const;
};

}  // namespace tarnex
