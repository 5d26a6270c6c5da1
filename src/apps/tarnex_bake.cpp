/*
 * Bakes the art and then the sounds through one shared BakeJob, which gathers the errors of both.
 * Errors reported that way are printed to stderr together at the end, and a single one makes the
 * result 1, so that a build step can tell that it failed.
 */
#include <iostream>

#include "bake/art_baker.h"
#include "bake/bake_job.h"
#include "bake/sound_baker.h"
#include "base/files.h"
#include "base/program_options.h"

int main(int argc, char** argv) {
    using namespace tarnex;
    ProgramOptions options("tarnex-bake",
                           "Turns the sources in the content into what the game loads. The build runs it.");
    options.Add("content_dir", Paths::Content(), "the sources")
        .Add("output_dir", Paths::Baked(), "where the results go")
        .Add("cache_dir", Paths::UserCache() / "bake", "results that other build folders can use again");
    return options.Run(argc, argv, [&] {
        BakeJob job(options.Text("content_dir"), options.Text("output_dir"), options.Text("cache_dir"));
        BakeArt(job);
        BakeSounds(job);
        for (const std::string& error : job.Errors()) std::cerr << error << '\n';
        return job.Errors().empty() ? 0 : 1;
    });
}
