#pragma once

#include "backend/world.h"
#include "metagame_rules/protocol/client_calls.h"
#include "metagame_rules/protocol/server_calls.h"

// One function for each call. It runs inside the request's transaction and throws a Refusal to undo it.

namespace tarnex::backend {

/// Who a client's request is from, going by its login ticket alone.
struct Caller {
    std::string playerId;
    std::int64_t session;
    /// The header "X-Request-Id", the same for all attempts of one request. May be empty.
    std::string requestId;
};

// accounts.cpp
[[nodiscard]] Caller Authenticate(World& world, std::string_view ticket, std::string_view requestId);
LoginResult Handle(World& world, const LoginWithAndroidDeviceIDRequest& request);
LoginResult Handle(World& world, const LoginWithGoogleAccountRequest& request);
GetPlayerCombinedInfoResult Handle(World& world, const Caller& caller, const GetPlayerCombinedInfoRequest& request);
GetUserDataResult Handle(World& world, const Caller& caller, const GetUserDataRequest& request);
UpdateUserDataResult Handle(World& world, const Caller& caller, const UpdateUserDataRequest& request);
UpdateUserTitleDisplayNameResult Handle(World& world, const Caller& caller,
                                        const UpdateUserTitleDisplayNameRequest& request);
PlayFabResultCommon Handle(World& world, const Caller& caller, const LinkCustomIDRequest& request);
PlayFabResultCommon Handle(World& world, const Caller& caller,
                           const AndroidDevicePushNotificationRegistrationRequest& request);

/// Runs `work` the first time that a login presents `key`, and gives that same answer every time.
Json OncePerLogin(World& world, const Caller& caller, const std::string& key, const std::function<Json()>& work);
/// The same for the attempts of one request. Without a request id, each attempt is a new request.
Json OncePerRequest(World& world, const Caller& caller, const std::string& kind, const std::function<Json()>& work);

// cloud_functions.cpp
ExecuteCloudScriptResult Handle(World& world, const Caller& caller, const ExecuteCloudScriptRequest& request);
/// What "applyActions" stores its answer under, for the login that sent it.
[[nodiscard]] std::string BatchKey(const Json& parameter);
/// "applyActions" for a player loaded already, whose batch has no stored answer: its rules and savings only, which
/// may run beside other players' requests. The statements go to `held` and the answer to store to `answer`.
ExecuteCloudScriptResult ApplyActionsTo(World& world, Account& account, const Json& parameter, Writes& held,
                                        std::string& answer);

// shop.cpp
GetCatalogItemsResult Handle(World& world, const Caller& caller, const GetCatalogItemsRequest& request);
GetStoreItemsResult Handle(World& world, const Caller& caller, const GetStoreItemsRequest& request);
PurchaseItemResult Handle(World& world, const Caller& caller, const PurchaseItemRequest& request);

// leaderboards.cpp
GetLeaderboardResult Handle(World& world, const Caller& caller, const GetLeaderboardRequest& request);
GetLeaderboardResult Handle(World& world, const Caller& caller, const GetLeaderboardAroundPlayerRequest& request);

// game_servers.cpp
GameServerRegionsResult Handle(World& world, const Caller& caller, const GameServerRegionsRequest& request);
LoadTitleResult Handle(World& world, const LoadTitleRequest& request);
LoadPlayerResult Handle(World& world, const LoadPlayerRequest& request);
CheckTicketResult Handle(World& world, const CheckTicketRequest& request);
ReportMatchResult Handle(World& world, const ReportMatchRequest& request);

}  // namespace tarnex::backend
