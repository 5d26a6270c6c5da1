#pragma once

#include <optional>
#include <string>

#include "metagame_rules/protocol/backend_records.h"

// The bodies that a game server's control port takes and gives, coded by base/json_record.h.

namespace tarnex {

struct HttpRequest {
    /// The control key, on endpoints that ask for it.
    std::optional<std::string> Token;

    void Fields(auto&& field) { field("Token", Token); }
};

struct ClientQuitRequest : HttpRequest {
    /// True when the app is back in the foreground.
    bool State = false;
    std::string PlayfabID;

    void Fields(auto&& field) { field("Token", Token)("State", State)("PlayfabID", PlayfabID); }
};

struct PreConnectRequest : HttpRequest {
    std::string PlayfabID;

    void Fields(auto&& field) { field("Token", Token)("PlayfabID", PlayfabID); }
};

struct PreConnectResponse {
    float TimeLeft = 30;
    /// The kinds of entity in use, joined with ";".
    std::string Entities;

    void Fields(auto&& field) { field("TimeLeft", TimeLeft)("Entities", Entities); }
};

struct IncomingPlayerRequest : HttpRequest {
    IncomingPlayer Player;
    std::string GameMode;
    /// `TicketDigest` of the ticket with which the matchmaker seated the player: the one ticket that the server takes.
    std::string TicketDigest;
    /// Where the search came from.
    std::string Address;

    void Fields(auto&& field) {
        field("Token", Token)("Player", Player)("GameMode", GameMode)("TicketDigest", TicketDigest)("Address", Address);
    }
};

/// The player searches for another kind of match, from `Address`.
struct WithdrawPlayerRequest : HttpRequest {
    std::string PlayfabID;
    std::string Address;

    void Fields(auto&& field) { field("Token", Token)("PlayfabID", PlayfabID)("Address", Address); }
};

}  // namespace tarnex
