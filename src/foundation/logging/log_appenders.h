#pragma once

#include <deque>

#include "foundation/logging/scrivel.h"
#include "platform/logging/appenders.h"

namespace tarnex {

inline constexpr const char* CONVERSION_PATTERN =
    "%date [%property{gameTime}] [%thread] [%level] - [%property{gameObjectName}] - %message%n";

/// Hands every record to whoever listens, such as the error analytics.
class CudlrAppender final : public IAppender {
public:
    explicit CudlrAppender(std::string pattern) : layout(std::move(pattern)) {}
    void DoAppend(const LoggingEvent& event) override;

    static inline Signal<const std::string&> OnLog;
    static inline Signal<const LoggingEvent&, const std::string&> OnDetailedLog;

private:
    PatternLayout layout;
};

/// Keeps the newest events for a tool to show, and counts them by class.
class ScrivelAppender final : public AppenderSkeleton {
public:
    [[nodiscard]] const std::deque<LoggingEvent>& GetEvents() const { return events; }
    void Clear();

    int maxEvents = 10000;
    int NumErrors = 0;
    int NumWarnings = 0;
    int NumInfo = 0;
    int NumDebug = 0;
    int NumFiner = 0;
    Signal<const LoggingEvent&> NewEvent;

private:
    void Append(const LoggingEvent& event) override;
    int& CounterOf(LogLevel level);

    std::deque<LoggingEvent> events;
};

/// An appender component whose threshold is its appender's.
class SkeletonAppenderComponent : public AppenderComponent {
public:
    void SetThreshold(Levels value) override;
    [[nodiscard]] std::shared_ptr<IAppender> Appender() const override { return appender; }

protected:
    void Offer(std::shared_ptr<AppenderSkeleton> built);

private:
    std::shared_ptr<AppenderSkeleton> appender;
};

/// The rolling log file, except on phones.
class FileAppenderComponent final : public SkeletonAppenderComponent {
public:
    /// Where a relative file name is taken from; `Paths::UserState` while empty. A program sets it before attaching.
    static inline std::filesystem::path BaseFolder;

    void Init() override;
};

/// In editor runs only.
class ScrivelAppenderComponent final : public SkeletonAppenderComponent {
public:
    static void Describe(Type<ScrivelAppenderComponent>& type);

    void Init() override;
    [[nodiscard]] int MaxWindowEvents() const { return maxWindowEvents; }
    void SetMaxWindowEvents(int value);

private:
    int maxWindowEvents = 1000;
    std::shared_ptr<ScrivelAppender> queue;
};

/// Writes the bare messages, from Info up, to the engine's log. That is where tests and journeys look for errors.
class EngineLogAppender final : public SkeletonAppenderComponent {
public:
    void Init() override;
};

/// An appender component with a pattern, whose threshold is not applied.
class PatternAppenderComponent : public AppenderComponent {
public:
    static void Describe(Type<PatternAppenderComponent>& type);

    [[nodiscard]] std::shared_ptr<IAppender> Appender() const override { return appender; }

protected:
    std::string pattern = CONVERSION_PATTERN;
    std::shared_ptr<IAppender> appender;
};

/// In development builds only.
class CudlrAppenderComponent final : public PatternAppenderComponent {
public:
    void Init() override;
};

/// Reports each error, formatted, to the engine's log as an exception; not in editor runs.
class ErrorReportAppenderComponent final : public PatternAppenderComponent {
public:
    void Init() override;
};

}  // namespace tarnex
