#pragma once

#include <string>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ProgramOptions;

/// Takes the server from its first scene to the moment when it can seat players.
class PlayFabServer : public ZBBehaviour {
public:
    static void Describe(Type<PlayFabServer>& type);

    static void AddOptions(ProgramOptions& options);
    /// Runs a whole server, and gives its exit code. Throws for a bad option, a busy port or missing content.
    static int Run(const ProgramOptions& options);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnQuit() override;
    Sequence StartUp();
    Sequence SyncClock();

    std::string battleScene = "Battle";
};

}  // namespace tarnex
