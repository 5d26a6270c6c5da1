/*
 * Runs the game's backend until a signal ends it, or carries out a single admin command on its
 * data folder. The main function first parts an admin command's words from the options, then lets
 * ProgramOptions parse the rest and call one of the two. Both read the same options, but only the
 * server turns them into BackendSettings; an admin command opens the World directly, even while a
 * backend is using the folder.
 */
#include <csignal>
#include <iostream>

#include "backend/admin.h"
#include "backend/backend.h"
#include "backend/data_folder_lock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/program_options.h"
#include "base/strings.h"

namespace {

using namespace tarnex;
using namespace tarnex::backend;

// The longest wait between two ticks, a fifth of a second. A signal ends the wait at once, so
// stopping doesn't depend on it.
constexpr timespec kTickInterval{.tv_nsec = 200'000'000};

// The numbers that may have fractions get their limits here, the whole ones in their Int calls.
// Kept state is widened to size_t before the shift from MiB to bytes: the limit of 1 << 20 MiB is
// 2^40 bytes, far beyond an int.
BackendSettings ReadSettings(const ProgramOptions& options) {
    if (options.Number("ai_wait") < 0) options.Reject("ai_wait", "0 or more seconds");
    if (options.Number("seat_timeout") <= 0) options.Reject("seat_timeout", "more than 0 seconds");
    return {.dataFolder = std::filesystem::absolute(options.Text("data_dir")),
            .port = options.Int("port", 0, 65535),
            .matchmaker = {.serverProgram = options.Text("server_program"),
                           .serverOptions = SplitWords(options.Text("server_options")),
                           .address = options.Text("bind_address"),
                           .opponentWaitSeconds = options.Number("ai_wait"),
                           .maxServers = options.Int("max_servers", 1, 1000),
                           .waitingSeatsPerAddress = options.Int("waiting_seats_per_address", 1, 1000),
                           .seatSeconds = options.Number("seat_timeout")},
            .kept = {.players = static_cast<std::size_t>(options.Int("kept_players", 1, 1 << 24)),
                     .storedBytes = static_cast<std::size_t>(options.Int("kept_state_mib", 1, 1 << 20)) << 20}};
}

// A wait that times out returns a negative number and leads to a tick; a signal returns its own
// number and ends the loop. The signals stay blocked while the backend is torn down on return, so
// a second Ctrl+C doesn't cut that short.
int RunUntilSignalled(const ProgramOptions& options) {
    // Blocked before any thread starts, so that only the wait below sees them.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    // Read before the content is loaded, so that a bad option is reported without that work.
    const BackendSettings settings = ReadSettings(options);
    Backend backend(BackendContent::Load(options.Text("content_dir")), settings);
    // The port comes from the backend and not from the settings, where it may be 0 for any free
    // one.
    EngineLog::Info("Listening on " + HttpOrigin(settings.matchmaker.address, backend.Port()) + " with the data in " +
                    settings.dataFolder.string());
    while (sigtimedwait(&endings, nullptr, &kTickInterval) < 0) backend.Tick();
    return 0;
}

int Administer(const ProgramOptions& options, std::span<const std::string> words) {
    const std::filesystem::path data = options.Text("data_dir");
    // Checked before World gets the folder, so a mistyped data_dir ends with this message.
    Check(std::filesystem::exists(data / World::kDatabaseFile), "There is no database in " + data.string());
    // Admin commands are made to write alongside a running backend, but never to change its schema under it.
    std::optional<DataFolderLock> alone;
    // Only a folder in use is tolerated, and it leaves the lock empty, which World is told through
    // its last argument. Other errors still end the command. The lock is declared before the world
    // and so is released after it.
    try {
        alone.emplace(data, "an admin command");
    } catch (const DataFolderInUse&) {
    }
    World world(BackendContent::Load(options.Text("content_dir")), data, !alone);
    std::cout << RunAdminCommand(world, words) << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options("tarnex-backend", std::string("Accounts, economy and matchmaker.\n\n") + kAdminHelp);
    // ReadSettings and Administer look these options up by name, so a renamed one has to change
    // there too. Defaults are given as text; the one for kept_state_mib is shifted from bytes down
    // to MiB, the reverse of what ReadSettings does.
    options.Add("port", "7000", "the port for clients and game servers; 0 takes a free one")
        .Add("bind_address", "127.0.0.1",
             "the address for the backend and its game servers; 0.0.0.0 lets other machines in")
        .Add("data_dir", Paths::UserData() / "backend", "where the database, the keys and the match logs are kept")
        .Add("content_dir", Paths::Content(), "the folder that holds title/, backend/ and assets/GameModes.json")
        .Add("ai_wait", "5", "seconds that a player waits for another before the computer steps in")
        .Add("max_servers", "16", "how many matches may run at once")
        .Add("waiting_seats_per_address", "4",
             "how many seats the searches from one address may hold at once for players who haven't arrived")
        .Add("seat_timeout", "9", "seconds that a player is kept waiting for a game server to start")
        .Add("server_program", Paths::Programs() / "tarnex-server", "the game server to start for each match")
        .Add("server_options", "", "further options for every game server, separated by spaces")
        .Add("kept_players", std::to_string(KeptPlayers{}.players),
             "how many players are kept in memory between their requests; the others are read afresh each time")
        .Add("kept_state_mib", std::to_string(KeptPlayers{}.storedBytes >> 20),
             "how many MiB of stored state the kept players may have together; each takes several times that in "
             "memory");

    // The words of an admin command are the only arguments that aren't options.
    const bool admin = argc > 1 && std::string_view(argv[1]) == "admin";
    std::vector<std::string> words;
    // The program's name stays in front, as in argv, since the parser gets this list in place of
    // the real one.
    std::vector<const char*> arguments = {argv[0]};
    // Skips the program's name, and the word "admin" too if it is there.
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc)).subspan(admin ? 2 : 1)) {
        // Whatever holds an "=" counts as an option, so after "admin", the arguments "show
        // data_dir=x" give the word "show" and the option "data_dir=x". An option must therefore
        // be one argument with its value, and no word of a command can contain "=". Help has no
        // "=" and needs its own test.
        if (admin && !ContainsText(argument, "=") && std::string_view(argument) != "--help") {
            words.emplace_back(argument);
        } else {
            arguments.push_back(argument);
        }
    }
    // The choice is made inside the callback, once the options have been parsed.
    return options.Run(static_cast<int>(arguments.size()), arguments.data(),
                       [&] { return admin ? Administer(options, words) : RunUntilSignalled(options); });
}
