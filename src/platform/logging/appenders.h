#pragma once

#include <filesystem>
#include <fstream>

#include "platform/logging/logger.h"

namespace tarnex {

/// Turns an event into text. The conversions are %date, %thread, %level, %logger, %message, %n and %property{name};
/// "%-5level" pads on the right.
class PatternLayout {
public:
    explicit PatternLayout(std::string pattern) : pattern(std::move(pattern)) {}

    [[nodiscard]] std::string Format(const LoggingEvent& event) const;

private:
    std::string pattern;
};

/// An appender that ignores events below a level.
class AppenderSkeleton : public IAppender {
public:
    void DoAppend(const LoggingEvent& event) final {
        if (event.Level >= Threshold) Append(event);
    }

    LogLevel Threshold = LogLevel::All;

private:
    virtual void Append(const LoggingEvent& event) = 0;
};

/// One file a run, flushed after every record. The last run's "name.log" becomes "name.1.log", and so on.
class RollingFileAppender final : public AppenderSkeleton {
public:
    /// Throws when the file can't be made.
    RollingFileAppender(const std::filesystem::path& file, int maxBackups, PatternLayout layout);

private:
    void Append(const LoggingEvent& event) override { stream << layout.Format(event) << std::flush; }

    PatternLayout layout;
    std::ofstream stream;
};

}  // namespace tarnex
