#pragma once

#include "devtools/logging/log_sink.h"

namespace tarnex {

class PlayFabServerSettings;

namespace SV {

/// Ships every record of a game server, with who is playing on it.
class LogstashAppender final : public IAppender, public Referable {
public:
    /// Does nothing unless the option "logs_endpoint" names a sink.
    static void AttachIfConfigured(const PlayFabServerSettings& settings);

    LogstashAppender(const std::string& endpoint, const PlayFabServerSettings& settings);
    void DoAppend(const LoggingEvent& event) override;

private:
    void SubscribeToDynamicValues();
    void OnRecycle();

    std::mutex mutex;
    LogSink sink;
    Json baseMessage;
    std::vector<std::string> players;
    std::string gameMode;
    int recycles = 0;
    int sent = 0;
};

}  // namespace SV
}  // namespace tarnex
