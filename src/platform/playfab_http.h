#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/http_client.h"
#include "engine/scene/delegate.h"
#include "metagame_rules/protocol/client_calls.h"

namespace tarnex {

struct PlayFabSettings {
    static inline std::string TitleId;
    /// The backend's address, without a path.
    static inline std::string Endpoint = "http://127.0.0.1:7000";
    /// Asks the transport to gzip request bodies.
    static inline bool CompressApiData = true;
};

struct PlayFabError {
    int HttpCode = 400;
    std::string HttpStatus = "BadRequest";
    PlayFabErrorCode Error = PlayFabErrorCode::ServiceUnavailable;
    std::string ErrorMessage;
    OrderedMap<std::string, std::vector<std::string>> ErrorDetails;
    std::string CustomData;

    /// The message and its details, for a log.
    [[nodiscard]] std::string GenerateErrorReport() const;
    [[nodiscard]] Json ToJson() const;
};

/// One call on its way to the backend. Its payload and headers hold secrets: log `ApiEndpoint` alone.
struct CallRequestContainer {
    std::string ApiEndpoint;  ///< "/Client/GetUserData"
    std::string FullUrl;
    std::string Payload;  ///< JSON, not yet packed.
    /// With the session ticket, and an "X-Request-Id" by which the backend knows a repeated attempt.
    HttpHeaders RequestHeaders;
    PlayFabRequestCommon ApiRequest;
    std::string CustomData;
    /// Reads the answer's data, which may throw, and gives the step that hands the result to the caller.
    std::function<std::function<void()>(const Json& data)> ReadResult;
    Callback<const PlayFabError&> ErrorCallback;
};

/// Carries calls to the backend.
class PlayFabTransport {
public:
    virtual ~PlayFabTransport() = default;

    /// Ends, in a later frame, with either `PlayFabHttp::OnResponse` or `PlayFabHttp::OnError`.
    virtual void MakeApiCall(std::shared_ptr<CallRequestContainer> container) = 0;
};

/// The session, and the two ends of every call. Main thread only.
class PlayFabHttp {
public:
    /// Null brings back the default transport, which makes a single attempt.
    static void SetTransport(std::shared_ptr<PlayFabTransport> transport);

    [[nodiscard]] static bool IsClientLoggedIn();
    static void ForgetSession();

    /// Adds the address and the headers to a call that names its endpoint, and hands it to the transport.
    static void Send(CallRequestContainer container);

    // For transports.

    /// One attempt, with the JSON and gzip headers set and the payload packed as the settings say.
    [[nodiscard]] static HttpCall MakeHttpCall(const CallRequestContainer& container);
    /// Takes the body of an answer, which may still be a refusal.
    static void OnResponse(const CallRequestContainer& container, const std::string& body);
    /// Takes a refusal's body, or the reason why there is no answer.
    static void OnError(const CallRequestContainer& container, const std::string& text);
    /// A text that isn't the backend's JSON becomes `ServiceUnavailable` with that text as its message.
    [[nodiscard]] static PlayFabError GeneratePlayFabError(const std::string& text, std::string customData = {});

    /// Hears every failed call, before its own error callback does.
    [[nodiscard]] static Signal<const PlayFabError&>& OnApiError();

private:
    friend class PlayFabClientAPI;

    static void StartSession(std::string ticket);
};

}  // namespace tarnex
