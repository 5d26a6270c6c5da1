#pragma once

#include <cstdint>
#include <string>

#include "base/json.h"

// The programs of net-faults: a bad network, a hostile client and a hostile server, each standing in for a matchmaker
// so that the real game finds its way to them.

namespace tarnex::faults {

struct NetworkFaults {
    double loss = 0;
    /// One way.
    double delaySeconds = 0;
    /// Up to this much more or less than the delay, evenly spread.
    double jitterSeconds = 0;
};

/// Answers the game's "/match" through `backend`, and puts a relay with these faults between the players and each
/// game server. Ends after `seconds`.
int RunRelay(const std::string& backend, const NetworkFaults& faults, int port, double seconds, std::uint64_t seed);

struct HostileClient {
    std::string backend;
    std::string deviceId;
    std::string name;
    /// As the game sends it, so that this client is seated with the game's player.
    Json category;
    long messages = 0;
    /// The share of the messages sent before asking to be admitted.
    double before = 0.5;
    double rate = 4000;
    double seconds = 600;
    std::uint64_t seed = 1;
    /// Where the server's packets are kept, when given.
    std::string record;
    /// How many connects with tokens of their own it sends from other loopback addresses as soon as it knows the
    /// server, and keeps up as long as ENet does.
    int connects = 0;
};
int RunHostileClient(const HostileClient& settings);

struct Impostor {
    std::string server;
    int port = 0;
    /// The local address to send from.
    std::string from;
    /// Another player's ticket, as JSON.
    std::string ticket;
    double seconds = 30;
};
/// Joins with another player's ticket, and says how far it got: "Unanswered", "Refused" or "Admitted".
int RunImpostor(const Impostor& settings);

struct HostileServer {
    int port = 0;
    long messages = 0;
    double rate = 4000;
    double seconds = 600;
    std::uint64_t seed = 1;
    /// A recording of a real server's packets, to mutate.
    std::string samples;
};
int RunHostileServer(const HostileServer& settings);

}  // namespace tarnex::faults
