/*
 * Turns log events into JSON and sends each as one ASCII datagram over UDP. The constructor opens
 * the socket or leaves the sink closed, and Send composes, converts and sends in one call. Send
 * logs nothing itself: it gathers what went wrong in an Outcome, which the caller reports when its
 * locks allow.
 */
#include "devtools/logging/log_sink.h"

#include "foundation/logging/scrivel.h"
#include "platform/device.h"

namespace tarnex {
namespace {

// Works by character, not by byte: "é" takes two bytes in UTF-8 but becomes a single "?".
std::string ToAscii(std::string_view text) {
    std::string ascii;
    while (!text.empty()) {
        const char32_t character = TakeUtf8(text);
        ascii += character < 0x80 ? static_cast<char>(character) : '?';
    }
    return ascii;
}

}  // namespace

// Only an endpoint of exactly two parts is split: "host:5000" gives port 5000, while "host" and
// "host:abc" both fall back to kPort. With more colons the whole text is taken as the host.
LogSink::LogSink(const std::string& endpoint) {
    try {
        const std::vector<std::string> parts = Split(endpoint, ':');
        const bool hasPort = parts.size() == 2;
        socket.emplace(hasPort ? parts[0] : endpoint, hasPort ? ParseInt(parts[1]).value_or(kPort) : kPort);
    } catch (const std::exception& failure) {
        EngineLog::Info(std::string("Unable to connect to UDP log sink: ") + failure.what());
    }
}

LogSink::Outcome LogSink::Send(const std::function<Json()>& compose) const {
    Outcome outcome;
    std::string payload;
    try {
        payload = compose().Dump();
    } catch (const std::exception& failure) {
        // A record that can't be composed still goes out, as plain text with the reason, so the
        // remote side learns of it too. The same text is kept for the local log.
        payload = std::string("Message composition failure! ") + failure.what();
        outcome.failures.push_back(payload);
    }
    outcome.sent = socket && socket->Send(ToAscii(payload));
    if (!outcome.sent) {
        outcome.failures.push_back(std::string("Unable to send to UDP log sink: ") +
                                   (socket ? "it was refused" : "no socket"));
    }
    return outcome;
}

void LogSink::Outcome::Report() const {
    for (const std::string& failure : failures) EngineLog::Info(failure);
}

bool LogSink::IsPrivate(const LoggingEvent& event) {
    return event.RenderedMessage.starts_with(ScrivelUtil::PRIVATE_PREFIX);
}

// For example, "1.4.2" becomes "1-4-2".
std::string LogSink::VersionText() { return ReplaceAll(Device::AppVersion, ".", "-"); }

// SourceContext prefers the name of the event's own object, then the name logged as the property
// "gameObjectName", and is empty when there is neither.
void LogSink::AddRecord(Json& message, const LoggingEvent& event, const std::string& stack) {
    const std::string* loggedName = event.Properties.Find("gameObjectName");
    message.Set("Message", event.RenderedMessage)
        .Set("Stack", stack)
        .Set("Level", event.Level.name)
        .Set("SourceContext", event.gameObject ? event.gameObject->Name()
                              : loggedName     ? *loggedName
                                               : "")
        .Set("GameTime", Time::Now());
}

}  // namespace tarnex
