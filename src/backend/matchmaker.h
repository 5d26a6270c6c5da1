#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "backend/keys.h"
#include "base/http_listener.h"
#include "base/rate_limit.h"

namespace tarnex::backend {

class GameServer;

struct MatchmakerSettings {
    std::filesystem::path serverProgram;
    std::filesystem::path logFolder;
    /// Given to every game server, beside the options that are its own.
    std::vector<std::string> serverOptions;
    /// Where the game servers listen.
    std::string address = "127.0.0.1";
    double opponentWaitSeconds = 5;
    int maxServers = 16;
    /// How many seats searches from one address may hold at once for players who may not have arrived yet, so that
    /// made-up accounts from one machine can't take every server. Well below `maxServers`, and above what a household
    /// or office behind one address searches for at once.
    int waitingSeatsPerAddress = 4;
    /// How long a caller is kept while a server starts. The client gives up after 10 s.
    double seatSeconds = 9;
    /// The client versions that the title serves, as `BuildVersion` names them.
    std::set<std::string> servedVersions;
    /// The ids of the game modes that the servers play.
    std::set<std::string> servedModes;
};

/// The address at which this machine reaches something that listens on `listenAddress`.
[[nodiscard]] inline std::string ReachableAddress(const std::string& listenAddress) {
    return listenAddress == "0.0.0.0" ? "127.0.0.1" : listenAddress;
}

/// Gives each player a seat on a game server, starting servers as they are needed. Which seats are free is for the
/// servers to say, since only they see who arrived or left. Safe on any thread.
class Matchmaker {
public:
    Matchmaker(MatchmakerSettings settings, const Keys& keys);
    /// Ends the servers.
    ~Matchmaker();

    /// Answers "/match" as soon as a server expects the player, without waiting for an opponent.
    ServedReply Match(const ServedRequest& request);
    /// Reaps the servers that have ended and asks for computer opponents. Call it several times a second.
    void Tick();
    /// Makes `Match` refuse from now on, also where it is waiting.
    void StopSeating() { stopping = true; }

private:
    using Servers = std::vector<std::shared_ptr<GameServer>>;

    /// How long the seats that searches from `address` hold or are finding for others than `playerId` still keep the
    /// next one out; 0 when they don't.
    double SecondsUntilSeatFrees(const std::string& playerId, const std::string& address, double now);
    /// Why the search may not go ahead, or none, when it is the player's search now. `held` is then the server where
    /// the ticket holds a seat, if it does.
    std::optional<ServedReply> Admit(const MatchTicketClaim& ticket, const std::string& address, std::uint64_t& search,
                                     std::shared_ptr<GameServer>& held);
    /// Frees the seats that the player holds where this search wouldn't take them.
    void Withdraw(const std::string& playerId, const GameCategory& category, const std::string& address);
    std::shared_ptr<GameServer> Seat(const IncomingPlayer& player, const GameCategory& category,
                                     const std::string& ticketDigest, const std::string& address, std::uint64_t search);
    /// The next open server of the category that isn't among `tried`, else a new one, which `started` then says,
    /// else none.
    std::shared_ptr<GameServer> Choose(const std::string& playerId, const GameCategory& category, const Servers& tried,
                                       std::uint64_t search, bool& started);
    /// Whether no later search of the player has replaced this one.
    bool IsLatest(const std::string& playerId, std::uint64_t search);
    /// Ends the search, noting the seat that it found. Whether it was still the latest.
    bool Finish(const std::string& playerId, std::uint64_t search, const std::shared_ptr<GameServer>& seat);
    Servers Reap();

    const MatchmakerSettings settings;
    const Keys& keys;
    std::atomic<bool> stopping = false;
    std::mutex mutex;
    Servers servers;
    struct Searcher {
        /// A player has one search at a time, the latest; 0 when none is under way.
        std::uint64_t search = 0;
        /// Where that search comes from.
        std::string address;
        /// Of the latest ticket that the player searched with. An earlier one is no longer theirs to use, so a ticket
        /// of a match that is over does nothing for whoever saw it. Kept until that ticket expires.
        std::int64_t ticketIssued = 0;
        std::int64_t ticketExpires = 0;
        /// Where that ticket holds a seat, if it does; expired once that server has gone. A ticket is for one match:
        /// it takes no seat but that one, and none once that server has closed, so that whoever replays it after its
        /// match has begun finds nothing, even before the player searches with their next ticket.
        std::optional<std::weak_ptr<GameServer>> seat;
    };
    std::map<std::string, Searcher> searchers;
    std::uint64_t lastSearch = 0;
    std::map<std::string, RateLimit> playerLimits;
    std::map<std::string, RateLimit> addressLimits;
};

}  // namespace tarnex::backend
