#include "backend/service.h"

#include <set>
#include <unordered_set>

#include "backend/calls.h"
#include "base/json_record.h"
#include "base/strings.h"
#include "base/thread_name.h"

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

/// An "applyActions" whose reads are done, so that its rules may run beside other players' requests.
struct Prepared {
    std::size_t index;
    Caller caller;
    Json parameter;
    std::string key;
    Account account;
    Writes held;
    std::string answer;
    ServedReply reply;
    /// Its rules threw, so it and its player's later requests here are served on their own, on the player read
    /// afresh.
    bool failed = false;
};

/// Reads what the request needs, when it is an "applyActions" with no stored answer, of a player who has one; any
/// other request, or one that would be refused, is served on its own.
std::optional<Prepared> Prepare(World& world, const ServedRequest& request, std::size_t index) {
    if (request.path != "/Client/ExecuteCloudScript" || request.method != "POST") return std::nullopt;
    try {
        auto call = ReadBody<ExecuteCloudScriptRequest>(request);
        const Json& parameter = call.FunctionParameter;
        if (call.FunctionName != "applyActions" || !parameter.IsObject() || !parameter.Has("ID") ||
            !parameter.At("ID").IsInt() || !parameter.Has("Actions") || !parameter.At("Actions").IsArray()) {
            return std::nullopt;
        }
        Prepared prepared{
            .index = index,
            .caller = Authenticate(world, request.headers.Get("X-Authorization"), request.headers.Get("X-Request-Id")),
            .parameter = std::move(call.FunctionParameter)};
        prepared.key = BatchKey(prepared.parameter);
        if (world.database.FindText("SELECT 1 FROM answers WHERE session = ? AND request = ?", prepared.caller.session,
                                    prepared.key)) {
            return std::nullopt;
        }
        prepared.account = world.Load(prepared.caller.playerId);
        (void)prepared.account.Manager();  // made here, since making one touches the rules' globals
        return prepared;
    } catch (const std::exception&) {
        // SQLite may have undone the whole transaction: then the requests prepared before this one must not be
        // written, each in a transaction of its own, on top of what was undone.
        if (!world.database.InTransaction()) throw;
        return std::nullopt;  // served on its own, which answers it as it should be answered
    }
}

/// Runs the rules of the prepared requests, each player's on one thread in the order they came, and then writes what
/// each changed within its own savepoint, in the order they came.
void ServeSideBySide(World& world, std::span<const ServedRequest* const> requests, std::vector<Prepared>& prepared,
                     std::vector<Served>& answers, RulesThreads* threads) {
    std::vector<std::vector<Prepared*>> players;
    std::unordered_map<std::string, std::size_t> playerAt;
    for (Prepared& request : prepared) {
        const auto [at, added] = playerAt.try_emplace(request.account.Id(), players.size());
        if (added) players.emplace_back();
        players[at->second].push_back(&request);
    }
    const std::function<void(std::size_t)> rules = [&](std::size_t player) {
        for (auto request = players[player].begin(); request != players[player].end(); ++request) {
            try {
                Prepared& running = **request;
                const ExecuteCloudScriptResult result =
                    ApplyActionsTo(world, running.account, running.parameter, running.held, running.answer);
                running.reply = {.body = Envelope(200).Set("data", json_record::Write(result)).Dump()};
            } catch (...) {
                // What it did to the player is not known.
                for (; request != players[player].end(); ++request) (*request)->failed = true;
                return;
            }
        }
    };
    if (threads && players.size() > 1) {
        threads->Run(players.size(), rules);
    } else {
        for (std::size_t player = 0; player < players.size(); ++player) rules(player);
    }

    // The players whose state in memory holds changes that were not kept.
    std::unordered_set<std::string> readAfresh;
    for (Prepared& request : prepared) {
        const std::string id = request.account.Id();
        if (request.failed || readAfresh.contains(id)) {
            if (readAfresh.insert(id).second) world.Forget(id);
            answers[request.index] = ServeWithin(world, *requests[request.index]);
            continue;
        }
        Served& served = answers[request.index];
        try {
            Savepoint savepoint(world.database);
            world.Touch(id);
            request.held.RunOn(world.database);
            world.database.Run("INSERT INTO answers VALUES (?, ?, ?)", request.caller.session, request.key,
                               request.answer);
            savepoint.Release();
            served.reply = std::move(request.reply);
        } catch (const std::exception&) {
            // Undoing it forgot the player, but its later requests here ran on what it changed.
            served.failure = std::current_exception();
            readAfresh.insert(id);
        }
        if (!world.database.InTransaction()) {
            if (served.failure) std::rethrow_exception(served.failure);
            throw DatabaseError("The database ended the transaction of a group of requests");
        }
    }
    prepared.clear();
}

}  // namespace

RulesThreads::RulesThreads(int count) {
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([this](const std::stop_token& stop) {
            SetThisThreadName("backend-rules");
            std::uint64_t seen = 0;
            std::unique_lock lock(mutex);
            while (wake.wait(lock, stop, [&] { return given != seen; })) {
                seen = given;
                const std::shared_ptr<Task> taken = task;
                lock.unlock();
                if (taken) Share(*taken);
                lock.lock();
            }
        });
    }
}

RulesThreads::~RulesThreads() = default;

void RulesThreads::Share(Task& task) {
    for (std::size_t index = task.next.fetch_add(1); index < task.count; index = task.next.fetch_add(1)) {
        (*task.work)(index);
        if (task.done.fetch_add(1) + 1 == task.count) task.done.notify_all();
    }
}

void RulesThreads::Run(std::size_t count, const std::function<void(std::size_t)>& work) {
    auto shared = std::make_shared<Task>();
    shared->work = &work;
    shared->count = count;
    {
        const std::lock_guard lock(mutex);
        task = shared;
        ++given;
    }
    wake.notify_all();
    Share(*shared);
    for (std::size_t done = shared->done.load(); done < count; done = shared->done.load()) shared->done.wait(done);
    const std::lock_guard lock(mutex);
    if (task == shared) task.reset();
}

std::vector<Served> ServeTogether(World& world, std::span<const ServedRequest* const> requests, RulesThreads* threads) {
    world.CatchUp();
    Transaction transaction(world.database);
    std::vector<Served> answers(requests.size());
    std::vector<Prepared> prepared;
    // Of the prepared requests, so that a batch sent twice is served the second time on its own, after the first.
    std::set<std::pair<std::int64_t, std::string>> keys;
    std::unordered_map<std::string, const LivePlayer*> players;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        std::optional<Prepared> next = threads ? Prepare(world, *requests[i], i) : std::nullopt;
        if (next) {
            // A player read afresh while an earlier request of theirs waits to be written has not got its changes.
            const auto [player, added] = players.try_emplace(next->account.Id(), next->account.live.get());
            if (!added && player->second != next->account.live.get()) {
                world.Forget(next->account.Id());
                next.reset();
            }
        }
        if (next && keys.emplace(next->caller.session, next->key).second) {
            prepared.push_back(std::move(*next));
            continue;
        }
        if (!prepared.empty()) ServeSideBySide(world, requests, prepared, answers, threads);
        keys.clear();
        players.clear();
        answers[i] = ServeWithin(world, *requests[i]);
    }
    if (!prepared.empty()) ServeSideBySide(world, requests, prepared, answers, threads);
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
