#include <iostream>

#include "base/program_options.h"
#include "base/strings.h"
#include "net_faults/net_faults.h"

using namespace tarnex;
using namespace tarnex::faults;

namespace {

constexpr const char* kSummary = R"(Faults between the game and its servers. The first word chooses:

  relay   answers the game's "/match" through the backend, and relays each game server it names through a
          network that loses, delays and jitters: give the game matchmaking_endpoint=<the printed address>
  client  joins the backend's match as a player of its own and sends random and mutated messages, first
          before asking to be admitted and then after
  server  stands in for matchmaker and game server, and sends the game that connects random and mutated messages
  impostor  joins a game server with another player's ticket, from the environment's TARNEX_TICKET, and says how
          far it got

Each ends by itself.)";

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options("net-faults", kSummary);
    options.Add("backend", "http://127.0.0.1:7000", "relay, client: the backend's address")
        .Add("port", "0", "relay, server: the port for the game's \"/match\"; 0 takes a free one")
        .Add("loss", "0.05", "relay: the share of datagrams lost, each way")
        .Add("delay", "75", "relay: milliseconds each way")
        .Add("jitter", "25", "relay: milliseconds by which the delay varies, up or down")
        .Add("messages", "20000", "client, server: how many to send")
        .Add("before", "0.5", "client: the share sent before asking to be admitted")
        .Add("rate", "4000", "client, server: messages a second")
        .Add("device", "hostile-device", "client: the account's device")
        .Add("name", "Mallory", "client: the account's name")
        .Add("category", "{}", "client: the game's match category, as JSON")
        .Add("record", "", "client: a file to keep the server's first packets in")
        .Add("connects", "0", "client: connects with made-up tokens from 127.0.0.2 to 127.0.0.9, as the server starts")
        .Add("server", "127.0.0.1:7777", "impostor: the game server")
        .Add("from", "127.0.0.2", "impostor: the local address to send from")
        .Add("samples", TARNEX_FAULT_SAMPLES, "server: a file of recorded packets to mutate; none when empty")
        .Add("seed", "1", "for every random choice")
        .Add("seconds", "900", "the most that it runs");

    std::vector<const char*> arguments = {argv[0]};
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        if (mode.empty() && !ContainsText(argv[i], "=") && std::string_view(argv[i]) != "--help") {
            mode = argv[i];
        } else {
            arguments.push_back(argv[i]);
        }
    }
    return options.Run(static_cast<int>(arguments.size()), arguments.data(), [&] {
        const auto seed = static_cast<std::uint64_t>(options.Int("seed", 0));
        const double seconds = options.Number("seconds");
        const long messages = options.Int("messages", 0);
        if (mode == "relay") {
            return RunRelay(options.Text("backend"),
                            {.loss = options.Number("loss"),
                             .delaySeconds = options.Number("delay") / 1000,
                             .jitterSeconds = options.Number("jitter") / 1000},
                            options.Int("port", 0, 65535), seconds, seed);
        }
        if (mode == "client") {
            return RunHostileClient({.backend = options.Text("backend"),
                                     .deviceId = options.Text("device"),
                                     .name = options.Text("name"),
                                     .category = Json::Parse(options.Text("category")),
                                     .messages = messages,
                                     .before = options.Number("before"),
                                     .rate = options.Number("rate"),
                                     .seconds = seconds,
                                     .seed = seed,
                                     .record = options.Text("record"),
                                     .connects = static_cast<int>(options.Int("connects", 0, 100'000))});
        }
        if (mode == "impostor") {
            const std::string server = options.Text("server");
            const char* ticket = std::getenv("TARNEX_TICKET");
            if (!ticket || server.find(':') == std::string::npos)
                options.Reject("server", "an address:port, with a ticket");
            return RunImpostor({.server = server.substr(0, server.rfind(':')),
                                .port = std::stoi(server.substr(server.rfind(':') + 1)),
                                .from = options.Text("from"),
                                .ticket = ticket,
                                .seconds = std::min(seconds, 30.0)});
        }
        if (mode == "server") {
            return RunHostileServer({.port = options.Int("port", 0, 65535),
                                     .messages = messages,
                                     .rate = options.Number("rate"),
                                     .seconds = seconds,
                                     .seed = seed,
                                     .samples = options.Text("samples")});
        }
        std::cerr << "net-faults: the first word is relay, client, server or impostor (--help tells more)\n";
        return 2;
    });
}
