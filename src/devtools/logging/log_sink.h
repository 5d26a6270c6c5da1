#pragma once

#include <mutex>
#include <optional>

#include "base/sockets.h"
#include "platform/logging/logger.h"

namespace tarnex {

/// The way to a remote log service: one JSON object per UDP datagram, with nothing queued or retried.
class LogSink {
public:
    static constexpr int kPort = 12201;

    /// `endpoint` is a host, or "host:port". Failing to reach it is logged, and leaves the sink closed.
    explicit LogSink(const std::string& endpoint);

    /// What became of one record: whether it went out, and the lines to log about it.
    struct Outcome {
        bool sent = false;
        std::vector<std::string> failures;

        /// Logs the failures. An appender calls it only once it has let go of its lock, since logging may take the
        /// lock of a thread that is waiting for this appender.
        void Report() const;
    };

    [[nodiscard]] bool IsOpen() const { return socket.has_value(); }
    /// Whatever isn't ASCII is sent as "?".
    [[nodiscard]] Outcome Send(const std::function<Json()>& compose) const;

    [[nodiscard]] static bool IsPrivate(const LoggingEvent& event);
    /// The application's version with dashes for dots.
    [[nodiscard]] static std::string VersionText();
    /// Appends the members that both kinds of datagram share: "Message" to "GameTime".
    static void AddRecord(Json& message, const LoggingEvent& event, const std::string& stack);

private:
    std::optional<UdpSender> socket;
};

}  // namespace tarnex
