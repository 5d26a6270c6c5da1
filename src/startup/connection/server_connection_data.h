#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "metagame_rules/protocol/backend_records.h"

namespace tarnex {

/// The last game server, kept so that a client can join it and come back to it. It holds the ticket: never log it.
struct ServerConnectionData {
    static constexpr int CURRENT_VERSION = 1;

    /// None for a text that isn't a record.
    [[nodiscard]] static std::optional<ServerConnectionData> CreateFromEncodedString(std::string_view text);
    [[nodiscard]] std::string EncodeToString() const;

    [[nodiscard]] const std::string& ServerHost() const { return forceUseIP || host.empty() ? IpAddress : host; }
    [[nodiscard]] bool IsOutOfDate() const { return version < CURRENT_VERSION; }
    /// The address of an endpoint of that server's control port.
    [[nodiscard]] std::string ControlUrl(std::string_view endpoint) const;

    std::string IpAddress;
    int Port = 0;
    std::optional<ClientRequest> Secret;
    /// The name of the mode's asset.
    std::string GameMode;
    /// In Unix seconds.
    double TimeCreated = 0;
    std::optional<std::string> IPv6Address;
    bool forceUseIP = false;
    int version = CURRENT_VERSION;
    /// Never stored.
    std::string host;

    void Fields(auto&& field) {
        field("IpAddress", IpAddress)("Port", Port)("Secret", Secret)("GameMode", GameMode);
        field("TimeCreated", TimeCreated)("IPv6Address", IPv6Address)("forceUseIP", forceUseIP)("version", version);
    }
};

}  // namespace tarnex
