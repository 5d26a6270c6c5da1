/*
 * Sends a JSON value over HTTP and hands the reply to a callback, raw or read into a record.
 * Create builds the call, and Send runs it as a sequence on the caller's component that waits for
 * the transfer. For a typed send, the callback passes the reply through ReadReply, which logs a
 * redacted copy but parses the body as received.
 */
#include "utilities/json_web_request.h"

#include "foundation/extensions.h"

namespace tarnex {
namespace {

constexpr std::string_view kSecretMember = "Secret";
constexpr std::string_view kRedacted = "(redacted)";

void RedactSecrets(Json& json) {
    if (json.IsArray()) {
        for (Json& item : json.Items()) RedactSecrets(item);
    } else if (json.IsObject()) {
        for (auto& [key, member] : json.Members()) {
            // The whole member is replaced, even an object or array. The recursive call then meets
            // a plain string and stops there.
            if (EqualsIgnoreCase(key, kSecretMember)) member = kRedacted;
            RedactSecrets(member);
        }
    }
}

/// The matchmaker's reply holds the secret that admits a player to the match.
std::string LoggableText(const std::string& body) {
    if (std::optional<Json> json = Json::TryParse(body)) {
        RedactSecrets(*json);
        return json->Dump();
    }
    const std::size_t secret = body.find(kSecretMember);
    return secret == body.npos ? body : body.substr(0, secret).append(kRedacted);
}

// Both parameters are taken by value because the sequence outlives the call that starts it, and
// references could dangle after the first wait.
Sequence Exchange(HttpCall call, JsonWebRequest::ReplyCallback onDone) {
    const std::shared_ptr<HttpTransfer> transfer = HttpClient::Shared().Send(std::move(call));
    co_await Until([&] { return transfer->IsDone(); });
    onDone(transfer->Reply());
}

}  // namespace

HttpCall JsonWebRequest::Create(std::string uri, const Json& value, const std::vector<Header>& headers) {
    HttpCall call{.url = std::move(uri), .body = value.Dump(), .timeoutSeconds = kTimeoutSeconds};
    for (const Header& header : headers) call.headers.Set(header.Key, header.Value);
    call.headers.Set("Content-Type", "application/json");
    return call;
}

void JsonWebRequest::Send(const Ref<Component>& behaviour, std::string url, const Json& value, ReplyCallback onDone,
                          const std::vector<Header>& headers) {
    behaviour->StartSequence(Exchange(Create(std::move(url), value, headers), std::move(onDone)));
}

bool JsonWebRequest::ReadReply(const HttpReply& reply, const std::type_info& type,
                               const std::function<void(const Json&)>& read) {
    // Without an answer there is nothing to log or parse. SendTyped then gives the reply, with its
    // error, to `onError`.
    if (!reply.error.empty()) return false;
    const std::string text = LoggableText(reply.body);
    ZBLog::LogInfo("%", text);
    try {
        const Json json = Json::Parse(reply.body);
        // A body of `null` is valid JSON but holds no record, so it is turned away before `read`.
        Check(!json.IsNull(), "The reply is empty.");
        read(json);
        return true;
    } catch (const Failure&) {
        // `read` may have filled part of the record before it failed. SendTyped discards that
        // record and calls `onError` instead.
        ZBLog::LogError("Unable to convert downloaded to % : %", ShortTypeName(type), text);
        return false;
    }
}

std::string UrlUtilities::MakeUrl(std::string_view ip, int port, const std::vector<QueryParam>& queryParams) {
    const std::string base = HttpOrigin(ip, port) + "/";
    if (queryParams.empty()) return base;
    const auto pair = [](const QueryParam& param) { return param.Key + "=" + param.Value; };
    return base + "?" + StringSeparate(queryParams, pair, "&");
}

}  // namespace tarnex
