#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

/// A program started without a shell. It inherits no open file or socket, and is ended with this object.
class ChildProcess {
public:
    /// `command[0]` is looked up in PATH unless it holds a slash. Both output streams are appended to `output`. It has
    /// this process's environment and `environment` ("NAME=value"), which, unlike a command line, other users can't
    /// read. Throws when the program can't be started.
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& output,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// None while it runs; 128 plus the signal's number when a signal ended it.
    [[nodiscard]] std::optional<int> ExitCode();
    /// The exit code, or none if it still runs after `seconds`.
    std::optional<int> Wait(double seconds);

    void Signal(int number);
    /// Asks it to end, kills it if it hasn't after `graceSeconds`, and returns its exit code.
    int Stop(double graceSeconds = 5);
    /// Lets it outlive this object.
    void Detach() { detached = true; }
    [[nodiscard]] int Id() const { return id; }

private:
    int id = 0;
    std::optional<int> exitCode;
    bool detached = false;
};

/// Hands a web or mail link to the desktop. False for anything but http, https and mailto, or when there is no opener.
bool OpenLink(std::string_view url);

}  // namespace tarnex
