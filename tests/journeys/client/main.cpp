/*
 * Plays the script named by the option "script" and returns its exit code; without that option it
 * prints the names of the scripts that stand alone, one a line.
 */
#include <iostream>

#include "journeys/client/journey_run.h"

int main(int argc, char** argv) {
    using namespace tarnex;
    ProgramOptions options("journey-client", "Plays the real game by a script, with a backend of its own.");
    journey::Run::AddOptions(options);
    return options.Run(argc, argv, [&] {
        if (options.WasGiven("script")) return journey::Run(options).Play();
        for (const journey::Script& script : journey::Script::All()) {
            if (script.standsAlone) std::cout << script.name << '\n';
        }
        return EXIT_SUCCESS;
    });
}
