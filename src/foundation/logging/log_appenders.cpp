/*
 * Provides the log's destinations and the components that create them. A component's Init decides
 * from the engine flags whether its appender exists at all, so code that uses an appender must
 * allow for none. Components built on SkeletonAppenderComponent pass their appender through Offer,
 * which gives it the threshold; the pattern components assign theirs directly.
 */
#include "foundation/logging/log_appenders.h"

#include "base/files.h"
#include "foundation/logging/command_line_args.h"

namespace tarnex {
namespace {

class EngineLogWriter final : public AppenderSkeleton {
    void Append(const LoggingEvent& event) override {
        // Levels are tested from the highest down, and anything below Info is dropped.
        if (event.Level >= LogLevel::Error) {
            EngineLog::Error(event.RenderedMessage);
        } else if (event.Level >= LogLevel::Warn) {
            EngineLog::Warning(event.RenderedMessage);
        } else if (event.Level >= LogLevel::Info) {
            EngineLog::Info(event.RenderedMessage);
        }
    }
};

class ErrorReportAppender final : public IAppender {
public:
    explicit ErrorReportAppender(std::string pattern) : layout(std::move(pattern)) {}

    void DoAppend(const LoggingEvent& event) override {
        if (event.Level >= LogLevel::Error) EngineLog::Write(LogKind::Exception, Trim(layout.Format(event)));
    }

private:
    PatternLayout layout;
};

}  // namespace

TARNEX_REGISTER(FileAppenderComponent);
TARNEX_REGISTER(ScrivelAppenderComponent);
TARNEX_REGISTER(EngineLogAppender);
TARNEX_REGISTER(PatternAppenderComponent);
TARNEX_REGISTER(CudlrAppenderComponent);
TARNEX_REGISTER(ErrorReportAppenderComponent);

void CudlrAppender::DoAppend(const LoggingEvent& event) {
    // Formatting is skipped when nobody listens. Otherwise one formatted line serves both signals.
    if (OnLog.IsEmpty() && OnDetailedLog.IsEmpty()) return;
    const std::string line = layout.Format(event);
    OnLog.Fire(line);
    OnDetailedLog.Fire(event, line);
}

void ScrivelAppender::Append(const LoggingEvent& event) {
    events.push_back(event);
    ++CounterOf(event.Level);
    // Each dropped event is also taken off its counter, so the counters match the events that are
    // kept. With a limit of 2, a third event pushes out the oldest. The empty test stops the loop
    // if the limit is negative.
    for (; !events.empty() && std::ssize(events) > maxEvents; events.pop_front()) --CounterOf(events.front().Level);
    NewEvent.Fire(event);
}

void ScrivelAppender::Clear() {
    events.clear();
    NumErrors = NumWarnings = NumInfo = NumDebug = NumFiner = 0;
}

int& ScrivelAppender::CounterOf(LogLevel level) {
    // Levels between the named ones fall into the band below the next name, so one between Info
    // and Warn counts as info.
    if (level <= LogLevel::Finer) return NumFiner;
    if (level < LogLevel::Info) return NumDebug;
    if (level < LogLevel::Warn) return NumInfo;
    return level < LogLevel::Error ? NumWarnings : NumErrors;
}

void SkeletonAppenderComponent::SetThreshold(Levels value) {
    AppenderComponent::SetThreshold(value);
    // With no appender the value is still kept by the base class, and Offer applies it later.
    if (appender) appender->Threshold = ScrivelUtil::GetLevel(value);
}

void SkeletonAppenderComponent::Offer(std::shared_ptr<AppenderSkeleton> built) {
    appender = std::move(built);
    // Hands over a threshold that was set before the appender existed.
    SetThreshold(Threshold());
}

void FileAppenderComponent::Init() {
    constexpr int kMaxBackups = 10;
    if (Engine::Flags().phone) return;
    const std::filesystem::path base = BaseFolder.empty() ? Paths::UserState() : BaseFolder;
    const std::string given = CommandLineArgs::Get("log_file_path", true).value_or("");
    // An editor run ignores log_file_path. If the given path is absolute, joining it below
    // discards the base folder.
    const std::string name = Engine::Flags().editor ? "scrivel/_editor.txt" : given.empty() ? "tarnex.log" : given;
    Offer(std::make_shared<RollingFileAppender>(base / name, kMaxBackups, PatternLayout(CONVERSION_PATTERN)));
}

void ScrivelAppenderComponent::Describe(Type<ScrivelAppenderComponent>& type) {
    type.Field<&ScrivelAppenderComponent::maxWindowEvents>("maxWindowEvents");
}

void ScrivelAppenderComponent::Init() {
    if (!Engine::Flags().editor) return;
    queue = std::make_shared<ScrivelAppender>();
    queue->maxEvents = maxWindowEvents;
    Offer(queue);
}

void ScrivelAppenderComponent::SetMaxWindowEvents(int value) {
    maxWindowEvents = value;
    // A lower limit trims nothing yet; the surplus goes when the next event is appended.
    if (queue) queue->maxEvents = value;
}

void EngineLogAppender::Init() { Offer(std::make_shared<EngineLogWriter>()); }

void PatternAppenderComponent::Describe(Type<PatternAppenderComponent>& type) {
    type.Field<&PatternAppenderComponent::pattern>("pattern");
}

void CudlrAppenderComponent::Init() {
    if (Engine::Flags().development) appender = std::make_shared<CudlrAppender>(pattern);
}

void ErrorReportAppenderComponent::Init() {
    if (!Engine::Flags().editor) appender = std::make_shared<ErrorReportAppender>(pattern);
}

}  // namespace tarnex
