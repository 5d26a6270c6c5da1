/*
 * Finds a seat on a game server for each player who asks for a match, and starts and ends servers
 * as needed. Match checks the request and its ticket, Admit registers the search under a new
 * number, a server is asked for a seat, and Finish closes the search. A newer search of the same
 * player replaces the number; the older one notices this in IsLatest, Choose or Finish and gives
 * up. The mutex guards the servers, searchers and limits, and is let go while a search waits for a
 * server.
 */
#include "backend/matchmaker.h"

#include <cmath>

#include "backend/game_server.h"
#include "backend/service.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/json_record.h"
#include "base/log.h"
#include "base/sockets.h"
#include "metagame_rules/protocol/match_ticket.h"
#include "metagame_rules/protocol/server_calls.h"

namespace tarnex::backend {
namespace {

constexpr double kReadyPollSeconds = 0.02;
constexpr std::size_t kMaxLabelBytes = 64;
constexpr std::size_t kLogFilesKept = 200;
// A player searches again after a cancel or a failed connection; a few at once is already odd. A whole household or
// office may share an address.
constexpr double kSearchesPerSecond = 1.0 / 3;
constexpr double kSearchBurst = 5;
constexpr double kAddressSearchesPerSecond = 2;
constexpr double kAddressSearchBurst = 30;

constexpr const char* kSpentTicket = "The match of this ticket has begun or is over";

/// The client takes a body that isn't a JSON object for a refusal.
ServedReply Refuse(int status, std::string reason) { return {status, std::move(reason), "text/plain"}; }

/// These go into a server's options and logs.
bool IsLabel(std::string_view text) {
    // Printable ASCII only; other bytes fail whether char is signed or not. Empty text passes,
    // which is why GameMode has a test of its own.
    return text.size() <= kMaxLabelBytes && std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
}

std::optional<MatchRequest> ReadRequest(const std::string& body) {
    try {
        auto request = json_record::Read<MatchRequest>(Json::Parse(body, kMaxRequestDepth));
        const GameCategory& category = request.Category;
        const bool sound = !category.GameMode.empty() && IsLabel(category.GameMode) && IsLabel(category.BuildVersion) &&
                           IsLabel(category.Platform) && IsLabel(category.CountryCode.value_or("")) &&
                           IsLabel(category.ContinentCode.value_or(""));
        return sound ? std::optional(std::move(request)) : std::nullopt;
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

/// Their names begin with the time.
void RemoveOldLogs(const std::filesystem::path& folder) {
    const auto files = ListFiles(folder);
    // Relies on ListFiles giving the names in order. With 203 files the first 3 go. Adding on the
    // left, instead of subtracting on the right, keeps the unsigned numbers from wrapping when
    // there are fewer than 200.
    for (std::size_t i = 0; i + kLogFilesKept < files.size(); ++i) std::filesystem::remove(files[i]);
}

}  // namespace

Matchmaker::Matchmaker(MatchmakerSettings wanted, const Keys& keys) : settings(std::move(wanted)), keys(keys) {
    std::filesystem::create_directories(settings.logFolder);
    RemoveOldLogs(settings.logFolder);
}

Matchmaker::~Matchmaker() {
    // All are asked before any is waited for.
    for (const auto& server : servers) server->End();
}

// A refusal before Admit leaves no trace: only a valid ticket for a served version and mode gets
// an entry among the searchers or uses up a limit. Once Admit has let a search in, its outcome
// must go through Finish, or it would go on counting as under way.
ServedReply Matchmaker::Match(const ServedRequest& served) {
    const std::optional<MatchRequest> request = ReadRequest(served.body);
    if (!request) return Refuse(400, "That is no match request");
    const auto ticket = keys.CheckMatchTicket(*request, Clock::UtcSeconds());
    if (!ticket) return Refuse(401, "The match ticket is forged or has expired");
    const GameCategory& category = request->Category;
    if (!settings.servedVersions.contains(category.BuildVersion)) {
        return Refuse(400, "This game's version isn't played here");
    }
    if (!settings.servedModes.contains(category.GameMode)) return Refuse(400, "This game mode isn't played here");
    std::uint64_t search = 0;
    std::shared_ptr<GameServer> held;
    if (auto refusal = Admit(*ticket, served.remoteAddress, search, held)) return std::move(*refusal);

    const std::string& playerId = ticket->playerId;
    Withdraw(playerId, category, served.remoteAddress);
    const IncomingPlayer player{playerId, category.BuildVersion, category.Platform, category.CountryCode.value_or(""),
                                category.ContinentCode.value_or("")};
    std::shared_ptr<GameServer> server;
    std::optional<ServedReply> refusal;
    // Asked after Withdraw, which may have given up the held seat. If the server no longer expects
    // the player, the search goes on like any other.
    if (held && held->Expects(playerId)) {
        // Its seat alone: the server says whether it is still the searcher's to take.
        const auto seating = held->Serves(category)
                                 ? held->Announce(player, TicketDigest(*request), served.remoteAddress)
                                 : GameServer::Seating::NotNow;
        // A held server that doesn't serve the wanted category isn't asked. It counts as NotNow
        // and leads to the 409, not to a second seat elsewhere.
        if (seating == GameServer::Seating::Accepted) {
            server = held;
        } else if (seating == GameServer::Seating::Closed) {
            refusal = Refuse(401, kSpentTicket);
        } else {
            refusal = Refuse(409, "The seat of this match ticket is held by a player who plays on");
        }
    } else {
        server = Seat(player, category, TicketDigest(*request), served.remoteAddress, search);
    }
    // Comes before the refusals below, so that a search that found no seat is closed too.
    if (!Finish(playerId, search, server))
        return Refuse(409, "A newer search of this player has taken this one's place");
    if (refusal) return std::move(*refusal);
    if (!server) return Refuse(503, "No game server is available");
    EngineLog::Info("Player " + playerId + " has a seat in match " + server->matchId);
    return {.body = json_record::Write(MatchResponse{served.localAddress, server->port, server->matchId}).Dump()};
}

// Checks and registers under one lock, so that two searches can't both pass on the same last free
// place. Returns a refusal, or none after filling in search and, where the ticket already has a
// seat, held.
std::optional<ServedReply> Matchmaker::Admit(const MatchTicketClaim& ticket, const std::string& address,
                                             std::uint64_t& search, std::shared_ptr<GameServer>& held) {
    const double now = Clock::Monotonic();
    const std::lock_guard lock(mutex);
    Searcher& searcher = searchers[ticket.playerId];
    // Before the limits, so that whoever replays an old ticket doesn't use up the player's searches.
    if (ticket.issued < searcher.ticketIssued) {
        return Refuse(401, "This player has searched with a newer match ticket since");
    }
    const bool same = ticket.issued == searcher.ticketIssued;
    // The optional tells a ticket that never got a seat, which may search on, from one whose
    // server is gone: there lock() gives null and the ticket is spent.
    if (same && searcher.seat) {
        held = searcher.seat->lock();
        if (!held || !held->IsOpen()) return Refuse(401, kSpentTicket);
    }
    // A search that asks again where its ticket holds a seat starts no server, and whoever replays the ticket while
    // the player waits there mustn't use up their searches for the next match.
    RateLimit* byPlayer =
        held ? nullptr : &playerLimits.try_emplace(ticket.playerId, kSearchesPerSecond, kSearchBurst).first->second;
    RateLimit& byAddress =
        addressLimits.try_emplace(address, kAddressSearchesPerSecond, kAddressSearchBurst).first->second;
    // Both limits are asked before either is charged, so that a refused search costs nothing. The
    // longer wait counts.
    const double wait = std::max(byPlayer ? byPlayer->SecondsUntilNext(now) : 0, byAddress.SecondsUntilNext(now));
    if (wait > 0) {
        return Refuse(429,
                      "Too many searches: try again in " + std::to_string(static_cast<int>(std::ceil(wait))) + " s");
    }
    if (const double seat = SecondsUntilSeatFrees(ticket.playerId, address, now); seat > 0) {
        return Refuse(429, "Too many players search from this address: try again in " +
                               std::to_string(static_cast<int>(std::ceil(seat))) + " s");
    }
    if (byPlayer) (void)byPlayer->Take(now);
    (void)byAddress.Take(now);
    // A newer ticket starts without a seat. With the same ticket the record stays, so that the
    // next search can find it again.
    if (!same) searcher.seat.reset();
    searcher.ticketIssued = ticket.issued;
    // Reap keeps the entry until this moment. Were it forgotten earlier, an older ticket that is
    // still valid would no longer be recognised as replaced.
    searcher.ticketExpires = std::max(searcher.ticketExpires, ticket.expires);
    // From here on, an earlier search of this player is no longer the latest. The number 0 stands
    // for no search under way.
    search = searcher.search = ++lastSearch;
    searcher.address = address;
    return std::nullopt;
}

// The caller must hold the mutex, since servers and searchers are read here without taking it. The
// result is 0 when the address has room for another seat.
double Matchmaker::SecondsUntilSeatFrees(const std::string& playerId, const std::string& address, double now) {
    // The player's own seat goes to this search, or gives way to it.
    std::vector<double> frees;
    for (const auto& server : servers)
        std::ranges::copy(server->WaitingSeatsFrom(address, playerId), std::back_inserter(frees));
    // A search under way is a seat to be, which frees at the latest when the search gives up.
    for (const auto& [id, searcher] : searchers) {
        if (searcher.search != 0 && searcher.address == address && id != playerId)
            frees.push_back(now + settings.seatSeconds);
    }
    const auto limit = static_cast<std::size_t>(settings.waitingSeatsPerAddress);
    if (frees.size() < limit) return 0;
    std::ranges::sort(frees);
    // Enough seats must free to get below the limit. With a limit of 3 and seats that free in 10,
    // 20, 30 and 40 s, the index is 1: after 20 s two are left. The floor keeps an overdue seat
    // from giving 0, which would mean that there is room.
    return std::max(frees[frees.size() - limit] - now, 0.001);
}

void Matchmaker::Withdraw(const std::string& playerId, const GameCategory& category, const std::string& address) {
    Servers elsewhere;
    {
        // The lock covers only the copying, so that other searches go on while the servers are
        // asked one by one. A seat in a server that serves this category isn't given up; Choose
        // finds it again.
        const std::lock_guard lock(mutex);
        std::ranges::copy_if(servers, std::back_inserter(elsewhere), [&](const auto& server) {
            return !server->Serves(category) && server->Expects(playerId) && server->IsOpen();
        });
    }
    for (const auto& server : elsewhere) {
        if (!server->Withdraw(playerId, address)) continue;
        const std::lock_guard lock(mutex);
        Searcher& searcher = searchers[playerId];
        // A newer search may have recorded another seat by now, so the record is cleared only if
        // it still names this server.
        if (searcher.seat && searcher.seat->lock() == server) searcher.seat.reset();
    }
}

bool Matchmaker::IsLatest(const std::string& playerId, std::uint64_t search) {
    const std::lock_guard lock(mutex);
    const auto searcher = searchers.find(playerId);
    return searcher != searchers.end() && searcher->second.search == search;
}

bool Matchmaker::Finish(const std::string& playerId, std::uint64_t search, const std::shared_ptr<GameServer>& seat) {
    const std::lock_guard lock(mutex);
    const auto searcher = searchers.find(playerId);
    // After a newer search has taken over, the number and seat in the entry are no longer this
    // one's to change.
    if (searcher == searchers.end() || searcher->second.search != search) return false;
    searcher->second.search = 0;
    if (seat) searcher->second.seat = seat;
    return true;
}

// Tries open servers in turn until one accepts the player, the time is up or a newer search takes
// over. Each goes into tried before it is asked, so that Choose doesn't offer it again after it
// has refused.
std::shared_ptr<GameServer> Matchmaker::Seat(const IncomingPlayer& player, const GameCategory& category,
                                             const std::string& ticketDigest, const std::string& address,
                                             std::uint64_t search) {
    const double deadline = Clock::Monotonic() + settings.seatSeconds;
    const auto inTime = [&] {
        return !stopping && Clock::Monotonic() < deadline && IsLatest(player.PlayfabID, search);
    };

    Servers tried;
    std::shared_ptr<GameServer> started;
    while (inTime()) {
        bool isNew = false;
        const auto server = Choose(player.PlayfabID, category, tried, search, isNew);
        if (!server) break;
        if (isNew) started = server;
        tried.push_back(server);

        while (inTime() && server->IsOpen() && !server->IsReady()) Clock::Sleep(kReadyPollSeconds);
        if (!inTime()) break;
        if (server->IsOpen() && server->Announce(player, ticketDigest, address) == GameServer::Seating::Accepted)
            return server;

        // A server that never took anyone has failed to start or doesn't know the mode, and so would the next.
        if (!server->IsOpen() && !server->HasSeated()) {
            server->End();
            return nullptr;
        }
    }
    // What this search started for nobody would otherwise wait a minute for a player.
    if (started && !started->HasSeated()) started->End();
    return nullptr;
}

std::shared_ptr<GameServer> Matchmaker::Choose(const std::string& playerId, const GameCategory& category,
                                               const Servers& tried, std::uint64_t search, bool& started) {
    const std::lock_guard lock(mutex);
    // Checked under the same lock that guards the start below, so that a search already replaced
    // doesn't start a server.
    if (searchers[playerId].search != search) return nullptr;
    Servers open;
    std::ranges::copy_if(servers, std::back_inserter(open), [&](const auto& server) {
        return server->Serves(category) && server->IsOpen() && std::ranges::find(tried, server) == tried.end();
    });
    // A player who asks again keeps the seat, rather than taking a second one elsewhere.
    const auto own = std::ranges::find_if(open, [&](const auto& server) { return server->Expects(playerId); });
    if (!open.empty()) return own == open.end() ? open.front() : *own;

    const auto running = std::ranges::count_if(servers, [](const auto& server) { return !server->ExitCode(); });
    if (running >= settings.maxServers) {
        EngineLog::Warning("All " + std::to_string(running) + " game servers are busy");
        return nullptr;
    }

    // A server that is still starting hasn't bound its ports yet.
    int port = 0;
    // Ports clash at any distance that is a multiple of kControlPortOffset, in either direction,
    // and at 0. With an offset of 1000, say, a server on 7000 rules out 6000 and 8000.
    const auto clashes = [&](const auto& server) { return (server->port - port) % kControlPortOffset == 0; };
    do {
        port = FindFreePort();
    } while (std::ranges::any_of(servers, clashes));

    try {
        // The server is constructed before it joins the list, so a Failure from its constructor
        // leaves the list as it was and started unset.
        auto server = servers.emplace_back(std::make_shared<GameServer>(settings, category, port));
        started = true;
        return server;
    } catch (const Failure& failure) {
        EngineLog::Error(failure.what());
        return nullptr;
    }
}

Matchmaker::Servers Matchmaker::Reap() {
    const std::lock_guard lock(mutex);
    const double now = Clock::Monotonic();
    // A limit that is full again says no more than a new one would, so it can be dropped and made
    // afresh at the next search.
    std::erase_if(playerLimits, [now](auto& entry) { return entry.second.IsFull(now); });
    std::erase_if(addressLimits, [now](auto& entry) { return entry.second.IsFull(now); });
    const std::int64_t today = Clock::UtcSeconds();
    std::erase_if(searchers, [today](const auto& entry) {
        // An entry with a search under way stays even after its ticket expires, since Finish looks
        // for it. At the very second of expiry CheckMatchTicket refuses the ticket too, so there
        // is no gap between the two.
        return entry.second.search == 0 && entry.second.ticketExpires <= today;
    });
    std::erase_if(servers, [](const auto& server) {
        const std::optional<int> code = server->ExitCode();
        // An empty optional compares less than any number, so a running server isn't reported, and
        // neither is one that ended with 0.
        if (code > 0) {
            EngineLog::Warning("A game server ended with code " + std::to_string(*code) + "; see " +
                               server->logFile.string());
        }
        return code.has_value();
    });
    return servers;
}

void Matchmaker::Tick() {
    // Reap returns a copy of the list, so the servers are called here without holding the mutex.
    for (const auto& server : Reap()) {
        server->EndIfNeverStarted();
        if (server->category.GameMode != kCampaignModeId) server->AddOpponentAfter(settings.opponentWaitSeconds);
    }
}

}  // namespace tarnex::backend
