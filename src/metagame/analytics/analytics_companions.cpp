/*
 * Two components that feed analytics without a call from gameplay code. One listens to the log
 * appender and sends on records that are severe enough; the other waits for BIManager and sets its
 * user id.
 */
#include "foundation/logging/command_line_args.h"
#include "foundation/logging/log_appenders.h"
#include "metagame/analytics/bi_manager.h"
#include "platform/analytics.h"

namespace tarnex {

/// Forwards severe log records as error events, in development builds.
class ScrivelErrorAnalytics final : public ZBBehaviour {
public:
    static void Describe(Type<ScrivelErrorAnalytics>& type) {
        type.Field<&ScrivelErrorAnalytics::minimumSeverityCode>("minimumSeverityCode");
    }

private:
    // The thresholds are tested from the highest down, so a level between two of them takes the
    // lower one's severity.
    static ErrorSeverity SeverityOf(LogLevel level) {
        if (level >= LogLevel::Fatal) return ErrorSeverity::Critical;
        if (level >= LogLevel::Error) return ErrorSeverity::Error;
        if (level >= LogLevel::Warn) return ErrorSeverity::Warning;
        return level >= LogLevel::Info ? ErrorSeverity::Info : ErrorSeverity::Debug;
    }

    void OnCreate() override {
        ZBBehaviour::OnCreate();
        CudlrAppender::OnDetailedLog += {this, &ScrivelErrorAnalytics::Forward};
    }

    void Forward(const LoggingEvent& event, const std::string& line) {
        // The prefix is looked for in the bare message, while the formatted line is what gets
        // sent.
        if (event.RenderedMessage.starts_with(ScrivelUtil::PRIVATE_PREFIX)) return;
        const ErrorSeverity severity = SeverityOf(event.Level);
        // The comparison relies on the values of ErrorSeverity rising with severity.
        if (static_cast<int>(severity) >= minimumSeverityCode) Analytics::ErrorEvent(severity, line);
    }

    int minimumSeverityCode = static_cast<int>(ErrorSeverity::Error);
};
TARNEX_REGISTER(ScrivelErrorAnalytics);

/// Gives a game server its analytics user id.
class ServerBI final : public ZBBehaviour {
    void OnStart() override {
        Singletons().Depend<BIManager>(this, [](const Ref<BIManager>& analytics) {
            // A game_id of "abc" gives "Playfab-abc"; without the argument the id is
            // "EditorServer".
            const std::optional<std::string> gameId = CommandLineArgs::Get("game_id", true);
            analytics->SetPlayerID(gameId ? "Playfab-" + *gameId : "EditorServer");
        });
    }
};
TARNEX_REGISTER(ServerBI);

}  // namespace tarnex
