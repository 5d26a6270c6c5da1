#pragma once

#include <memory>

#include "foundation/log_formatter.h"

namespace tarnex {

enum class Levels {
    All,
    Finest,
    Verbose,
    Finer,
    Trace,
    Fine,
    Debug,
    Info,
    Notice,
    Warn,
    Error,
    Severe,
    Critical,
    Alert,
    Fatal,
    Emergency,
    Off
};
TARNEX_ENUM(Levels, All, Finest, Verbose, Finer, Trace, Fine, Debug, Info, Notice, Warn, Error, Severe, Critical, Alert,
            Fatal, Emergency, Off);

class AssertionFailure : public Failure {
public:
    using Failure::Failure;
};

class LogReceiver {
public:
    virtual ~LogReceiver() = default;
    virtual void Log(Levels level, std::string_view message) = 0;
    /// Asked before a message is formatted, so that a filtered one costs nothing.
    [[nodiscard]] virtual bool Accepts(Levels level) const { return true; }
};

/// For a component that was destroyed before it first logged: everything goes to the process-wide logger as Info.
class FallbackLogReceiver final : public LogReceiver {
public:
    void Log(Levels level, std::string_view message) override;
};

/// Writes to the engine's log in the level's kind, until the logging layer is attached: "message" for an error, a
/// warning or information, whose kind the log names, and "[Level] message" for the others.
class DebugLogReceiver final : public LogReceiver {
public:
    void Log(Levels level, std::string_view message) override;
};

/// Logging for code that is not a component.
class ZBLog {
public:
    /// Gives an object's logger, or the master logger for no object. The logging layer installs it.
    static inline std::shared_ptr<LogReceiver> (*AttachLogger)(const Ref<Object>& object) = nullptr;

    template <class... Values>
    static void LogInfo(LogValue format, const Values&... arguments) {
        Write(Levels::Info, format, {LogValue(arguments)...});
    }
    template <class... Values>
    static void LogWarning(LogValue format, const Values&... arguments) {
        Write(Levels::Warn, format, {LogValue(arguments)...});
    }
    template <class... Values>
    static void LogError(LogValue format, const Values&... arguments) {
        Write(Levels::Error, format, {LogValue(arguments)...});
    }
    /// Writes at Info, whatever the level.
    template <class... Values>
    static void Log(Levels /*level*/, LogValue format, const Values&... arguments) {
        LogInfo(format, arguments...);
    }
    template <class... Values>
    static void Print(LogValue format, const Values&... arguments) {
        LogInfo("[DEBUG] " + format.Text(), arguments...);
    }

    template <class Condition, class... Values>
    static void Assert(const Condition& condition, LogValue format = "", const Values&... arguments) {
        if (!condition) FailAssertion(format, {LogValue(arguments)...});
    }

private:
    static void Write(Levels level, LogValue format, LogValues arguments);
    [[noreturn]] static void FailAssertion(LogValue format, LogValues arguments);
};

}  // namespace tarnex
