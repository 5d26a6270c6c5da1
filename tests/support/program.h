#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/child_process.h"
#include "support/temp_dir.h"

namespace tarnex {

/// Long enough for a sanitized program on a busy machine. Only a failing test waits this long.
constexpr double kPatienceSeconds = 60;

/// Polls until `condition` holds. False when it didn't in time.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, double seconds = kPatienceSeconds);

/// One of our programs, from the folder that holds the test, running as a child. It is ended with this object, and
/// its output is printed then if the test has failed.
class Program {
public:
    /// `Program("tarnex-server", {"server_host_port=" + std::to_string(FindFreePort())})`
    /// `environment` ("NAME=value") is for what no other user may read, as a command line can be.
    Program(const std::string& name, const std::vector<std::string>& options,
            const std::vector<std::string>& environment = {});
    ~Program();

    [[nodiscard]] ChildProcess& Process() { return process; }
    /// Everything it has printed so far.
    [[nodiscard]] std::string Output() const;
    /// False when it ends, or time runs out, without having printed `text`.
    [[nodiscard]] bool WaitForOutput(const std::string& text, double seconds = kPatienceSeconds);

private:
    std::string name;
    TempDir folder;
    ChildProcess process;
};

/// A running tarnex-backend with a data folder and a port of its own.
class BackendProgram {
public:
    explicit BackendProgram(std::vector<std::string> extraOptions = {});

    /// For the options playfab_api_endpoint and matchmaking_endpoint.
    [[nodiscard]] std::string Url() const;
    [[nodiscard]] int Port() const { return port; }
    [[nodiscard]] const std::filesystem::path& DataDir() const { return data.Path(); }
    [[nodiscard]] Program& Running() { return *program; }

    /// Starts it again, on the same port and data, after it was stopped or killed through `Running().Process()`.
    void Restart();
    /// Runs `tarnex-backend admin ...` on its data and returns the exit code.
    int Admin(std::vector<std::string> words) const;

private:
    /// False when it ended, or didn't say it listens in time.
    bool Start();

    TempDir data;
    std::vector<std::string> extraOptions;
    int port = 0;
    std::unique_ptr<Program> program;
};

}  // namespace tarnex
