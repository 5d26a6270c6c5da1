#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnex {

enum class LogKind { Info, Warning, Error, Assert, Exception };

std::string_view ToString(LogKind kind);

/// The process's log. Safe on any thread.
class EngineLog {
public:
    static void Write(LogKind kind, std::string_view text);
    static void Info(std::string_view text) { Write(LogKind::Info, text); }
    static void Warning(std::string_view text) { Write(LogKind::Warning, text); }
    static void Error(std::string_view text) { Write(LogKind::Error, text); }

    /// Whether messages also go to standard error, as they do at first. Returns the previous setting.
    static bool SetEcho(bool echo);
};

/// Hears every message for as long as it lives: on the writer's thread, one message at a time.
/// What a listener itself logs is echoed but not heard, so that it cannot loop.
class EngineLogListener {
public:
    using Callback = std::function<void(LogKind kind, std::string_view text)>;

    explicit EngineLogListener(Callback callback);
    EngineLogListener(const EngineLogListener&) = delete;
    EngineLogListener& operator=(const EngineLogListener&) = delete;
    ~EngineLogListener();

private:
    friend class EngineLog;
    Callback callback;
};

}  // namespace tarnex
