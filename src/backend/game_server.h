#pragma once

#include <map>
#include <mutex>

#include "backend/matchmaker.h"
#include "base/child_process.h"

namespace tarnex::backend {

/// One tarnex-server process, as the matchmaker sees it. Safe on any thread; nothing is locked while it is asked.
class GameServer {
public:
    enum class Seating { Accepted, NotNow, Closed };

    GameServer(const MatchmakerSettings& settings, GameCategory category, int port);

    /// Whether it answers "status", and so can take players.
    [[nodiscard]] bool IsReady();
    /// `ticketDigest` names the one ticket with which the server is to let the player in; `address` is where the
    /// search came from.
    Seating Announce(const IncomingPlayer& player, const std::string& ticketDigest, const std::string& address);
    /// Gives up the seat held for the player, for their search from `address` for another match. Whether they hold
    /// none here now.
    bool Withdraw(const std::string& playerId, const std::string& address);
    /// Asks for a computer opponent once the last player announced has waited that long.
    void AddOpponentAfter(double waitSeconds);

    /// Whether a seat may yet be had.
    [[nodiscard]] bool IsOpen();
    /// Whether it has ever taken a player.
    [[nodiscard]] bool HasSeated();
    [[nodiscard]] bool Expects(const std::string& playerId);
    /// When each seat that a search from `address` took here for another player than `playerId` stops keeping others
    /// out: when the server would have given it up, had that player never come. Empty once the server is closed.
    [[nodiscard]] std::vector<double> WaitingSeatsFrom(const std::string& address, const std::string& playerId);
    /// Whether a search of that category would take a seat here.
    [[nodiscard]] bool Serves(const GameCategory& wanted) const;
    [[nodiscard]] std::optional<int> ExitCode();
    /// Ends it if it has had plenty of time to take its first player, and hasn't.
    void EndIfNeverStarted();
    /// Asks it to end. It is waited for, and killed if need be, with this object.
    void End();

    const GameCategory category;
    const int port;
    /// As its option "game_id" has it.
    const std::string matchId;
    const std::filesystem::path logFile;

private:
    [[nodiscard]] std::vector<std::string> Command(const MatchmakerSettings& settings) const;
    /// Null when there is no answer. A server that hangs is closed, so that it doesn't hold up every later player.
    Json Ask(const std::string& endpoint, Json body);
    Seating Note(const Json& answer);

    const std::string controlUrl;
    const std::string token;
    const double startTime;

    std::mutex mutex;
    ChildProcess process;
    bool closed = false;
    struct Announcement {
        std::string address;
        double time = 0;
    };
    /// By player.
    std::map<std::string, Announcement> announced;
    bool seated = false;
    double lastAnnouncement = 0;
};

}  // namespace tarnex::backend
