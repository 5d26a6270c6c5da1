#pragma once

namespace tarnex {

class ProgramOptions;

/// What every program that plays the game does before its first frame.
class ClientLaunch {
public:
    static void AddOptions(ProgramOptions& options);
    /// Opens the profile, names the log file, and points the game at its backend. Throws for a bad option or missing
    /// content.
    static void Prepare(const ProgramOptions& options);
};

}  // namespace tarnex
