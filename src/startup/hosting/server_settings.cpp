/*
 * Holds the server's identity and address in one optional object, which the Reset phase empties.
 * The constructor takes the machine's name as the host name, and reading the command line
 * afterwards replaces what the options give.
 */
#include "startup/hosting/server_settings.h"

#include <unistd.h>

#include <array>
#include <charconv>

#include "engine/scene/engine.h"
#include "foundation/logging/command_line_args.h"

namespace tarnex {
namespace {

const FrameTask kForget(Phase::Reset, [] { PlayFabServerSettings::Instance.reset(); });

template <class Number>
Number ParseOrZero(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text must be a number: "7777x" stops before the x and gives 0, as does a value too
    // large for the type.
    return error == std::errc() && end == text.end() ? number : Number{};
}

std::string UpperHex(std::uint64_t number) {
    std::string digits;
    // The body runs before the test, so 0 gives "0" and not an empty text. 255 gives F, then 15
    // gives another F: "FF".
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[number % 16]);
    } while ((number /= 16) != 0);
    return digits;
}

}  // namespace

std::optional<PlayFabServerSettings> PlayFabServerSettings::Instance;

PlayFabServerSettings::PlayFabServerSettings() {
    std::array<char, 256> name{};
    // The last byte stays zero, so a name that fills the buffer is still terminated.
    Hostname = gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "localhost";
}

void PlayFabServerSettings::ReadArgs() {
    if (const auto id = CommandLineArgs::Get("game_id", true)) {
        LobbyIdBinary = ParseOrZero<std::uint64_t>(*id);
        LobbyId = UpperHex(LobbyIdBinary);
    }
    if (const auto port = CommandLineArgs::Get("server_host_port", true)) Port = ParseOrZero<int>(*port);
    CommandLineArgs::TryGet("server_host_domain", Hostname);
    CommandLineArgs::TryGet("server_id", ServerID);
    CommandLineArgs::TryGet("game_build_version", BuildVersion);
    CommandLineArgs::TryGet("server_host_region", Region);
    CommandLineArgs::TryGet("bind_address", BindAddress);
}

std::string MatchmakerRegistration::Endpoint() {
    return CommandLineArgs::Get("matchmaking_endpoint", true).value_or("http://127.0.0.1:7000");
}

}  // namespace tarnex
