/*
 * Describes the requests and results for linking, unlinking, looking up and logging in with
 * platform accounts. A request names its call in kCall, its answer type in Result and its payload
 * in Fields, which hands names and members to a visitor. The visitor must return something that
 * can be called again, since the fields are chained. The structs hold data only, and sending them
 * is left to the code that uses them.
 */
#pragma once

#include "metagame_rules/protocol/client_calls.h"

// The calls of account linking. The local backend has no games service to ask, and refuses them all as unknown.

namespace tarnex {

// Shared by the Google and the Game Center lookup, so a pair has room for both ids beside the
// PlayFab one.
struct PlatformIdsResult : PlayFabResultCommon {
    struct Pair {
        std::string GoogleId;
        std::string GameCenterId;
        std::string PlayFabId;

        void Fields(auto&& field) { field("GoogleId", GoogleId)("GameCenterId", GameCenterId)("PlayFabId", PlayFabId); }
    };
    std::vector<Pair> Data;

    void Fields(auto&& field) { field("Data", Data); }
};

struct GetPlayFabIDsFromGoogleIDsRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "GetPlayFabIDsFromGoogleIDs";
    using Result = PlatformIdsResult;
    // A list, so one call can look up many players.
    std::vector<std::string> GoogleIDs;

    void Fields(auto&& field) { field("GoogleIDs", GoogleIDs); }
};

struct GetPlayFabIDsFromGameCenterIDsRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "GetPlayFabIDsFromGameCenterIDs";
    using Result = PlatformIdsResult;
    std::vector<std::string> GameCenterIDs;

    void Fields(auto&& field) { field("GameCenterIDs", GameCenterIDs); }
};

/// A call whose answer says no more than that it worked.
struct PlainRequest : PlayFabRequestCommon {
    using Result = PlayFabResultCommon;

    // Requests without a payload inherit this, and those with one hide it with their own. A member
    // template can't be virtual, so a request must be visited through its concrete type, or its
    // fields are missed.
    void Fields(auto&&) {}
};

// Result comes from PlainRequest, so the caller learns only whether the link worked.
struct LinkGoogleAccountRequest : PlainRequest {
    static constexpr const char* kCall = "LinkGoogleAccount";
    std::string ServerAuthCode;
    // Stays false unless the caller sets it, and is handed to the visitor either way.
    bool ForceLink = false;

    void Fields(auto&& field) { field("ServerAuthCode", ServerAuthCode)("ForceLink", ForceLink); }
};

struct LinkGameCenterAccountRequest : PlainRequest {
    static constexpr const char* kCall = "LinkGameCenterAccount";
    std::string GameCenterId;
    bool ForceLink = false;

    void Fields(auto&& field) { field("GameCenterId", GameCenterId)("ForceLink", ForceLink); }
};

struct LinkAndroidDeviceIDRequest : PlainRequest {
    static constexpr const char* kCall = "LinkAndroidDeviceID";
    std::string AndroidDeviceId;
    std::string AndroidDevice;
    std::string OS;
    bool ForceLink = false;

    void Fields(auto&& field) {
        field("AndroidDeviceId", AndroidDeviceId)("AndroidDevice", AndroidDevice)("OS", OS)("ForceLink", ForceLink);
    }
};

struct LinkIOSDeviceIDRequest : PlainRequest {
    static constexpr const char* kCall = "LinkIOSDeviceID";
    std::string DeviceId;
    std::string DeviceModel;
    std::string OS;
    bool ForceLink = false;

    void Fields(auto&& field) {
        field("DeviceId", DeviceId)("DeviceModel", DeviceModel)("OS", OS)("ForceLink", ForceLink);
    }
};

// Has no payload, so the request itself doesn't say which Google account is meant.
struct UnlinkGoogleAccountRequest : PlainRequest {
    static constexpr const char* kCall = "UnlinkGoogleAccount";
};

struct UnlinkGameCenterAccountRequest : PlainRequest {
    static constexpr const char* kCall = "UnlinkGameCenterAccount";
};

// Unlike the two unlink calls above, this one names the id to be removed.
struct UnlinkCustomIDRequest : PlainRequest {
    static constexpr const char* kCall = "UnlinkCustomID";
    std::string CustomId;

    void Fields(auto&& field) { field("CustomId", CustomId); }
};

// Its Fields hides the one in LoginRequestCommon and so has to call it. Without that line the
// common login fields would be left out of the request.
struct LoginWithGameCenterRequest : LoginRequestCommon {
    static constexpr const char* kCall = "LoginWithGameCenter";
    std::string PlayerId;

    void Fields(auto&& field) {
        LoginRequestCommon::Fields(field);
        field("PlayerId", PlayerId);
    }
};

struct LoginWithCustomIDRequest : LoginRequestCommon {
    static constexpr const char* kCall = "LoginWithCustomID";
    std::string CustomId;

    void Fields(auto&& field) {
        // Needed for the same reason as in the Game Center login.
        LoginRequestCommon::Fields(field);
        field("CustomId", CustomId);
    }
};

// The account info stays as Json, so readers must check that a section is there before using it.
struct GetAccountInfoResult : PlayFabResultCommon {
    /// Has "GoogleInfo" and "GameCenterInfo" for an account that is linked to them.
    Json AccountInfo;

    void Fields(auto&& field) { field("AccountInfo", AccountInfo); }
};

// Declares its own Result, which hides the plain one from PlainRequest. The payload is still the
// inherited empty one.
struct GetAccountInfoRequest : PlainRequest {
    static constexpr const char* kCall = "GetAccountInfo";
    using Result = GetAccountInfoResult;
};

}  // namespace tarnex
