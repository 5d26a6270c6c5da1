#pragma once

#include <climits>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/thread_name.h"
#include "engine/scene/object.h"

namespace tarnex {

// A small hierarchical logging library. Any thread may log, and an event says by which thread; the appenders are called
// one event at a time.

/// Levels compare by severity, which several names share.
struct LogLevel {
    int severity = INT_MIN;
    std::string_view name = "ALL";

    friend constexpr auto operator<=>(LogLevel a, LogLevel b) { return a.severity <=> b.severity; }
    friend constexpr bool operator==(LogLevel a, LogLevel b) { return a.severity == b.severity; }

    static const LogLevel All, Finest, Verbose, Finer, Trace, Fine, Debug, Info, Notice, Warn, Error, Severe, Critical,
        Alert, Fatal, Emergency, Off;
};

inline constexpr LogLevel LogLevel::All{INT_MIN, "ALL"}, LogLevel::Finest{10000, "FINEST"},
    LogLevel::Verbose{10000, "VERBOSE"}, LogLevel::Finer{20000, "FINER"}, LogLevel::Trace{20000, "TRACE"},
    LogLevel::Fine{30000, "FINE"}, LogLevel::Debug{30000, "DEBUG"}, LogLevel::Info{40000, "INFO"},
    LogLevel::Notice{50000, "NOTICE"}, LogLevel::Warn{60000, "WARN"}, LogLevel::Error{70000, "ERROR"},
    LogLevel::Severe{80000, "SEVERE"}, LogLevel::Critical{90000, "CRITICAL"}, LogLevel::Alert{100000, "ALERT"},
    LogLevel::Fatal{110000, "FATAL"}, LogLevel::Emergency{120000, "EMERGENCY"}, LogLevel::Off{INT_MAX, "OFF"};

/// The calling thread's stack, one frame a line.
[[nodiscard]] std::string CurrentStack();

struct LoggingEvent {
    /// Empty below Error. Otherwise the release call stack, or without one the stack of this call.
    [[nodiscard]] std::string GetPossibleStackTrace() const;

    LogLevel Level;
    std::string RenderedMessage;
    std::int64_t utcMilliseconds = 0;
    std::string loggerName{};
    /// The text forms, which layouts read.
    OrderedMap<std::string, std::string> Properties{};
    /// The object that logged, if one did.
    Ref<Object> gameObject{};
    std::exception_ptr exception{};
    std::string releaseCallStack{};
    /// The thread that logged, for %thread.
    std::string threadName = ThisThreadName();
};

/// An output of the log.
class IAppender {
public:
    virtual ~IAppender() = default;
    virtual void DoAppend(const LoggingEvent& event) = 0;
    virtual void Close() {}

    std::string Name;
};

/// A named logger. "a.b" is the child of "a": it takes its level unless it has one, and its events reach a's appenders.
class Logger {
public:
    /// A runaway loop must not fill the disk: after this many, events reach no appender.
    static constexpr int kEventBudget = 10000;

    [[nodiscard]] static Logger& Root() { return Get(""); }
    [[nodiscard]] static Logger& Get(std::string_view name);
    /// Closes and drops all appenders, clears all levels and refills the budget.
    static void ResetAll();

    /// Whether this thread is inside an appender.
    [[nodiscard]] static bool CallingAppenders();
    [[nodiscard]] static bool BudgetIsSpent();
    /// The last event that passed a logger's level.
    [[nodiscard]] static std::optional<LoggingEvent> PreviousLog();

    void SetLevel(LogLevel value);
    void AddAppender(std::shared_ptr<IAppender> appender);
    [[nodiscard]] const std::vector<std::shared_ptr<IAppender>>& Appenders() const { return appenders; }

    [[nodiscard]] bool IsEnabledFor(LogLevel wanted) const;
    /// An appender's failure goes to the engine's log and no further.
    void Log(const LoggingEvent& event) const;

private:
    const Logger* parent = nullptr;
    std::optional<LogLevel> level;
    std::vector<std::shared_ptr<IAppender>> appenders;
};

}  // namespace tarnex
