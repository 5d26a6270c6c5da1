#pragma once

#include <atomic>

#include "base/log.h"
#include "foundation/zb_behaviour.h"
#include "platform/logging/logger.h"

namespace tarnex {

class ScrivelUtil {
public:
    /// A message that begins with this stays on the device.
    static constexpr std::string_view PRIVATE_PREFIX = "$$PRIVATE_LOG$$";

    /// The library's level of the same name; All for a value out of range.
    [[nodiscard]] static LogLevel GetLevel(Levels level);
    [[nodiscard]] static Levels LogTypeToLevels(LogKind kind);
    [[nodiscard]] static LogKind LevelsToLogType(Levels level);
    [[nodiscard]] static LoggingEvent CreateEvent(Levels level, std::string_view message, const Ref<Object>& sender);
    /// Whether the main thread's messages in the engine's log become events.
    static void SetCaptureEngineLogs(bool capture);
};

/// The layer's settings, on the template "Scrivel".
class ScrivelSettings final : public Component {
public:
    static void Describe(Type<ScrivelSettings>& type);

    [[nodiscard]] Levels Threshold() const { return threshold; }
    void SetThreshold(Levels value);
    [[nodiscard]] bool CaptureEngineLogs() const { return captureEngineLogs; }
    void SetCaptureEngineLogs(bool value);

    /// Of the loggers that objects get.
    Levels defaultLogLevel = Levels::Debug;

private:
    Levels threshold = Levels::All;
    bool captureEngineLogs = false;
};

/// On the template "Scrivel", configures one output of the log. The template is never instantiated.
class AppenderComponent : public ZBBehaviour {
public:
    static void Describe(Type<AppenderComponent>& type);

    [[nodiscard]] Levels Threshold() const { return threshold; }
    virtual void SetThreshold(Levels value) { threshold = value; }
    /// Builds the appender, on the platforms that have it.
    virtual void Init() = 0;
    [[nodiscard]] virtual std::shared_ptr<IAppender> Appender() const = 0;

private:
    Levels threshold = Levels::Debug;
};

/// One object's logger, with a level of its own. An object gets one when it first logs, unless content gave it one.
class Scrivel final : public Component {
public:
    static void Describe(Type<Scrivel>& type);

    /// For no object, the master logger. The result outlives the object, and then logs without a sender.
    [[nodiscard]] static std::shared_ptr<LogReceiver> AttachLogger(const Ref<Object>& object);

    [[nodiscard]] Levels LogLevel() const { return level; }
    void SetLogLevel(Levels value) { level = value; }
    [[nodiscard]] bool IsEnabledFor(Levels wanted) const;

    void Log(Levels wanted, std::string_view message) const;
    /// An error that carries the exception which is being handled.
    void Exception(std::string_view message) const;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Levels level = Levels::Finer;
};

/// Sets the logging library up from the template "Scrivel" on first use, and hands events to it.
class ScrivelManager {
public:
    [[nodiscard]] static ScrivelManager& Instance();
    [[nodiscard]] static bool CallingAppenders() { return tarnex::Logger::CallingAppenders(); }

    static void Log(const LoggingEvent& event);
    static void Log(Levels level, std::string_view message, const Ref<Object>& sender = nullptr);
    /// Closes the appenders; the next use sets everything up afresh.
    static void Shutdown();

    [[nodiscard]] bool IsEnabledFor(Levels level) const;
    [[nodiscard]] const Ref<ScrivelSettings>& Settings() const { return settings; }
    /// Null when the set-up failed.
    [[nodiscard]] tarnex::Logger* Logger() const { return logger; }
    [[nodiscard]] const std::vector<Ref<Scrivel>>& SubLoggers() const { return subLoggers; }
    void ResetAppenders();

private:
    friend class Scrivel;

    ScrivelManager() = default;
    static ScrivelManager& Unstarted();
    void Initialize();
    void ConfigureAppenders(const Object& source);

    // Set up and shut down on the main thread, and read by any thread that logs.
    std::atomic<bool> initialized = false;
    std::atomic<tarnex::Logger*> logger = nullptr;
    Ref<ScrivelSettings> settings;
    std::vector<Ref<Scrivel>> subLoggers;
};

/// Connects the log facade to this layer. Until then it writes to the engine's log, as in most tests.
class ZBLoggerAttacher final : public ZBBehaviour {
public:
    /// For `main`, once the options and the run flags are set.
    static void Attach();
    /// For tests.
    static void Detach();

private:
    void OnCreate() override;
};

}  // namespace tarnex
