#include "backend/service.h"

#include "backend/calls.h"
#include "base/json_record.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

using enum PlayFabErrorCode;
using Route = Json (*)(World&, const ServedRequest&);
using Routes = std::unordered_map<std::string, Route>;

template <class Request>
Request ReadBody(const ServedRequest& served) {
    try {
        return json_record::Read<Request>(served.body.empty() ? Json() : Json::Parse(served.body, kMaxRequestDepth));
    } catch (const JsonError& error) {
        throw Refusal(InvalidParams, error.what());
    }
}

template <class Request>
Routes::value_type ForAnyone() {
    return {std::string("/Client/") + Request::kCall, [](World& world, const ServedRequest& served) {
                return json_record::Write(Handle(world, ReadBody<Request>(served)));
            }};
}

template <class Request>
Routes::value_type ForPlayers() {
    return {std::string("/Client/") + Request::kCall, [](World& world, const ServedRequest& served) {
                const Caller caller =
                    Authenticate(world, served.headers.Get("X-Authorization"), served.headers.Get("X-Request-Id"));
                return json_record::Write(Handle(world, caller, ReadBody<Request>(served)));
            }};
}

template <class Request>
Routes::value_type ForGameServers() {
    return {std::string("/Server/") + Request::kCall, [](World& world, const ServedRequest& served) {
                Require(world.keys.IsServerKey(served.headers.Get(kServerKeyHeader)), NotAuthenticated,
                        "The server key is missing or wrong");
                return json_record::Write(Handle(world, ReadBody<Request>(served)));
            }};
}

const Routes kRoutes = {
    ForAnyone<LoginWithAndroidDeviceIDRequest>(),
    ForAnyone<LoginWithGoogleAccountRequest>(),
    ForPlayers<ExecuteCloudScriptRequest>(),
    ForPlayers<GetUserDataRequest>(),
    ForPlayers<UpdateUserDataRequest>(),
    ForPlayers<UpdateUserTitleDisplayNameRequest>(),
    ForPlayers<GetCatalogItemsRequest>(),
    ForPlayers<GetStoreItemsRequest>(),
    ForPlayers<PurchaseItemRequest>(),
    ForPlayers<GetPlayerCombinedInfoRequest>(),
    ForPlayers<GetLeaderboardRequest>(),
    ForPlayers<GetLeaderboardAroundPlayerRequest>(),
    ForPlayers<GameServerRegionsRequest>(),
    ForPlayers<LinkCustomIDRequest>(),
    ForPlayers<AndroidDevicePushNotificationRegistrationRequest>(),
    ForGameServers<LoadTitleRequest>(),
    ForGameServers<LoadPlayerRequest>(),
    ForGameServers<CheckTicketRequest>(),
    ForGameServers<ReportMatchRequest>(),
};

Json Envelope(int code) {
    return Json::Object({{"code", code}, {"status", ReplaceAll(HttpStatusName(code), " ", "")}});
}

ServedReply Refused(const Refusal& refusal) {
    Json answer = Envelope(refusal.code == NotAuthenticated ? 401 : refusal.code == UnknownCall ? 404 : 400);
    answer.Set("errorCode", static_cast<int>(refusal.code)).Set("errorMessage", refusal.what());
    return {.body = answer.Dump()};
}

/// Within the group's transaction. Throws only when that transaction is gone.
Served ServeWithin(World& world, const ServedRequest& request) {
    Served served;
    try {
        const auto route = kRoutes.find(request.path);
        Require(route != kRoutes.end() && request.method == "POST", UnknownCall, "There is no such call");

        (void)world.TakeRulesLog();  // what the requests before this one caused is theirs
        Savepoint savepoint(world.database);
        served.reply = {.body = Envelope(200).Set("data", route->second(world, request)).Dump()};
        savepoint.Release();
    } catch (const Refusal& refusal) {
        served.reply = Refused(refusal);
    } catch (const std::exception&) {
        served.failure = std::current_exception();
    }
    // SQLite undoes the whole transaction after some failures, and with it the requests served before this one.
    if (!world.database.InTransaction()) {
        if (served.failure) std::rethrow_exception(served.failure);
        throw DatabaseError("The database ended the transaction of a group of requests");
    }
    return served;
}

}  // namespace

std::vector<Served> ServeTogether(World& world, std::span<const ServedRequest* const> requests) {
    world.CatchUp();
    Transaction transaction(world.database);
    std::vector<Served> answers;
    answers.reserve(requests.size());
    for (const ServedRequest* request : requests) answers.push_back(ServeWithin(world, *request));
    transaction.Commit();
    return answers;
}

ServedReply Serve(World& world, const ServedRequest& request) {
    const ServedRequest* const requests[] = {&request};
    Served served = std::move(ServeTogether(world, requests).front());
    if (served.failure) std::rethrow_exception(served.failure);
    return std::move(served.reply);
}

}  // namespace tarnex::backend
