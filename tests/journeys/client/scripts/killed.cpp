/*
 * Kills the client, the match server or the backend at a chosen step, then compares the player the
 * client holds with the one fetched from the backend. For client kills, a journey starts a
 * companion whose first part plays up to AwaitKill and whose second part launches again and checks
 * the outcome. Servers are found through /proc and signalled by process id; the backend is
 * signalled through its own process handle. Waits on logs, statistics and socket queues place each
 * kill at the intended step.
 */
#include <csignal>
#include <set>

#include "base/files.h"
#include "base/preferences.h"
#include "base/strings.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/player_spawner.h"
#include "journeys/client/battle_steps.h"
#include "journeys/client/holdings.h"
#include "journeys/client/reveal.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/actions.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "startup/connection/matchmaking.h"

// A process of the game that is killed at any step: the player gets a dialog or carries on, and what the backend
// has answered for is neither lost nor doubled.

namespace tarnex::journey {
namespace {

using namespace TarnexMetagame;

// Used where the journey must stay in the search; the quick setup below is for matches that are
// played to their end.
const Setup kNoComputer{.backendOptions = {"ai_wait=3600"}};
const Setup kQuickMatch{.backendOptions = {"ai_wait=0.5", "server_options=clock_speed=8"}};

Player& Me() { return *ClientPlayerLoader::Player(); }

/// The player as the backend has it, behind the game's back.
std::shared_ptr<Player> Stored() {
    // Asks the backend anew at each call and builds a separate Player. It needs a backend that is
    // running and not held still. Keep one result when several values must belong to the same
    // moment.
    const Json stored = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
    return Player::FromWire(stored["FunctionResult"]);
}

// Waiting on this shows that the backend has booked a match, which the client's own end screen
// doesn't prove.
int StoredMatches() { return Stored()->Statistic("Games Played").Value(); }

int CratesIn(const Player& player) {
    int crates = 0;
    for (int slot = 0; slot < player.UserReadOnlyData.CrateSlots.Value.Slots.Count(); ++slot)
        crates += player.UserReadOnlyData.CrateSlots.Value.Slots.Get(slot).IsEmpty() ? 0 : 1;
    return crates;
}

// Counts the confirmations logged so far, not new ones, so a second search in the same journey
// must ask for 2; with 1 it would pass at once on the first search's line.
Sequence WaitForSeat(std::size_t times = 1, Where where = Where::current()) {
    return WaitFor(
        "the server's confirmation", [times] { return TimesLogged("message confirmation recieved").size() >= times; },
        kPatienceSeconds, where);
}

Sequence WaitForOpponent(Where where = Where::current()) {
    const auto spawned = [] {
        // The spawner may not exist yet; the condition is then false and the wait goes on.
        const auto spawner = Singletons::MainInstance().TryGet<PlayerSpawner>();
        return spawner && spawner->OnAllPlayersSpawned.Fired();
    };
    return WaitFor("an opponent", spawned, kPatienceSeconds, where);
}

/// The match servers that the backend of this journey started, by their process ids.
std::vector<int> MatchServers() {
    std::vector<int> found;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        // Entries of /proc that aren't processes have no command line and read as empty, and so
        // does a killed process that hasn't been reaped. A dead server thus drops out of the list.
        const std::string command = ReadFile(process.path() / "cmdline").value_or("");
        // The data directory must match too, which leaves out servers started by another backend
        // on the same machine.
        if (command.find("tarnex-server") != std::string::npos &&
            command.find(Backend().DataDir().string()) != std::string::npos) {
            found.push_back(std::stoi(process.path().filename()));
        }
    }
    return found;
}

/// Whether any match's log says so.
bool AnyMatchLogged(const std::string& text) {
    // The directory must exist, as the iterator throws otherwise. A log that can't be read counts
    // as empty.
    for (const auto& file : std::filesystem::directory_iterator(Backend().DataDir() / "matches")) {
        if (file.path().extension() == ".log" && ContainsText(ReadFile(file.path()).value_or(""), text)) return true;
    }
    return false;
}

/// Whether this player has been told that the match is over.
bool MatchEnded() {
    // Without a match there is no life cycle object, and the answer is false.
    const auto match = Singletons::MainInstance().TryGet<GameLifeCycle>();
    return match && match->OnMatchEnd.Fired();
}

/// The rewards of the matches so far, as the game shows them or as the backend has them.
auto Results(const Player& player) {
    // The slots are compared in their written form, so a difference in a crate's contents shows
    // up, not just in the number of crates. Games Played must stay first, because a journey reads
    // it with std::get<0>.
    return std::tuple(player.Statistic("Games Played").Value(), player.Statistic("Skill Rating").Value(),
                      player.UserReadOnlyData.CrateSlots.Value.Write(Form::Stored));
}

// One end of a connection. When both ends are on this machine, the connection appears twice, with
// the two ports swapped.
struct TcpEnd {
    int localPort;
    int remotePort;
    bool established;
    long unreadBytes;
    std::string inode;
};

/// Every TCP socket of this machine, from the kernel's tables.
std::vector<TcpEnd> TcpEnds() {
    // The kernel writes addresses and ports in hex: "0100007F:1F90" gives 0x1F90, port 8080.
    // Searching for the last colon works for both tables.
    const auto port = [](const std::string& address) {
        return std::stoi(address.substr(address.rfind(':') + 1), nullptr, 16);
    };
    std::vector<TcpEnd> ends;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        const std::vector<std::string> lines = Split(ReadFile(table).value_or(""), '\n');
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...
        for (std::size_t line = 1; line < lines.size(); ++line) {
            const std::vector<std::string> words = SplitWords(lines[line]);
            // Skips the empty string after the last newline, which has no columns to read.
            if (words.size() < 10) continue;
            // The part after the colon is the receive queue, also in hex: "00000000:0000001A"
            // means 26 bytes that have arrived and aren't read.
            const std::string& queues = words[4];
            ends.push_back({.localPort = port(words[1]),
                            .remotePort = port(words[2]),
                            .established = words[3] == "01",
                            .unreadBytes = std::stol(queues.substr(queues.find(':') + 1), nullptr, 16),
                            .inode = words[9]});
        }
    }
    return ends;
}

