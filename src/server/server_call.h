#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/http_client.h"
#include "base/json_record.h"
#include "engine/scene/sequence.h"
#include "metagame_rules/protocol/server_calls.h"

namespace tarnex {

/// The server's own road to the backend. It has no login: it proves itself with the server key.
struct ServerBackend {
    [[nodiscard]] static HttpCall MakeCall(std::string_view name, const Json& body);

    static inline std::string Endpoint = "http://127.0.0.1:7000";
    /// Read at each call, since a backend that starts later may only then make it.
    static inline std::filesystem::path KeyFile;
};

class ServerCallBase : public CustomWait {
public:
    bool KeepWaiting() override { return !transfer->IsDone(); }

    /// Whether the backend has given its answer, be it a refusal. Otherwise it is worth trying again.
    [[nodiscard]] bool Answered() const;
    /// Why there is no result.
    [[nodiscard]] std::string Error() const;

protected:
    ServerCallBase(std::string_view name, const Json& body);
    [[nodiscard]] std::optional<Json> Data() const;

private:
    std::shared_ptr<HttpTransfer> transfer;
};

/// One attempt at a call of metagame_rules/protocol/server_calls.h: make it, await it, then ask for the result.
template <class Request>
class ServerCall final : public ServerCallBase {
public:
    explicit ServerCall(const Request& request) : ServerCallBase(Request::kCall, json_record::Write(request)) {}

    [[nodiscard]] std::optional<typename Request::Result> Result() const {
        const std::optional<Json> data = Data();
        return data ? std::optional(json_record::Read<typename Request::Result>(*data)) : std::nullopt;
    }
};

/// Waits by the wall's clock, however the game's is slowed or sped up.
Sequence WallSeconds(float seconds);

}  // namespace tarnex
