#pragma once

#include <cstdint>
#include <string>

#include "metagame_rules/protocol/backend_records.h"

namespace tarnex {

/// What the matchmaker tells a game server of the ticket with which a player was seated there, so that the server
/// admits that ticket and no other for the player: a one-way hash of all three texts, in hexadecimal.
[[nodiscard]] std::string TicketDigest(const ClientRequest& ticket);

/// What a client sends with its connect to the game server, from the same ticket, so that the server spends a peer
/// slot on no stranger: the first 32 bits of the digest. Never 0, which is a connect without one.
[[nodiscard]] std::uint32_t ConnectToken(const ClientRequest& ticket);
[[nodiscard]] std::uint32_t ConnectTokenOf(const std::string& ticketDigest);

}  // namespace tarnex
