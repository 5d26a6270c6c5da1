/*
 * Starts a game server as a child process and keeps track of who was announced to it, when and
 * from where, and whether it still takes players. Questions go through `Ask` as JSON over HTTP to
 * the server's control port, and answers about seats pass through `Note` into the shared state.
 * The mutex guards that state and the process, but it isn't held while a question is under way, so
 * a slow server holds up no thread that only reads the state. Once `closed` is set, nothing here
 * clears it.
 */
#include "backend/game_server.h"

#include <csignal>

#include "base/clock.h"
#include "base/http_client.h"
#include "base/json_record.h"
#include "base/sockets.h"
#include "metagame_rules/protocol/server_calls.h"

namespace tarnex::backend {
namespace {

// A server answers between two frames, and a frame that loads the battle is a long one.
constexpr double kAnswerSeconds = 8;
constexpr double kStartSeconds = 90;
constexpr std::size_t kMaxAnswerBytes = 1024;
constexpr std::size_t kMatchIdBytes = 8;
// As long as a server's lobby holds a seat for a player on their way, and a little more for loading them.
constexpr double kArrivalSeconds = 16;

// Eight bytes make 16 hexadecimal digits, the most that 64 bits hold, so the conversion can't
// overflow: "00000000000000ff" would give "255".
std::string NewMatchId() { return std::to_string(std::stoull(NewSecret(kMatchIdBytes), nullptr, 16)); }

std::string LogName(const std::string& matchId) {
    return CalendarTime::Utc(Clock::UtcMilliseconds()).Format("%Y%m%d-%H%M%S-") + matchId + ".log";
}

}  // namespace

// Members are initialised in the order of their declaration, and `process` depends on that: its
// arguments, output file and environment are built from `category`, `port`, `matchId`, `logFile`
// and `token`, which must come before it. The token goes into the environment because a process's
// arguments can commonly be read by other users of the machine.
GameServer::GameServer(const MatchmakerSettings& settings, GameCategory category, int port)
    : category(std::move(category)),
      port(port),
      matchId(NewMatchId()),
      logFile(settings.logFolder / LogName(matchId)),
      controlUrl(HttpOrigin(ReachableAddress(settings.address), port + kControlPortOffset)),
      token(NewSecret()),
      startTime(Clock::Monotonic()),
      process(Command(settings), std::filesystem::path(logFile).replace_extension(".out"),
              {std::string(kControlTokenVariable) + "=" + token}) {}

std::vector<std::string> GameServer::Command(const MatchmakerSettings& settings) const {
    std::vector<std::string> command = {settings.serverProgram,
                                        "bind_address=" + settings.address,
                                        "server_host_port=" + std::to_string(port),
                                        "game_id=" + matchId,
                                        "game_build_version=" + category.BuildVersion,
                                        "log_file_path=" + logFile.string()};
    command.insert(command.end(), settings.serverOptions.begin(), settings.serverOptions.end());
    return command;
}

// May lock the mutex after a failure, so no caller may hold it.
Json GameServer::Ask(const std::string& endpoint, Json body) {
    const double asked = Clock::Monotonic();
    const HttpReply reply = SendAndWait({.url = controlUrl + "/" + endpoint,
                                         .headers = {{"Content-Type", "application/json"}},
                                         .body = body.Set("Token", token).Dump(),
                                         .timeoutSeconds = kAnswerSeconds,
                                         .maxReplyBytes = kMaxAnswerBytes});
    // A refused connection fails at once and closes nothing. Only a failure that took more than 4
    // of the 8 seconds counts as hanging.
    if (!reply.Succeeded() && Clock::Monotonic() - asked > kAnswerSeconds / 2) {
        // While it starts, it may well be silent for that long.
        const std::lock_guard lock(mutex);
        if (seated) closed = true;
    }
    return reply.Succeeded() ? Json::TryParse(reply.body).value_or(Json()) : Json();
}

// The caller holds the mutex. A null or unknown answer counts as `NotNow`, which leaves the server
// open to be asked again.
GameServer::Seating GameServer::Note(const Json& answer) {
    if (answer == SeatAnswer::kAccepted) return Seating::Accepted;
    if (answer != SeatAnswer::kClosed) return Seating::NotNow;
    closed = true;
    return Seating::Closed;
}

bool GameServer::IsReady() { return Ask("status", Json::Object()) == "OK"; }

GameServer::Seating GameServer::Announce(const IncomingPlayer& player, const std::string& ticketDigest,
                                         const std::string& address) {
    const Json answer = Ask("incomming-player", Json::Object({{"Player", json_record::Write(player)},
                                                              {"GameMode", category.GameMode},
                                                              {"TicketDigest", ticketDigest},
                                                              {"Address", address}}));
    const std::lock_guard lock(mutex);
    const Seating seating = Note(answer);
    if (seating != Seating::Accepted) return seating;
    const double now = Clock::Monotonic();
    // Only a player not yet announced restarts the wait for a computer opponent. With a wait of 15
    // seconds, a player announced at 100 and again at 110 still gets the opponent from 115 on.
    if (!announced.contains(player.PlayfabID)) {
        seated = true;
        lastAnnouncement = now;
    }
    // The seat is held afresh.
    announced[player.PlayfabID] = {address, now};
    return seating;
}

bool GameServer::Withdraw(const std::string& playerId, const std::string& address) {
    if (!Expects(playerId)) return true;
    const bool withdrawn =
        Ask("withdraw-player", Json::Object({{"PlayfabID", playerId}, {"Address", address}})) == Json(true);
    const std::lock_guard lock(mutex);
    // Without a clear yes the entry stays, since the server may still hold the seat.
    if (withdrawn) announced.erase(playerId);
    return withdrawn;
}

void GameServer::AddOpponentAfter(double waitSeconds) {
    {
        const std::lock_guard lock(mutex);
        if (closed || announced.empty() || Clock::Monotonic() < lastAnnouncement + waitSeconds) return;
    }
    const Json answer = Ask("add-ai", Json::Object());
    const std::lock_guard lock(mutex);
    // With the opponent accepted, no further player is to be sent here. After `NotNow` nothing has
    // changed, so the next call asks again.
    if (Note(answer) == Seating::Accepted) closed = true;
}

bool GameServer::IsOpen() {
    const std::lock_guard lock(mutex);
    return !closed && !process.ExitCode();
}

bool GameServer::HasSeated() {
    const std::lock_guard lock(mutex);
    return seated;
}

bool GameServer::Expects(const std::string& playerId) {
    const std::lock_guard lock(mutex);
    return announced.contains(playerId);
}

std::vector<double> GameServer::WaitingSeatsFrom(const std::string& address, const std::string& playerId) {
    const std::lock_guard lock(mutex);
    std::vector<double> frees;
    if (closed || process.ExitCode()) return frees;
    const double now = Clock::Monotonic();
    for (const auto& [id, announcement] : announced) {
        // A seat announced at 100 is held until 116: a call at 110 lists 116, a call at 116 leaves
        // it out.
        const double at = announcement.time + kArrivalSeconds;
        if (id != playerId && announcement.address == address && at > now) frees.push_back(at);
    }
    return frees;
}

bool GameServer::Serves(const GameCategory& wanted) const {
    // A campaign server is never shared, not even between searches of the same version.
    return wanted.GameMode != kCampaignModeId && category.GameMode == wanted.GameMode &&
           category.BuildVersion == wanted.BuildVersion;
}

std::optional<int> GameServer::ExitCode() {
    const std::lock_guard lock(mutex);
    return process.ExitCode();
}

void GameServer::EndIfNeverStarted() {
    // The mutex isn't recursive, and `HasSeated` and `End` each lock it, so it can't be held
    // across both.
    if (!HasSeated() && Clock::Monotonic() > startTime + kStartSeconds) End();
}

void GameServer::End() {
    const std::lock_guard lock(mutex);
    // The process may run on for a while after the signal, and until it exits only this flag keeps
    // `IsOpen` from offering it.
    closed = true;
    process.Signal(SIGTERM);
}

}  // namespace tarnex::backend
