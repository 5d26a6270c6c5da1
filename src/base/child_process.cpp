/*
 * Starts a program with posix_spawnp and follows it until it has been reaped. Signal, Wait and
 * Stop all go through ExitCode, which alone collects the status for this object and keeps it in
 * `exitCode`. Once that is set, no call touches the process id again.
 */
#include "base/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include "base/error.h"
#include "base/log.h"

namespace tarnex {
namespace {

constexpr auto kWaitSlice = std::chrono::milliseconds(2);
// A process ended by SIGKILL, number 9, thus reports 137.
constexpr int kSignalledBase = 128;

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& output,
                           const std::vector<std::string>& environment) {
    // Holds pointers into `command`, which must stay unchanged until the spawn, and ends with the
    // null that exec expects.
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    const std::string& program = At(command, 0);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child carries these actions out in order: standard output must be open before it is
    // duplicated, and sharing one open file keeps both streams in a single sequence.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    // Blocked and ignored signals would be inherited.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The caller's variables go in first, then those inherited ones that it doesn't replace, so
    // that no name overridden here appears twice.
    std::vector<char*> variables;
    for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view name(*inherited, std::strcspn(*inherited, "="));
        // The "=" must follow directly: "PATHS=x" starts with "PATH" but doesn't replace it.
        const auto overrides = [&](const std::string& variable) {
            return variable.starts_with(name) && variable.size() > name.size() && variable[name.size()] == '=';
        };
        if (std::ranges::none_of(environment, overrides)) variables.push_back(*inherited);
    }
    variables.push_back(nullptr);

    const int problem = posix_spawnp(&id, program.c_str(), &files, &attributes, arguments.data(), variables.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    // The spawn returns its error number instead of setting errno. Throwing here skips the
    // destructor, so nothing tries to stop a process that never started.
    if (problem != 0) Fail("Can't start " + program + ": " + std::generic_category().message(problem));
}

ChildProcess::~ChildProcess() {
    if (!detached) Stop();
}

std::optional<int> ChildProcess::ExitCode() {
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs. A child can be reaped only once, hence
    // the stored code.
    if (!exitCode && waitpid(id, &status, WNOHANG) != 0) {
        exitCode = WIFSIGNALED(status) ? kSignalledBase + WTERMSIG(status) : WEXITSTATUS(status);
    }
    return exitCode;
}

// Looks at the child at least once, so 0 seconds is a plain poll.
std::optional<int> ChildProcess::Wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ExitCode() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kWaitSlice);
    return exitCode;
}

void ChildProcess::Signal(int number) {
    // Once reaped, the id may be another process's.
    if (!ExitCode()) kill(id, number);
}

int ChildProcess::Stop(double graceSeconds) {
    Signal(SIGTERM);
    while (!Wait(graceSeconds)) Signal(SIGKILL);
    // The loop ends only when Wait has returned a code, so there is one to read.
    return *exitCode;
}

bool OpenLink(std::string_view url) {
    // Checked before anything is started, so that a file path or an option never reaches the
    // opener.
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("mailto:")) return false;

    try {
        ChildProcess opener(std::vector<std::string>{"xdg-open", std::string(url)}, "/dev/null");
        // Without this, leaving the block would run the destructor and stop the opener.
        opener.Detach();
        // An opener may run for as long as the browser does, and is reaped as soon as it ends, so that it never
        // lingers as a zombie.
        std::thread([id = opener.Id()] {
            int status = 0;
            // A signal handled by this thread can interrupt the wait, which then has to start
            // again.
            while (waitpid(id, &status, 0) == -1 && errno == EINTR) {
            }
        }).detach();
        return true;
    } catch (const Failure& failure) {
        EngineLog::Warning(failure.what());
        return false;
    }
}

}  // namespace tarnex