/// Whether a request of this process has reached the backend, which hasn't yet read it.
bool RequestWaitsAtTheBackend(int process) {
    // Collects the inodes of the process's sockets. A descriptor link reads like "socket:[12345]";
    // dropping the 8 characters in front and the bracket at the end leaves "12345". If the process
    // is gone, the set stays empty and the answer is false.
    std::set<std::string> sockets;
    std::error_code error;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(process) + "/fd";
    for (auto file = std::filesystem::directory_iterator(descriptors, error);
         !error && file != std::filesystem::directory_iterator(); file.increment(error)) {
        const std::string target = std::filesystem::read_symlink(file->path(), error).string();
        if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
    }
    // Both passes use the same snapshot, so the two ends of a connection are matched as they were
    // at one moment.
    const std::vector<TcpEnd> ends = TcpEnds();
    const int backend = Backend().Port();
    std::set<int> callers;
    // Finds the process's own ends first. If it calls from port 40000 to a backend on 8080, 40000
    // is kept, and the backend's end is then the one with local port 8080 and remote port 40000.
    for (const TcpEnd& end : ends) {
        if (sockets.contains(end.inode) && end.remotePort == backend) callers.insert(end.localPort);
    }
    // The backend's end isn't matched by inode, so a connection that the kernel has completed but
    // the backend hasn't accepted counts too. That matters while the backend is stopped.
    return std::ranges::any_of(ends, [&](const TcpEnd& end) {
        return end.localPort == backend && callers.contains(end.remotePort) && end.established && end.unreadBytes > 0;
    });
}

Sequence KillTheBackend() {
    Backend().Running().Process().Signal(SIGKILL);
    // A signal returns before the process is gone, so the exit is awaited before the journey goes
    // on.
    co_await WaitFor("the backend to die", [] { return Backend().Running().Process().ExitCode().has_value(); });
}

// The client.

JOURNEY(AClientKilledWhileSearchingSearchesAgain) {
    co_await StartInMenu(kNoComputer);
    // The names must be those of the two parts below: the first runs until it is killed, the
    // second in a new process afterwards.
    StartCompanionToKill("BobIsKilledWhileSearching", "BobSearchesAgain");
}

JOURNEY_PART(BobIsKilledWhileSearching) {
    co_await StartInMenu({.name = "Bob"});
    co_await Press("Foreground/BattleButton");
    co_await WaitForSeat();
    co_await AwaitKill();
}

JOURNEY_PART(BobSearchesAgain) {
    Launch();
    co_await WaitForMenu();
    // A search that never became a battle must not send the player into one at the next start.
    Expect(!PlayFabMatchmaking::DoReconnect(), "no battle to come back to");
    co_await Press("Foreground/BattleButton");
    co_await WaitForSeat();
    co_await Press("LoadingScreen/Cancel");
    co_await WaitForMenu();
}

