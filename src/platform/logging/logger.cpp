#include "platform/logging/logger.h"

#include <execinfo.h>

#include <cstdlib>
#include <map>

#include "base/rate_limit.h"

namespace tarnex {
namespace {

struct Repository {
    std::map<std::string, Logger, std::less<>> loggers;
    std::optional<LoggingEvent> previousLog;
    int budget = Logger::kEventBudget;
    bool callingAppenders = false;
};

/// Never destroyed, because destructors of other statics may still log.
Repository& TheRepository() {
    static auto* repository = new Repository;
    return *repository;
}

}  // namespace

std::string CurrentStack() {
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), frames.size());
    const std::unique_ptr<char*, decltype(&std::free)> lines(backtrace_symbols(frames.data(), count), &std::free);
    std::string text;
    for (int i = 0; lines && i < count; ++i) text.append(lines.get()[i]).append("\n");
    return text;
}

std::string LoggingEvent::GetPossibleStackTrace() const {
    if (Level < LogLevel::Error) return {};
    return releaseCallStack.empty() ? CurrentStack() : releaseCallStack;
}

Logger& Logger::Get(std::string_view name) {
    const auto [entry, isNew] = TheRepository().loggers.try_emplace(std::string(name));
    if (isNew && !name.empty()) {
        const std::size_t dot = name.rfind('.');
        entry->second.parent = &Get(name.substr(0, dot == name.npos ? 0 : dot));
    }
    return entry->second;
}

void Logger::ResetAll() {
    Repository& repository = TheRepository();
    for (auto& [name, logger] : repository.loggers) {
        for (const auto& appender : std::exchange(logger.appenders, {})) appender->Close();
        logger.level.reset();
    }
    repository.previousLog.reset();
    repository.budget = kEventBudget;
    LogLimit::RefillShare();
}

bool Logger::CallingAppenders() { return TheRepository().callingAppenders; }

static_assert(LogLimit::kProcessShare <= Logger::kEventBudget / 4, "Limited lines must leave the rest room");

bool Logger::BudgetIsSpent() { return TheRepository().budget == 0; }

const std::optional<LoggingEvent>& Logger::PreviousLog() { return TheRepository().previousLog; }

bool Logger::IsEnabledFor(LogLevel wanted) const {
    if (level) return wanted >= *level;
    return parent ? parent->IsEnabledFor(wanted) : wanted >= LogLevel::Debug;
}

void Logger::Log(const LoggingEvent& event) const {
    if (!IsEnabledFor(event.Level)) return;
    Repository& repository = TheRepository();
    repository.previousLog = event;
    // What an appender logs would come straight back to it.
    if (repository.budget == 0 || std::exchange(repository.callingAppenders, true)) return;
    --repository.budget;
    for (const Logger* logger = this; logger; logger = logger->parent) {
        for (std::size_t i = 0; i < logger->appenders.size(); ++i) {
            try {
                logger->appenders[i]->DoAppend(event);
            } catch (...) {
                LogCurrentException();
            }
        }
    }
    repository.callingAppenders = false;
}

}  // namespace tarnex
