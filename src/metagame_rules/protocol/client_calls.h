/*
 * Ties each client call to its request and its answer at compile time. A request type that can be
 * sent has a kCall with the call's name, a Result alias for the record that answers it and a
 * Fields method for its body, and any of the three may come from a base. Generic code can
 * therefore take a request, build the call from kCall and Fields, and fill a Result. What the two
 * common bases hold stays on the caller's side, because no Fields method visits it.
 */
#pragma once

#include "metagame_rules/protocol/backend_records.h"

// The calls under /Client/. A request names its call and the record that answers it.

namespace tarnex {

// Has no Fields method, so a request type has to declare or inherit one before it can be coded.
struct PlayFabRequestCommon {
    /// The game can't go on if this request fails for good. Read by the transport; not sent.
    bool Critical = false;
};

struct PlayFabResultCommon {
    /// What the caller passed along with the request; not sent.
    std::string CustomData;

    // Empty on purpose rather than missing: LinkCustomIDRequest and
    // AndroidDevicePushNotificationRegistrationRequest use this type itself as their Result, and
    // it still has to be visitable.
    void Fields(auto&& /*field*/) {}
};

// Its Fields hides the base's without calling it. Nothing is lost, as the base's visits nothing;
// the other results below do the same.
struct LoginResult : PlayFabResultCommon {
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::string SessionTicket;
    GetPlayerCombinedInfoResultPayload InfoResultPayload;

    void Fields(auto&& field) {
        field("PlayFabId", PlayFabId)("NewlyCreated", NewlyCreated)("SessionTicket", SessionTicket);
        field("InfoResultPayload", InfoResultPayload);
    }
};

// Holds what the logins share. It has no kCall, so it can't be sent itself; each login below adds
// that and inherits Result.
struct LoginRequestCommon : PlayFabRequestCommon {
    using Result = LoginResult;

    // Starts false, so a login that should create a missing account has to say so.
    bool CreateAccount = false;
    std::string TitleId;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;

    void Fields(auto&& field) {
        field("CreateAccount", CreateAccount)("TitleId", TitleId)("InfoRequestParameters", InfoRequestParameters);
    }
};

struct LoginWithAndroidDeviceIDRequest : LoginRequestCommon {
    static constexpr const char* kCall = "LoginWithAndroidDeviceID";

    std::string AndroidDeviceId;
    std::string AndroidDevice;

    void Fields(auto&& field) {
        // The shared members come first, through the base's Fields. Without this call the hidden
        // base members, TitleId among them, would be left out.
        LoginRequestCommon::Fields(field);
        field("AndroidDeviceId", AndroidDeviceId)("AndroidDevice", AndroidDevice);
    }
};

/// Our backend can't verify the code, so it always refuses this.
struct LoginWithGoogleAccountRequest : LoginRequestCommon {
    static constexpr const char* kCall = "LoginWithGoogleAccount";

    std::string ServerAuthCode;

    void Fields(auto&& field) {
        LoginRequestCommon::Fields(field);
        field("ServerAuthCode", ServerAuthCode);
    }
};

// A script that throws still produces this record, with Error set. A caller therefore has to check
// Error even when the call itself succeeded.
struct ExecuteCloudScriptResult : PlayFabResultCommon {
    std::string FunctionName;
    // Held as Json because its shape depends on the function that ran; the caller has to check it
    // before use.
    Json FunctionResult;
    std::vector<LogStatement> Logs;
    /// Set when the function ran and threw.
    std::optional<ScriptExecutionError> Error;

    void Fields(auto&& field) {
        field("FunctionName", FunctionName)("FunctionResult", FunctionResult)("Logs", Logs)("Error", Error);
    }
};

struct ExecuteCloudScriptRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "ExecuteCloudScript";
    using Result = ExecuteCloudScriptResult;

    std::string FunctionName;
    // Sits in the request as a JSON value, not as a text that holds JSON, unlike
    // CatalogItem::CustomData.
    Json FunctionParameter;
    // The three optional members can be left unset, which is different from false, Live or 0.
    // SpecificRevision belongs with a RevisionSelection of Specific.
    std::optional<bool> GeneratePlayStreamEvent;
    std::optional<CloudScriptRevisionOption> RevisionSelection;
    std::optional<int> SpecificRevision;

