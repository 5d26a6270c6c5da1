#pragma once

#include "base/json_record.h"
#include "platform/playfab_http.h"

namespace tarnex {

class PlayFabClientAPI {
public:
    /// Sends any request of metagame_rules/protocol/client_calls.h. Exactly one of the callbacks runs, in a later
    /// frame, and finds `customData` in its argument. A successful login starts the session that later calls use.
    ///
    ///     PlayFabClientAPI::Call(GetUserDataRequest{.Keys = {"CardHistory"}}, {this, &Tracker::OnHistory});
    template <class Request>
    static void Call(const Request& request, Callback<const typename Request::Result&> resultCallback = {},
                     Callback<const PlayFabError&> errorCallback = {}, const std::string& customData = {},
                     HttpHeaders extraHeaders = {}) {
        using Result = typename Request::Result;
        const auto readResult = [resultCallback, customData](const Json& data) -> std::function<void()> {
            auto result = json_record::Read<Result>(data);
            result.CustomData = customData;
            if constexpr (std::is_same_v<Result, LoginResult>) PlayFabHttp::StartSession(result.SessionTicket);
            return [resultCallback, result = std::move(result)] { resultCallback(result); };
        };
        PlayFabHttp::Send({.ApiEndpoint = std::string("/Client/") + Request::kCall,
                           .Payload = json_record::Write(request).Dump(),
                           .RequestHeaders = std::move(extraHeaders),
                           .ApiRequest = request,
                           .CustomData = customData,
                           .ReadResult = readResult,
                           .ErrorCallback = std::move(errorCallback)});
    }
};

}  // namespace tarnex
