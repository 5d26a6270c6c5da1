#pragma once

#include "devtools/logging/log_sink.h"
#include "foundation/logging/scrivel.h"

namespace tarnex {

namespace Developer {

/// Ships the client's records from a level up, until its budget of datagrams is spent.
class LogstashAppender final : public IAppender, public Referable {
public:
    LogstashAppender(const std::string& endpoint, std::string token, Levels threshold, int sendLimit,
                     std::string logId);

    void DoAppend(const LoggingEvent& event) override;
    /// The same for the same text on every device, so that the sink can group records.
    [[nodiscard]] static std::string CreateUniqueEventCode(std::string_view text);

private:
    [[nodiscard]] Json Compose(const LoggingEvent& event) const;

    std::mutex mutex;
    LogSink sink;
    std::string token;
    LogLevel threshold;
    int sendLimit;
    std::string logId;
    int metagameLoads = 0;
};

}  // namespace Developer

/// Makes the installation's log id, and ships the log when the options "logs_endpoint" and "logs_key" name a sink.
class ClientLogstashAppenderComponent final : public AppenderComponent {
public:
    static constexpr const char* LogIDKey = "player-log-id";
    static inline std::string LogID;

    static void Describe(Type<ClientLogstashAppenderComponent>& type);

    void Init() override;
    [[nodiscard]] std::shared_ptr<IAppender> Appender() const override { return appender; }

private:
    int sendLimit = 500;
    std::shared_ptr<IAppender> appender;
};

/// Appends a heartbeat with the last log record to the file that the option "backup-log-path" names.
class LogDebugger final : public ZBBehaviour {
private:
    void OnStart() override;
    void OnFrame() override;

    std::string path;
    float nextLogTime = 0;
};

}  // namespace tarnex
