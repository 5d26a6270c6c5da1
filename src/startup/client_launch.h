#pragma once

#include <string>

namespace tarnex {

class ProgramOptions;

/// What every program that plays the game does before its first frame.
class ClientLaunch {
public:
    static void AddOptions(ProgramOptions& options);
    /// Opens the profile, names the log file, and points the game at its backend. Throws for a bad option or missing
    /// content. Returns the log file's path.
    static std::string Prepare(const ProgramOptions& options);
};

}  // namespace tarnex
