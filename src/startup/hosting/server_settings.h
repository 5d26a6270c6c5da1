#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnex {

/// The game server's identity and address.
class PlayFabServerSettings {
public:
    /// The control port is this much above the game port.
    static constexpr int kControlPortDelta = 2000;

    /// Only the server has one.
    static std::optional<PlayFabServerSettings> Instance;

    PlayFabServerSettings();

    /// From the command line. An absent option leaves its field alone, and an unreadable number is 0.
    void ReadArgs();
    /// Whether the backend started this server.
    [[nodiscard]] bool IsPlayFabServer() const { return LobbyId.has_value(); }

    std::optional<std::string> LobbyId;
    std::uint64_t LobbyIdBinary = 0;
    std::string Hostname;
    std::string ServerID;
    int Port = 7777;
    std::string BuildVersion = "0.0.0";
    std::string Region;
    std::string BindAddress = "127.0.0.1";
    /// How much faster than the wall's the engine's clock runs.
    float ClockSpeed = 1;
};

struct GameInstanceCategory {
    std::string Region;
    std::string BuildVersion;
};

/// A running game server, as a matchmaker sees it.
struct GameInstance {
    std::string ID;
    std::string LobbyID;
    std::string IPv4;
    std::chrono::system_clock::time_point Start;
    int GamePort = 0;
    int OpsPort = 0;
    GameInstanceCategory Category;
};

/// Our matchmaker starts its servers itself, so they have nothing to register.
class MatchmakerRegistration {
public:
    [[nodiscard]] static std::string Endpoint();
};

}  // namespace tarnex
