/*
 * Makes the authenticated JSON calls to the backend and reads their replies. A call is sent on
 * construction; afterwards Answered, Data and Error interpret the finished transfer.
 */
#include "server/server_call.h"

#include "base/files.h"
#include "base/strings.h"
#include "startup/hosting/server_life_cycle.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {
namespace {

constexpr double kTimeoutSeconds = 10;
constexpr int kOk = 200;

}  // namespace

HttpCall ServerBackend::MakeCall(std::string_view name, const Json& body) {
    HttpCall call{.url = Endpoint + "/Server/" + std::string(name), .body = body.Dump()};
    call.timeoutSeconds = kTimeoutSeconds;
    call.headers.Set("Content-Type", "application/json");
    // Read anew for each call, so a changed key file takes effect without a restart.
    call.headers.Set(kServerKeyHeader, std::string(Trim(ReadFile(KeyFile).value_or(""))));
    return call;
}

ServerCallBase::ServerCallBase(std::string_view name, const Json& body)
    : transfer(HttpClient::Shared().Send(ServerBackend::MakeCall(name, body))) {}

bool ServerCallBase::Answered() const { return transfer->Reply().error.empty() && transfer->Reply().status == kOk; }

std::optional<Json> ServerCallBase::Data() const {
    const std::optional<Json> answer = Answered() ? Json::TryParse(transfer->Reply().body) : std::nullopt;
    // Success is checked twice, in the HTTP status and in the body: a reply with status 200 whose
    // body has code 400 counts as answered, but yields no data.
    if (!answer || !answer->IsObject() || answer->Get("code") != Json(kOk)) return std::nullopt;
    return answer->Get("data");
}

std::string ServerCallBase::Error() const {
    return Answered() ? transfer->Reply().body : transfer->Reply().FailureText();
}

Sequence WallSeconds(float seconds) {
    // The real clock runs at the server's clock speed, which the wall's doesn't.
    const auto& settings = PlayFabServerSettings::Instance;
    // At clock speed 4, 30 wall seconds become 120 on the real clock.
    co_await RealSeconds(seconds * (settings ? settings->ClockSpeed : 1));
}

}  // namespace tarnex
