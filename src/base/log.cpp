/*
 * Writes each message to standard error while echo is on, then passes it to the registered
 * listeners. One process-wide state, created on first use, is guarded by a single recursive mutex
 * that stays held during the callbacks. Listeners register themselves on construction and leave on
 * destruction, so the list holds plain pointers that it does not own.
 */
#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "base/log_lock.h"

namespace tarnex {
namespace {

struct LogState {
    std::recursive_mutex mutex;
    std::vector<EngineLogListener*> listeners;
    bool echo = true;
    bool notifying = false;
};

/// Never destroyed, because destructors of other statics may still log.
LogState& TheLog() {
    static auto* state = new LogState;
    return *state;
}

void Echo(LogKind kind, std::string_view text) {
    const std::string line = "[" + std::string(ToString(kind)) + "] " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string_view ToString(LogKind kind) {
    // Indexed by the enum's value, so the order must match LogKind.
    constexpr std::string_view kNames[] = {"Info", "Warning", "Error", "Assert", "Exception"};
    return kNames[static_cast<int>(kind)];
}

void EngineLog::Write(LogKind kind, std::string_view text) {
    LogState& state = TheLog();
    const std::scoped_lock lock(state.mutex);
    if (state.echo) Echo(kind, text);
    // Already true means a listener is logging from inside its callback: the recursive mutex let
    // this thread in again, and returning here stops the recursion.
    if (std::exchange(state.notifying, true)) return;
    // Walks a copy, since a callback may create or destroy listeners and so invalidate iterators
    // into the real list.
    for (EngineLogListener* listener : std::vector(state.listeners)) {
        // An earlier listener may have removed this one.
        if (std::ranges::find(state.listeners, listener) == state.listeners.end()) continue;
        try {
            listener->callback(kind, text);
        } catch (const std::exception& error) {
            Echo(LogKind::Exception, error.what());
        } catch (...) {
            Echo(LogKind::Exception, "a log listener threw something that is not an exception");
        }
    }
    state.notifying = false;
}

std::unique_lock<std::recursive_mutex> LockEngineLog() { return std::unique_lock(TheLog().mutex); }

bool EngineLog::SetEcho(bool echo) {
    const std::scoped_lock lock(TheLog().mutex);
    return std::exchange(TheLog().echo, echo);
}

EngineLogListener::EngineLogListener(Callback callback) : callback(std::move(callback)) {
    const std::scoped_lock lock(TheLog().mutex);
    TheLog().listeners.push_back(this);
}

EngineLogListener::~EngineLogListener() {
    const std::scoped_lock lock(TheLog().mutex);
    std::erase(TheLog().listeners, this);
}

}  // namespace tarnex
