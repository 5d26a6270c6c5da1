#include "base/program_options.h"
#include "desktop/preview.h"
#include "engine/scene/engine.h"

int main(int argc, char** argv) {
    using namespace tarnex;
    Engine::Flags().development = TARNEX_DEVELOPMENT;
    ProgramOptions options("tarnex-preview",
                           "Draws a scene, templates or an atlas to a PNG file. It needs no display.");
    AddPreviewOptions(options);
    return options.Run(argc, argv, [&] { return RunPreview(options); });
}
