/*
 * Prints each content fault on its own line, then their number, and gives 1 as the result when
 * there is at least one. The list of unplaced components is extra output and has no effect on that
 * result.
 */
#include <cstdio>

#include "base/log.h"
#include "base/program_options.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"

using namespace tarnex;

int main(int argc, char** argv) {
    ProgramOptions options("tarnex-content-check", "Loads all content and names every fault in it.");
    options.Add("content_dir", "", "a folder to lay over the game's own content");
    options.Add("unplaced", "false", "also list the component classes that no scene or template uses");
    return options.Run(argc, argv, [&] {
        // Only the first current root is kept, with the given folder after it; further roots, if
        // there are some, drop out.
        if (options.WasGiven("content_dir")) Content::SetRoots({Content::Roots().front(), options.Text("content_dir")});
        EngineLog::SetEcho(false);
        Engine::Flags().editor = true;
        const std::vector<std::string> faults = ContentCheck::Run();
        for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
        if (options.Flag("unplaced")) {
            for (const std::string& name : ContentCheck::UnplacedComponents())
                std::printf("unplaced: %s\n", name.c_str());
        }
        std::printf("Content faults: %zu\n", faults.size());
        Engine::Reset();
        return faults.empty() ? 0 : 1;
    });
}