    void Fields(auto&& field) {
        field("FunctionName", FunctionName)("FunctionParameter", FunctionParameter);
        field("GeneratePlayStreamEvent", GeneratePlayStreamEvent);
        field("RevisionSelection", RevisionSelection)("SpecificRevision", SpecificRevision);
    }
};

// DataVersion is one number for the whole answer, not one for each key.
struct GetUserDataResult : PlayFabResultCommon {
    OrderedMap<std::string, UserDataRecord> Data;
    int DataVersion = 0;

    void Fields(auto&& field) { field("Data", Data)("DataVersion", DataVersion); }
};

struct GetUserDataRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "GetUserData";
    using Result = GetUserDataResult;

    /// Empty for all.
    std::vector<std::string> Keys;
    /// Empty for the caller. Of another player only the public keys show.
    std::string PlayFabId;

    void Fields(auto&& field) { field("Keys", Keys)("PlayFabId", PlayFabId); }
};

struct UpdateUserDataResult : PlayFabResultCommon {
    int DataVersion = 0;

    void Fields(auto&& field) { field("DataVersion", DataVersion); }
};

// Permission is a single value for the whole request, although UserDataRecord keeps one for each
// key. Private and public keys therefore need separate requests: to write "a" as private and "b"
// as public takes two.
struct UpdateUserDataRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "UpdateUserData";
    using Result = UpdateUserDataResult;

    OrderedMap<std::string, std::string> Data;
    // Removal has a list of its own, so an empty text in Data is a value to store and not a sign
    // to delete.
    std::vector<std::string> KeysToRemove;
    UserDataPermission Permission = UserDataPermission::Private;

    void Fields(auto&& field) { field("Data", Data)("KeysToRemove", KeysToRemove)("Permission", Permission); }
};

struct UpdateUserTitleDisplayNameResult : PlayFabResultCommon {
    std::string DisplayName;

    void Fields(auto&& field) { field("DisplayName", DisplayName); }
};

struct UpdateUserTitleDisplayNameRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "UpdateUserTitleDisplayName";
    using Result = UpdateUserTitleDisplayNameResult;

    std::string DisplayName;

    void Fields(auto&& field) { field("DisplayName", DisplayName); }
};

struct GetCatalogItemsResult : PlayFabResultCommon {
    std::vector<CatalogItem> Catalog;

    void Fields(auto&& field) { field("Catalog", Catalog); }
};

struct GetCatalogItemsRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "GetCatalogItems";
    using Result = GetCatalogItemsResult;

    std::string CatalogVersion;

    void Fields(auto&& field) { field("CatalogVersion", CatalogVersion); }
};

struct GetStoreItemsResult : PlayFabResultCommon {
    std::vector<StoreItem> Store;

    void Fields(auto&& field) { field("Store", Store); }
};

// A store is named by two texts, its catalogue version and its own id, whereas
// GetCatalogItemsRequest needs only the version.
struct GetStoreItemsRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "GetStoreItems";
    using Result = GetStoreItemsResult;

    std::string CatalogVersion;
    std::string StoreId;

    void Fields(auto&& field) { field("CatalogVersion", CatalogVersion)("StoreId", StoreId); }
};

struct PurchaseItemResult : PlayFabResultCommon {
    /// Never empty: what was bought comes first.
    std::vector<ItemInstance> Items;

    void Fields(auto&& field) { field("Items", Items); }
};

// The caller states both the amount and the currency code, since an item may have prices in
// several currencies. WrongPrice is the error code for an amount that doesn't match.
struct PurchaseItemRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "PurchaseItem";
    using Result = PurchaseItemResult;

    std::string CatalogVersion;
    std::string ItemId;
    int Price = 0;
    std::string VirtualCurrency;

    void Fields(auto&& field) {
        field("CatalogVersion", CatalogVersion)("ItemId", ItemId)("Price", Price)("VirtualCurrency", VirtualCurrency);
    }
};

