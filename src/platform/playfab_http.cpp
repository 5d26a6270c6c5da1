/*
 * Carries each backend call from request to callback. `Send` completes the address and headers and
 * gives the container to the installed transport, or to a single-attempt one. The transport builds
 * its HTTP call with `MakeHttpCall` and comes back through `OnResponse` or `OnError`; a refused or
 * unreadable answer goes on from the first to the second. The transport and the session ticket are
 * shared by all calls until a reset clears them.
 */
#include "platform/playfab_http.h"

#include "base/gzip.h"
#include "base/json_record.h"
#include "base/log.h"
#include "base/random.h"
#include "base/strings.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

class SingleAttemptTransport : public PlayFabTransport {
public:
    void MakeApiCall(std::shared_ptr<CallRequestContainer> container) override {
        // The captured pointer keeps the container and its callbacks alive until the reply comes.
        HttpClient::Shared().Send(PlayFabHttp::MakeHttpCall(*container), [container](const HttpReply& reply) {
            if (reply.Succeeded()) {
                PlayFabHttp::OnResponse(*container, reply.body);
            } else {
                PlayFabHttp::OnError(*container, reply.FailureText());
            }
        });
    }
};

std::shared_ptr<PlayFabTransport> installedTransport;
std::string sessionTicket;

const FrameTask kForget(Phase::Reset, [] {
    installedTransport.reset();
    sessionTicket.clear();
});

}  // namespace

std::string PlayFabError::GenerateErrorReport() const {
    std::string report = ErrorMessage;
    for (const auto& [name, problems] : ErrorDetails) report += "\n" + name + ": " + Join(problems, ", ");
    return report;
}

Json PlayFabError::ToJson() const {
    return Json::Object({{"HttpCode", HttpCode},
                         {"HttpStatus", HttpStatus},
                         {"Error", static_cast<int>(Error)},
                         {"ErrorMessage", ErrorMessage},
                         {"ErrorDetails", json_record::Write(ErrorDetails)},
                         {"CustomData", CustomData}});
}

void PlayFabHttp::SetTransport(std::shared_ptr<PlayFabTransport> transport) {
    installedTransport = std::move(transport);
}

bool PlayFabHttp::IsClientLoggedIn() { return !sessionTicket.empty(); }

void PlayFabHttp::ForgetSession() { sessionTicket.clear(); }

void PlayFabHttp::StartSession(std::string ticket) { sessionTicket = std::move(ticket); }

void PlayFabHttp::Send(CallRequestContainer container) {
    std::string_view origin = PlayFabSettings::Endpoint;
    while (origin.ends_with('/')) origin.remove_suffix(1);
    container.FullUrl = std::string(origin) + container.ApiEndpoint;
    // Set here and not in `MakeHttpCall`, so a transport that sends the same container twice
    // repeats the same id.
    container.RequestHeaders.Set("X-Request-Id", NewUuid());
    // The ticket is copied when the call is sent, so a later login or `ForgetSession` doesn't
    // change a call already on its way.
    if (IsClientLoggedIn()) container.RequestHeaders.Set("X-Authorization", sessionTicket);

    const std::shared_ptr<PlayFabTransport> transport =
        installedTransport ? installedTransport : std::make_shared<SingleAttemptTransport>();
    transport->MakeApiCall(std::make_shared<CallRequestContainer>(std::move(container)));
}

HttpCall PlayFabHttp::MakeHttpCall(const CallRequestContainer& container) {
    HttpCall call{.url = container.FullUrl, .headers = container.RequestHeaders, .body = container.Payload};
    call.headers.Set("Content-Type", "application/json");
    if (PlayFabSettings::CompressApiData) {
        call.headers.Set("Content-Encoding", "GZIP");
        call.headers.Set("Accept-Encoding", "GZIP");
        // The container keeps its plain payload, so another attempt packs it afresh instead of
        // packing it twice.
        call.body = Gzip(call.body);
    }
    return call;
}

void PlayFabHttp::OnResponse(const CallRequestContainer& container, const std::string& body) {
    // Run only after the try block, so that a `JsonError` thrown by the caller's own callback
    // isn't taken for an unreadable answer and reported to the error callback as well.
    std::function<void()> deliver;
    try {
        const Json answer = Json::Parse(body);
        if (answer.GetInt("code") == 200) deliver = container.ReadResult(answer.At("data"));
    } catch (const JsonError& error) {
        const std::string problem = "Exception parsing result of " + container.ApiEndpoint + ": " + error.what();
        EngineLog::Error(problem);
        OnError(container, problem);
        return;
    }
    if (deliver) {
        deliver();
    } else {
        OnError(container, body);
    }
}

void PlayFabHttp::OnError(const CallRequestContainer& container, const std::string& text) {
    const PlayFabError error = GeneratePlayFabError(text, container.CustomData);
    OnApiError().FireIsolated(error);
    container.ErrorCallback(error);
}

PlayFabError PlayFabHttp::GeneratePlayFabError(const std::string& text, std::string customData) {
    // The text is the message until the JSON names another. A plain "timed out" thus keeps the
    // defaults 400, "BadRequest" and `ServiceUnavailable`.
    PlayFabError error{.ErrorMessage = text, .CustomData = std::move(customData)};
    const Json answer = Json::TryParse(text).value_or(Json());
    // Each member is read on its own, so a malformed one doesn't cost the others.
    const auto read = [&]<class T>(std::string_view name, T& target) {
        try {
            if (!answer.Get(name).IsNull()) target = json_record::Read<T>(answer.Get(name));
        } catch (const JsonError&) {
            // A member of the wrong kind counts as absent.
        }
    };
    read("code", error.HttpCode);
    read("status", error.HttpStatus);
    read("errorCode", error.Error);
    read("errorMessage", error.ErrorMessage);
    read("errorDetails", error.ErrorDetails);
    return error;
}

Signal<const PlayFabError&>& PlayFabHttp::OnApiError() {
    static Signal<const PlayFabError&> signal;
    return signal;
}

}  // namespace tarnex
