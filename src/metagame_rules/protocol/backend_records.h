/*
 * Defines plain records that describe their own JSON shape. Each has a Fields method that hands a
 * visitor the key and the member, and one method serves both reading and writing because the
 * members are passed as modifiable objects. Calls are chained, so the visitor has to return
 * something that can be called the same way, normally itself. Nested records and lists are handed
 * over whole, and the visitor calls their Fields in turn. A member keeps its default until a
 * caller or visitor sets it, and one left out of Fields doesn't travel.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"

// What travels between the backend and its callers, shared by both sides and coded by base/json_record.h.

namespace tarnex {

// Every value is written out, so adding or moving a line changes no other code's number. Success
// is 0, so a value-initialised code reads as success; begin with Unknown where the outcome isn't
// known yet.
enum class PlayFabErrorCode {
    Success = 0,
    Unknown = 1,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountNotLinked = 1014,
    UnknownError = 1039,
    NameNotAvailable = 1058,
    InternalServerError = 1110,
    ServiceUnavailable = 1123,
    DownstreamServiceUnavailable = 1127,
    InvalidAPIEndpoint = 1131,
    ConcurrentEditError = 1133,
    CloudScriptNotFound = 1136,
    APIClientRequestRateLimitExceeded = 1199,
    OverLimit = 1214,
    ProfaneDisplayName = 1234,
    DataUpdateRateExceeded = 1287,
    APIConcurrentRequestLimitExceeded = 1342,

    // Refusals that no retry can cure.
    NotAuthenticated = 2000,
    UnknownCall = 2001,
    LoginNotSupported = 2002,
    InvalidTicket = 2003,
    NotFound = 2004,
    WrongPrice = 2005,
    InsufficientFunds = 2006,
    ItemNotAvailable = 2007,
    AlreadyLinked = 2008,
};

// Private is 0, so a value-initialised permission is private and sharing has to be chosen.
enum class UserDataPermission { Private = 0, Public = 1 };
enum class CloudScriptRevisionOption { Live = 0, Latest = 1, Specific = 2 };

// Callers may name these as well as number them; they are sent as numbers.
inline auto ReadNamesOf(UserDataPermission) {
    using enum UserDataPermission;
    // Each std::pair turns its literal into a const char*, so the elements have one type although
    // the literals differ in length. std::array can't deduce its element type otherwise.
    return std::array{std::pair{Private, "Private"}, std::pair{Public, "Public"}};
}
// The unnamed argument only selects the overload by its type; its value is never read.
inline auto ReadNamesOf(CloudScriptRevisionOption) {
    using enum CloudScriptRevisionOption;
    return std::array{std::pair{Live, "Live"}, std::pair{Latest, "Latest"}, std::pair{Specific, "Specific"}};
}

/// By currency code.
using CurrencyAmounts = OrderedMap<std::string, int>;

struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;
    UserDataPermission Permission = UserDataPermission::Private;

    // The chain runs from left to right: the call for "Value" returns the object on which the call
    // for "LastUpdated" is then made.
    void Fields(auto&& field) { field("Value", Value)("LastUpdated", LastUpdated)("Permission", Permission); }
};

// Each code is optional, so a missing one can be told from an empty text. IncomingPlayer holds
// plain strings and can't make that distinction.
struct LocationModel {
    std::optional<std::string> CountryCode;
    std::optional<std::string> ContinentCode;

    void Fields(auto&& field) { field("CountryCode", CountryCode)("ContinentCode", ContinentCode); }
};

struct StatisticModel {
    std::string Name;
    int Value = 0;
    int Version = 0;

    void Fields(auto&& field) { field("Name", Name)("Value", Value)("Version", Version); }
};

// All three start false, so a default one asks for none of these parts. PlayerId in
// PlayerProfileModel has no switch.
struct PlayerProfileViewConstraints {
    bool ShowDisplayName = false;
    bool ShowLocations = false;
    bool ShowStatistics = false;

    void Fields(auto&& field) {
        field("ShowDisplayName", ShowDisplayName)("ShowLocations", ShowLocations)("ShowStatistics", ShowStatistics);
    }
};

// A missing DisplayName is visible as such, but the two lists can only be empty, so "not asked
// for" and "there are none" look the same in them.
struct PlayerProfileModel {
    std::string PlayerId;
    std::optional<std::string> DisplayName;
    std::vector<LocationModel> Locations;
    std::vector<StatisticModel> Statistics;

    void Fields(auto&& field) {
        field("PlayerId", PlayerId)("DisplayName", DisplayName)("Locations", Locations)("Statistics", Statistics);
    }
};

struct UserTitleInfo {
    std::optional<std::string> DisplayName;

    void Fields(auto&& field) { field("DisplayName", DisplayName); }
};

struct UserAccountInfo {
    std::string PlayFabId;
    std::string Created;
    UserTitleInfo TitleInfo;

    void Fields(auto&& field) { field("PlayFabId", PlayFabId)("Created", Created)("TitleInfo", TitleInfo); }
};

/// An empty list of keys asks for all of them.
struct GetPlayerCombinedInfoRequestParams {
    // All the Get flags start false, so a caller has to set one for each part it wants. Only title
    // data, user data and read-only data can be narrowed by keys.
    bool GetTitleData = false;
    std::vector<std::string> TitleDataKeys;
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    std::vector<std::string> UserDataKeys;
    bool GetUserReadOnlyData = false;
    std::vector<std::string> UserReadOnlyDataKeys;
    bool GetUserVirtualCurrency = false;
    bool GetPlayerProfile = false;
    PlayerProfileViewConstraints ProfileConstraints;

    // Each statement starts again from field itself, so where the chain is broken is only layout,
    // provided the visitor returns itself.
    void Fields(auto&& field) {
        field("GetTitleData", GetTitleData)("TitleDataKeys", TitleDataKeys);
        field("GetUserAccountInfo", GetUserAccountInfo);
        field("GetUserData", GetUserData)("UserDataKeys", UserDataKeys);
        field("GetUserReadOnlyData", GetUserReadOnlyData)("UserReadOnlyDataKeys", UserReadOnlyDataKeys);
        field("GetUserVirtualCurrency", GetUserVirtualCurrency);
        field("GetPlayerProfile", GetPlayerProfile)("ProfileConstraints", ProfileConstraints);
    }
};

// AccountInfo and PlayerProfile can be absent, while a part held in a map can only be empty. Title
// data are bare texts; user data also carry a time and a permission for each key.
struct GetPlayerCombinedInfoResultPayload {
    OrderedMap<std::string, std::string> TitleData;
    std::optional<UserAccountInfo> AccountInfo;
    OrderedMap<std::string, UserDataRecord> UserData;
    OrderedMap<std::string, UserDataRecord> UserReadOnlyData;
    CurrencyAmounts UserVirtualCurrency;
    std::optional<PlayerProfileModel> PlayerProfile;

    void Fields(auto&& field) {
        field("TitleData", TitleData)("AccountInfo", AccountInfo)("UserData", UserData);
        field("UserReadOnlyData", UserReadOnlyData)("UserVirtualCurrency", UserVirtualCurrency);
        field("PlayerProfile", PlayerProfile);
    }
};

struct CatalogItemBundleInfo {
    /// An id appears once for each copy.
    std::vector<std::string> BundledItems;
    // Amounts are totals by code, unlike the repeated ids above: two copies of item "a" with 50 of
    // currency "c" are the list "a", "a" and the entry "c" with 50.
    CurrencyAmounts BundledVirtualCurrencies;

    void Fields(auto&& field) {
        field("BundledItems", BundledItems)("BundledVirtualCurrencies", BundledVirtualCurrencies);
    }
};

// CustomData is JSON inside a JSON string, so it has to be parsed a second time after the record
// has been read. Bundle is empty for an item that carries no bundle.
struct CatalogItem {
    std::string ItemId;
    std::string ItemClass;
    std::string CatalogVersion;
    std::string DisplayName;
    std::string Description;
    /// A JSON text.
    std::string CustomData;
    std::vector<std::string> Tags;
    std::optional<CatalogItemBundleInfo> Bundle;
    CurrencyAmounts VirtualCurrencyPrices;

    void Fields(auto&& field) {
        field("ItemId", ItemId)("ItemClass", ItemClass)("CatalogVersion", CatalogVersion);
        field("DisplayName", DisplayName)("Description", Description)("CustomData", CustomData)("Tags", Tags);
        field("Bundle", Bundle)("VirtualCurrencyPrices", VirtualCurrencyPrices);
    }
};

// Refers to an item by ItemId but carries prices of its own, so they can differ from those in
// CatalogItem.
struct StoreItem {
    std::string ItemId;
    CurrencyAmounts VirtualCurrencyPrices;
    std::string CustomData;
    int DisplayPosition = 0;

    void Fields(auto&& field) {
        field("ItemId", ItemId)("VirtualCurrencyPrices", VirtualCurrencyPrices)("CustomData", CustomData);
        field("DisplayPosition", DisplayPosition);
    }
};

// ItemId names the kind of item and ItemInstanceId the single copy, so two copies share the first
// and differ in the second.
struct ItemInstance {
    std::string ItemId;
    std::string ItemInstanceId;

    void Fields(auto&& field) { field("ItemId", ItemId)("ItemInstanceId", ItemInstanceId); }
};

// The player's id and display name have a place here and another inside Profile, where the id is
// called PlayerId. Filling one doesn't fill the other.
struct PlayerLeaderboardEntry {
    std::string PlayFabId;
    std::optional<std::string> DisplayName;
    /// From 0.
    int Position = 0;
    int StatValue = 0;
    PlayerProfileModel Profile;

    void Fields(auto&& field) {
        field("PlayFabId", PlayFabId)("DisplayName", DisplayName)("Position", Position)("StatValue", StatValue);
        field("Profile", Profile);
    }
};

struct RegionInfo {
    std::string Name;
    bool Available = false;

    void Fields(auto&& field) { field("Name", Name)("Available", Available); }
};

struct LogStatement {
    std::string Level;
    std::string Message;

    void Fields(auto&& field) { field("Level", Level)("Message", Message); }
};

struct ScriptExecutionError {
    std::string Error;
    std::string Message;
    std::string StackTrace;

    void Fields(auto&& field) { field("Error", Error)("Message", Message)("StackTrace", StackTrace); }
};

/// The match ticket from "getSecurePacket". Its texts are opaque, and secret: never show or log them.
struct ClientRequest {
    std::string SecurePacketHash;
    std::string SecurePacket;
    std::string SecurePacketSalt;

    void Fields(auto&& field) {
        field("SecurePacketHash", SecurePacketHash)("SecurePacket", SecurePacket)("SecurePacketSalt", SecurePacketSalt);
    }
};

struct GameCategory {
    std::string BuildVersion;
    std::string GameMode;
    std::string Platform;
    std::optional<std::string> CountryCode;
    std::optional<std::string> ContinentCode;

    void Fields(auto&& field) {
        field("BuildVersion", BuildVersion)("GameMode", GameMode)("Platform", Platform);
        field("CountryCode", CountryCode)("ContinentCode", ContinentCode);
    }
};

// The ticket's three texts and "Category" end up side by side in one object, because the base adds
// no level of its own; the members of GameCategory are nested under "Category".
struct MatchRequest : ClientRequest {
    GameCategory Category;

    void Fields(auto&& field) {
        // This Fields hides the base's, so the base has to be called by name or the ticket would
        // not travel. Passing field as it stands keeps both parts on the same visitor.
        ClientRequest::Fields(field);
        field("Category", Category);
    }
};

struct MatchResponse {
    std::string IP;
    int Port = 0;
    std::string Secret;

    void Fields(auto&& field) { field("IP", IP)("Port", Port)("Secret", Secret); }
};

/// A player whom the matchmaker announces to a game server.
struct IncomingPlayer {
    // The key is "PlayfabID" here but "PlayFabId" in UserAccountInfo and PlayerLeaderboardEntry,
    // and "Version" here is "BuildVersion" in GameCategory. Keep each spelling, since keys are
    // matched by their exact letters.
    std::string PlayfabID;
    std::string Version;
    std::string Platform;
    std::string CountryCode;
    std::string ContinentCode;

    void Fields(auto&& field) {
        field("PlayfabID", PlayfabID)("Version", Version)("Platform", Platform);
        field("CountryCode", CountryCode)("ContinentCode", ContinentCode);
    }
};

}  // namespace tarnex