JOURNEY(AClientKilledMidMatchComesBackAndIsPaidOnce) {
    co_await StartInMenu(kQuickMatch);
    StartCompanionToKill("BobIsKilledMidMatch", "BobFinishesTheMatch");
}

JOURNEY_PART(BobIsKilledMidMatch) {
    co_await StartInMenu({.name = "Bob"});
    co_await EnterBattle();
    co_await AwaitKill();
}

JOURNEY_PART(BobFinishesTheMatch) {
    Launch();
    // There is no wait for the menu here: the relaunched client is expected to go straight back
    // into the running match.
    co_await WaitForOpponent();
    co_await WaitForEndScreen(3 * kPatienceSeconds);
    co_await LeaveBattle();
    co_await WaitFor("the report", [] { return StoredMatches() == 1; });
    // The new login loads the player from the backend, so the check doesn't rest on what this
    // client worked out by itself. A match may bring no crate, hence at most one.
    co_await LogInAgain();
    Expect(Me().Statistic("Games Played").Value() == 1 && CratesIn(Me()) <= 1, "one match, paid once");
}

JOURNEY(AClientKilledAtTheEndScreenFindsItsRewardOnce) {
    co_await StartInMenu(kQuickMatch);
    StartCompanionToKill("BobIsKilledAtTheEndScreen", "BobFindsHisReward");
}

JOURNEY_PART(BobIsKilledAtTheEndScreen) {
    co_await StartInMenu({.name = "Bob"});
    co_await EnterBattle();
    co_await WaitForEndScreen(3 * kPatienceSeconds);
    // The kill comes before LeaveBattle, with the result on the screen but not yet left.
    co_await AwaitKill();
}

JOURNEY_PART(BobFindsHisReward) {
    Launch();
    // Here the match is already over, so the relaunch must lead to the menu rather than back into
    // battle.
    co_await WaitForMenu();
    co_await WaitFor("the report", [] { return StoredMatches() == 1; });
    co_await LogInAgain();
    Expect(Me().Statistic("Games Played").Value() == 1 && CratesIn(Me()) <= 1, "one match, paid once");
    co_await Screenshot("back-after-the-end-screen");
}

JOURNEY(AClientKilledWhileOpeningACrateKeepsWhatTheBackendGave) {
    co_await StartInMenu();
    StartCompanionToKill("BobIsKilledWhileOpening", "BobHasOneCrateOrItsLoot");
}

JOURNEY_PART(BobIsKilledWhileOpening) {
    co_await StartInMenu({.name = "Bob"});
    Singletons::MainInstance().Get<tarnex::MetagameSystem>()->ExecuteAction(std::make_shared<SupplyCrateAction>());
    // The crate is sent to the backend before it is opened, so the kill falls on the opening and
    // not on the supply.
    co_await SendActions();
    // Written to disk because memory ends with the kill; the next part reads it in another
    // process.
    Preferences::SetInt("gold-before-the-crate", Me().SoftCurrency().Value());
    Preferences::Save();
    Singletons::MainInstance().Get<CrateOpener>()->OpenAvailableCrates();
    co_await WaitForHint("TapHint");
    co_await AwaitKill();
}

JOURNEY_PART(BobHasOneCrateOrItsLoot) {
    Launch();
    co_await WaitForMenu();
    // A crate that the backend opened before the kill is shown again at this start; else it is opened now.
    if (Revealer() && Revealer()->IsRevealing) {
        co_await TurnEveryCard();
        co_await Collect();
    }
    // Sends pending actions first, so that the stored player and the client's can be compared as
    // equals.
    co_await SendActions();
    const auto stored = Stored();
    Expect(!stored->FindItem("VideoCrate") && !Me().FindItem("VideoCrate"), "the crate to be opened");
    Expect(stored->SoftCurrency().Value() == Me().SoftCurrency().Value(), "the gold that the backend has");
    Expect(Me().SoftCurrency().Value() > Preferences::GetInt("gold-before-the-crate"), "the crate's gold, once");
}

// The server.

JOURNEY(AServerKilledDuringASearchLeavesAWayBack) {
    ExpectError("Disconnected during gameplay");
    co_await StartInMenu(kNoComputer);
    co_await Press("Foreground/BattleButton");
    co_await WaitForSeat();
    for (const int server : MatchServers()) kill(server, SIGKILL);
    co_await WaitForText("Connection lost");
    co_await Press("Dialog/Close");
    co_await WaitForMenu();
    co_await Press("Foreground/BattleButton");
    // The first search already logged one confirmation, so the second is awaited.
    co_await WaitForSeat(2);
}

