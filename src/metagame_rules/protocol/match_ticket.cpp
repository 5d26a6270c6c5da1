/*
 * Reduces a match ticket to one digest, and that digest to a 32-bit token, so both ends can derive
 * the same values from the same ticket.
 */
#include "metagame_rules/protocol/match_ticket.h"

#include <algorithm>
#include <charconv>

#include "base/digest.h"
#include "base/json.h"

namespace tarnex {

std::string TicketDigest(const ClientRequest& ticket) {
    // The JSON array keeps the texts apart: "ab", "c" and "a", "bc" would be equal if simply
    // joined. The leading label sets this digest apart from digests of other data.
    return Digest(
        Json::Array({"match ticket", ticket.SecurePacketHash, ticket.SecurePacket, ticket.SecurePacketSalt}).Dump());
}

std::uint32_t ConnectToken(const ClientRequest& ticket) { return ConnectTokenOf(TicketDigest(ticket)); }

std::uint32_t ConnectTokenOf(const std::string& ticketDigest) {
    constexpr int kHexDigits = 8;
    constexpr int kBase = 16;
    std::uint32_t token = 0;
    const char* start = ticketDigest.data();
    // Eight hexadecimal digits always fit in 32 bits: "0000001f" gives 31. An empty or unreadable
    // text leaves token at 0, which becomes 1 below.
    std::from_chars(start, start + std::min<std::size_t>(ticketDigest.size(), kHexDigits), token, kBase);
    return token == 0 ? 1 : token;
}

}  // namespace tarnex
