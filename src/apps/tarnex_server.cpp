/*
 * Sets the development flag before the options are declared and read, then leaves the whole run to
 * PlayFabServer, whose result it passes on.
 */
#include "base/program_options.h"
#include "engine/scene/engine.h"
#include "server/play_fab_server.h"

int main(int argc, char** argv) {
    using namespace tarnex;
    Engine::Flags().development = TARNEX_DEVELOPMENT;
    ProgramOptions options("tarnex-server", "Hosts one match. The backend starts one for each.");
    PlayFabServer::AddOptions(options);
    return options.Run(argc, argv, [&] { return PlayFabServer::Run(options); });
}
