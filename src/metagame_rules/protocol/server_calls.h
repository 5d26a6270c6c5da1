#pragma once

#include "metagame_rules/protocol/backend_records.h"

// What a game server and the backend say to each other; docs/backend.md has the whole contract.

namespace tarnex {

/// The header that carries the server key on every call under /Server/.
inline constexpr const char* kServerKeyHeader = "X-SecretKey";

/// The environment variable in which the matchmaker hands a game server its control token, since any user of the
/// machine can read a command line.
inline constexpr const char* kControlTokenVariable = "TARNEX_MMS_AUTH";

/// The game mode that is played alone, against an opponent that the game server sets up itself.
inline constexpr const char* kCampaignModeId = "campaign";

/// A game server's answers, as JSON texts, when the matchmaker asks for a seat.
struct SeatAnswer {
    static constexpr const char* kAccepted = "Accepted";
    static constexpr const char* kNotNow = "NotNow";
    static constexpr const char* kClosed = "Closed";
};

struct LoadTitleResult {
    /// For `TitleData::FromWire`.
    Json TitleData;
    /// The backend's clock, in Unix seconds.
    int Time = 0;

    void Fields(auto&& field) { field("TitleData", TitleData)("Time", Time); }
};

struct LoadTitleRequest {
    static constexpr const char* kCall = "LoadTitle";
    using Result = LoadTitleResult;

    void Fields(auto&& /*field*/) {}
};

struct LoadPlayerResult {
    /// For `Player::FromWire`.
    Json Player;

    void Fields(auto&& field) { field("Player", Player); }
};

struct LoadPlayerRequest {
    static constexpr const char* kCall = "LoadPlayer";
    using Result = LoadPlayerResult;

    std::string PlayFabId;

    void Fields(auto&& field) { field("PlayFabId", PlayFabId); }
};

struct CheckTicketResult {
    std::string PlayFabId;

    void Fields(auto&& field) { field("PlayFabId", PlayFabId); }
};

struct CheckTicketRequest : ClientRequest {
    static constexpr const char* kCall = "CheckTicket";
    using Result = CheckTicketResult;
};

struct ReportMatchResult {
    /// False when this match had been reported for this player before.
    bool Applied = false;

    void Fields(auto&& field) { field("Applied", Applied); }
};

struct ReportMatchRequest {
    static constexpr const char* kCall = "ReportMatch";
    using Result = ReportMatchResult;

    std::string MatchId;
    std::string PlayFabId;
    /// `MatchRewardAction::ToJson`. Its time stamp is replaced, so a late report still counts.
    Json Reward;
    /// Campaign battles won, this one included. It never lowers the player's progress.
    std::optional<int> CampaignLevel;

    void Fields(auto&& field) {
        field("MatchId", MatchId)("PlayFabId", PlayFabId)("Reward", Reward)("CampaignLevel", CampaignLevel);
    }
};

}  // namespace tarnex
