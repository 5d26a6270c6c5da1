/*
 * Declares the options of a game client and turns their values into process-wide settings. Prepare
 * checks the content, sets the clock speed and the addresses, opens the profile, and passes the
 * remaining options on as key=value arguments through CommandLineArgs. The results lie in statics
 * such as PlayFabSettings::Endpoint, so it has to run before the code that reads them.
 */
#include "startup/client_launch.h"

#include "base/files.h"
#include "base/program_options.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "foundation/logging/command_line_args.h"
#include "platform/device.h"
#include "platform/playfab_http.h"
#include "startup/backend/playfab_data_source.h"

namespace tarnex {
namespace {

std::string AddressOption(const ProgramOptions& options, std::string_view key) {
    std::string address = options.Text(key);
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        // Reject has to throw, or an address without a scheme would be returned.
        options.Reject(key, "an address such as http://127.0.0.1:7000");
    }
    while (address.ends_with('/')) address.pop_back();
    return address;
}

}  // namespace

void ClientLaunch::AddOptions(ProgramOptions& options) {
    // The endpoint's default is read from the setting that Prepare later overwrites, so add the
    // options first.
    options.Add("profile_dir", Paths::UserData() / "profile", "the device id and the settings; each is one device")
        .Add("playfab_api_endpoint", PlayFabSettings::Endpoint, "the backend's address")
        .Add("matchmaking_endpoint", "", "the matchmaker's address, if it isn't the backend's")
        .Add("log_file_path", "", "the log file, if it isn't tarnex.log in the profile")
        .Add("backup-log-path", "", "a file that gets a heartbeat line every 30 s")
        .Add("logs_endpoint", "", "a host to ship the log to; nothing is shipped without one")
        .Add("logs_key", "", "that host's token")
        .Add("support_email", "", "the address that the support button writes to")
        .Add("help_url", "", "the page that the help button opens; there is no such button without one")
        .Add("window", "", "WIDTHxHEIGHT; most of the display unless given")
        .Add("clock_speed", "1",
             "runs the game this many times faster: give it the clock_speed of the game servers, or a slowed match "
             "reloads and counts down at another pace here than on the server");
}

std::string ClientLaunch::Prepare(const ProgramOptions& options) {
    // Both checks come first, so missing content is reported before any setting has changed.
    Check(Content::FindFile("project.json"), "the game's content is missing from " + Paths::Content().string());
    Check(std::filesystem::exists(Paths::Baked()), "the game's art is missing from " + Paths::Baked().string());

    const double speed = options.Number("clock_speed");
    if (speed <= 0) options.Reject("clock_speed", "a number above 0");
    // Only when given: a test may run the clock at its own pace.
    if (options.WasGiven("clock_speed")) Engine::SetClockSpeed(speed);

    // Set whether given or not: the default passes through the same check and loses its trailing
    // slashes too.
    PlayFabSettings::Endpoint = AddressOption(options, "playfab_api_endpoint");
    // The matchmaker's own address wins. A backend address given alone serves for both, so one
    // option is enough to redirect the client. With neither, the override isn't touched, and while
    // it is empty each data source uses its own address.
    if (options.WasGiven("matchmaking_endpoint")) {
        PlayFabDataSource::MatchmakingAddressOverride = AddressOption(options, "matchmaking_endpoint");
    } else if (options.WasGiven("playfab_api_endpoint")) {
        PlayFabDataSource::MatchmakingAddressOverride = PlayFabSettings::Endpoint;
    }

    const std::filesystem::path profile = options.Text("profile_dir");
    Device::OpenProfile(profile);
    const std::string logFile =
        options.WasGiven("log_file_path") ? options.Text("log_file_path") : (profile / "tarnex.log").string();
    // These two are passed on in any case, as both have a value even without an option. The
    // endpoint goes in its trimmed form.
    std::vector<std::string> arguments{"log_file_path=" + logFile, "playfab_api_endpoint=" + PlayFabSettings::Endpoint};
    for (const std::string key : {"backup-log-path", "logs_endpoint", "logs_key", "support_email", "help_url"}) {
        // An option that wasn't given is left out, not passed as empty text, so its absence stays
        // visible to readers.
        if (options.WasGiven(key)) arguments.push_back(key + "=" + options.Text(key));
    }
    CommandLineArgs::Set(arguments);
    return logFile;
}

}  // namespace tarnex