JOURNEY(AServerKilledAtTheReportLeavesTheResultTakenOnce) {
    for (const char* error : {"Failed to update Active Device", "Failed to load time"}) AllowError(error);
    co_await StartInMenu(kQuickMatch);

    // Killed with its report at the backend, unanswered: the backend is held still until then.
    co_await EnterBattle();
    // Stopped only once the battle has begun, as entering it needs the backend. The kernel still
    // takes in bytes for a stopped process, so the report can arrive and stay unread. Nothing may
    // call Stored() until SIGCONT.
    Backend().Running().Process().Signal(SIGSTOP);
    co_await WaitFor(
        "the report to reach the backend",
        [] {
            const std::vector<int> servers = MatchServers();
            // The size is checked before front() is used, and exactly one server means that the
            // waiting request is this match's.
            return MatchEnded() && servers.size() == 1 && RequestWaitsAtTheBackend(servers.front());
        },
        3 * kPatienceSeconds);
    // The server dies before the backend wakes, so it can't receive the answer. The report is
    // already in the backend's queue and can still be read.
    for (const int server : MatchServers()) kill(server, SIGKILL);
    Backend().Running().Process().Signal(SIGCONT);
    co_await WaitForEndScreen();
    co_await Screenshot("end-screen-of-a-killed-server");
    co_await LeaveBattle();
    co_await WaitFor("the report", [] { return StoredMatches() == 1; });
    Expect(Results(*Stored()) == Results(Me()), "the backend to have what was shown");

    // Killed once the backend has answered the report.
    co_await EnterBattle();
    // The client's end of match is tested first, so the backend isn't asked while the match is
    // running. A count of 2 means that it has booked this second report.
    co_await WaitFor("the backend's answer", [] { return MatchEnded() && StoredMatches() == 2; }, 3 * kPatienceSeconds);
    for (const int server : MatchServers()) kill(server, SIGKILL);
    co_await WaitForEndScreen();
    co_await LeaveBattle();
    const auto shown = Results(Me());
    Expect(std::get<0>(shown) == 2 && Results(*Stored()) == shown, "the backend to have what was shown");
    co_await LogInAgain();
    Expect(Results(Me()) == shown, "the same after a new login");
    // After two killed servers, the player must still be able to get into a new match.
    co_await EnterBattle();
}

// The backend.

JOURNEY(ABackendKilledDuringASearchLeavesAWayBack) {
    AllowError("connect");
    co_await StartInMenu(kNoComputer);
    co_await Press("Foreground/BattleButton");
    co_await WaitForSeat();
    co_await KillTheBackend();
    // Cancelling has to bring the player back to the menu while no backend is there to answer.
    co_await Press("LoadingScreen/Cancel");
    co_await WaitForMenu();
    Backend().Restart();
    // The search was cancelled, so the server is left without players and must end by itself.
    co_await WaitFor(
        "the server that nobody joins to end", [] { return MatchServers().empty(); }, 3 * kPatienceSeconds);
}

JOURNEY(AMatchThatEndsWithoutItsBackendCountsOnceItIsBack) {
    for (const char* error : {"connect", "Failed to update Active Device", "Failed to load time"}) AllowError(error);
    co_await StartInMenu(kQuickMatch);
    co_await EnterBattle();
    co_await KillTheBackend();
    co_await WaitForEndScreen(3 * kPatienceSeconds);
    co_await Screenshot("end-screen-without-a-backend");
    co_await LeaveBattle();
    // The restart waits until the server has logged a failed report, so the match counted later
    // comes from a further try.
    co_await WaitFor("the server to try", [] { return AnyMatchLogged("Can't report the match"); });

    Backend().Restart();
    co_await WaitFor("the report", [] { return StoredMatches() == 1; });
    co_await WaitFor("the server to end", [] { return MatchServers().empty(); }, 3 * kPatienceSeconds);
    // One copy serves both the count and the rating compared after the new login.
    const auto stored = Stored();
    Expect(stored->Statistic("Games Played").Value() == 1 && CratesIn(*stored) <= 1, "the match to count once");
    co_await LogInAgain();
    Expect(Me().Statistic("Games Played").Value() == 1 &&
               Me().Statistic("Skill Rating").Value() == stored->Statistic("Skill Rating").Value(),
           "the game to show it");
}

}  // namespace
}  // namespace tarnex::journey
