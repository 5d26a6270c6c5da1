/*
 * Keeps the tree of named loggers and passes each accepted event to the appenders of its logger
 * and then of each ancestor. The loggers, the last event and the event budget sit in one
 * repository, changed under the engine log's lock. A flag for each thread stops appenders from
 * feeding themselves, and the budget limits how many events reach them until ResetAll.
 */
#include "platform/logging/logger.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <map>

#include "base/log_lock.h"
#include "base/rate_limit.h"

namespace tarnex {
namespace {

/// Kept under the engine's log's lock, which also keeps the appenders to one event at a time: they may write to the
/// engine's log, whose listeners feed this one.
struct Repository {
    std::map<std::string, Logger, std::less<>> loggers;
    std::optional<LoggingEvent> previousLog;
    /// Read without the lock, to drop an event before it is made.
    std::atomic<int> budget = Logger::kEventBudget;
};

/// What an appender logs would come straight back to it.
thread_local bool callingAppenders = false;

/// Never destroyed, because destructors of other statics may still log.
Repository& TheRepository() {
    static auto* repository = new Repository;
    return *repository;
}

}  // namespace

std::string CurrentStack() {
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), frames.size());
    // The symbols come as one allocated block, so a single free releases them all. The pointer is
    // null when that allocation fails, and the text then stays empty.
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
    const auto lock = LockEngineLog();
    // Creating "a.b.c" also creates "a.b", "a" and the root "", which alone has no parent. The
    // parent pointers and returned references stay valid because map entries don't move when
    // others are added. The recursion takes the lock again while it is held, so the lock must
    // allow that.
    const auto [entry, isNew] = TheRepository().loggers.try_emplace(std::string(name));
    if (isNew && !name.empty()) {
        const std::size_t dot = name.rfind('.');
        entry->second.parent = &Get(name.substr(0, dot == name.npos ? 0 : dot));
    }
    return entry->second;
}

void Logger::ResetAll() {
    Repository& repository = TheRepository();
    const auto lock = LockEngineLog();
    for (auto& [name, logger] : repository.loggers) {
        // The list is emptied before the appenders are closed, so a message logged by Close finds
        // none of them on this logger.
        for (const auto& appender : std::exchange(logger.appenders, {})) appender->Close();
        logger.level.reset();
    }
    repository.previousLog.reset();
    repository.budget = kEventBudget;
    LogLimit::RefillShare();
}

bool Logger::CallingAppenders() { return callingAppenders; }

static_assert(LogLimit::kProcessShare <= Logger::kEventBudget / 4, "Limited lines must leave the rest room");

bool Logger::BudgetIsSpent() { return TheRepository().budget == 0; }

std::optional<LoggingEvent> Logger::PreviousLog() {
    const auto lock = LockEngineLog();
    return TheRepository().previousLog;
}

void Logger::AddAppender(std::shared_ptr<IAppender> appender) {
    const auto lock = LockEngineLog();
    appenders.push_back(std::move(appender));
}

void Logger::SetLevel(LogLevel value) {
    const auto lock = LockEngineLog();
    level = value;
}

bool Logger::IsEnabledFor(LogLevel wanted) const {
    const auto lock = LockEngineLog();
    // The nearest level wins. If "a.b" has none and "a" is at Warn, Info (40000) fails against
    // 60000. With no level up to the root, Debug and above pass.
    if (level) return wanted >= *level;
    return parent ? parent->IsEnabledFor(wanted) : wanted >= LogLevel::Debug;
}

void Logger::Log(const LoggingEvent& event) const {
    if (!IsEnabledFor(event.Level)) return;
    Repository& repository = TheRepository();
    const auto lock = LockEngineLog();
    // Recorded before the checks below, so PreviousLog also sees events that come from inside an
    // appender or after the budget is spent.
    repository.previousLog = event;
    if (callingAppenders || repository.budget == 0) return;
    // One event costs one unit, however many appenders receive it.
    --repository.budget;
    callingAppenders = true;
    for (const Logger* logger = this; logger; logger = logger->parent) {
        // An index, with the size read again each round, still works when an appender adds another
        // to this logger; an iterator could be left dangling.
        for (std::size_t i = 0; i < logger->appenders.size(); ++i) {
            // Caught for each appender, so that one failure neither keeps the event from the
            // others nor skips the reset of the flag below.
            try {
                logger->appenders[i]->DoAppend(event);
            } catch (...) {
                LogCurrentException();
            }
        }
    }
    callingAppenders = false;
}

}  // namespace tarnex
