#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/preferences.h"
#include "base/program_options.h"
#include "desktop/desktop_window.h"
#include "engine/scene/engine.h"
#include "foundation/logging/scrivel.h"
#include "foundation/logging/terminal_log.h"
#include "startup/client_launch.h"

namespace {

/// A path in the home folder as its owner would type it, from "~".
std::string FromHome(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return path;
    const std::string prefix = std::string(home) + "/";
    return path.starts_with(prefix) ? "~/" + path.substr(prefix.size()) : path;
}

/// SDL turns SIGINT and SIGTERM into a quit. A closed terminal ends the game as cleanly, so that it keeps what the
/// player did, unless hang-ups are ignored, as under nohup.
void QuitOnHangUp() {
    struct sigaction current{};
    if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    std::signal(SIGHUP, [](int) { tarnex::Engine::Quit(); });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnex;
    Engine::Flags().development = TARNEX_DEVELOPMENT;
    const TerminalLog terminal(TARNEX_DEVELOPMENT);
    ProgramOptions options("tarnex", "The game. It needs a backend: ./play starts both.");
    ClientLaunch::AddOptions(options);
    return options.Run(argc, argv, [&] {
        QuitOnHangUp();
        const std::optional<WindowSize> size = WindowSize::FromOption(options);
        const std::string log = ClientLaunch::Prepare(options);
        // The terminal shows little of the log, so it says where the rest is.
        std::printf("Tarnex writes its log to %s\n", FromHome(log).c_str());
        std::fflush(stdout);
        const DesktopWindow window({.size = size});
        ZBLoggerAttacher::Attach();
        Scenes::Load(0);
        const int exitCode = Engine::Run();
        Preferences::Close();
        return exitCode;
    });
}