// Carries the same payload type as LoginResult, so code that takes in the player's data can serve
// both a login and a later refresh.
struct GetPlayerCombinedInfoResult : PlayFabResultCommon {
    std::string PlayFabId;
    GetPlayerCombinedInfoResultPayload InfoResultPayload;

    void Fields(auto&& field) { field("PlayFabId", PlayFabId)("InfoResultPayload", InfoResultPayload); }
};

struct GetPlayerCombinedInfoRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "GetPlayerCombinedInfo";
    using Result = GetPlayerCombinedInfoResult;

    /// The answer is about the caller whatever this says.
    std::string PlayFabId;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;

    void Fields(auto&& field) { field("PlayFabId", PlayFabId)("InfoRequestParameters", InfoRequestParameters); }
};

struct GetLeaderboardResult : PlayFabResultCommon {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    /// A UTC date and time; none for a board that never resets.
    std::optional<std::string> NextReset;

    void Fields(auto&& field) { field("Leaderboard", Leaderboard)("NextReset", NextReset); }
};

// Base of both leaderboard requests. Like LoginRequestCommon it supplies Result but no kCall.
struct LeaderboardRequestCommon : PlayFabRequestCommon {
    using Result = GetLeaderboardResult;

    std::string StatisticName;
    // Ten entries unless the caller asks for another number.
    int MaxResultsCount = 10;
    PlayerProfileViewConstraints ProfileConstraints;

    void Fields(auto&& field) {
        field("StatisticName", StatisticName)("MaxResultsCount", MaxResultsCount);
        field("ProfileConstraints", ProfileConstraints);
    }
};

struct GetLeaderboardRequest : LeaderboardRequestCommon {
    static constexpr const char* kCall = "GetLeaderboard";

    // Counts from 0, as PlayerLeaderboardEntry::Position does: 20 here with a MaxResultsCount of
    // 10 asks for positions 20 to 29.
    int StartPosition = 0;

    void Fields(auto&& field) {
        LeaderboardRequestCommon::Fields(field);
        field("StartPosition", StartPosition);
    }
};

/// The answer always holds the caller.
struct GetLeaderboardAroundPlayerRequest : LeaderboardRequestCommon {
    // The name is all that this type adds; Result and Fields are inherited. There is no
    // StartPosition, as the caller's own place decides which part of the board is shown.
    static constexpr const char* kCall = "GetLeaderboardAroundPlayer";
};

struct GameServerRegionsResult : PlayFabResultCommon {
    std::vector<RegionInfo> Regions;

    void Fields(auto&& field) { field("Regions", Regions); }
};

struct GameServerRegionsRequest : PlayFabRequestCommon {
    // The call's name isn't the type's name without "Request", as it is for the other calls here,
    // so it can't be derived from the type.
    static constexpr const char* kCall = "GetGameServerRegions";
    using Result = GameServerRegionsResult;

    std::string BuildVersion;
    std::string TitleId;

    void Fields(auto&& field) { field("BuildVersion", BuildVersion)("TitleId", TitleId); }
};

// The answer carries no data of its own, so Result is the common base and success is all there is
// to learn.
struct LinkCustomIDRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "LinkCustomID";
    using Result = PlayFabResultCommon;

    std::string CustomId;
    /// Takes the id over from another account.
    bool ForceLink = false;

    void Fields(auto&& field) { field("CustomId", CustomId)("ForceLink", ForceLink); }
};

struct AndroidDevicePushNotificationRegistrationRequest : PlayFabRequestCommon {
    static constexpr const char* kCall = "AndroidDevicePushNotificationRegistration";
    using Result = PlayFabResultCommon;

    std::string DeviceToken;
    // ConfirmationMessage is the text that goes with this flag, which starts false.
    bool SendPushNotificationConfirmation = false;
    std::string ConfirmationMessage;

    void Fields(auto&& field) {
        field("DeviceToken", DeviceToken)("SendPushNotificationConfirmation", SendPushNotificationConfirmation);
        field("ConfirmationMessage", ConfirmationMessage);
    }
};

}  // namespace tarnex
