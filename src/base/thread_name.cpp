/*
 * Keeps each thread's name in thread-local storage, so no lock is needed; a thread without one
 * gets it on first asking, numbered by an atomic counter unless it is the main thread.
 */
#include "base/thread_name.h"

#include <atomic>
#include <thread>

namespace tarnex {
namespace {

const std::thread::id kMainThread = std::this_thread::get_id();
std::atomic<int> unnamedThreads = 0;
thread_local std::string threadName;

}  // namespace

void SetThisThreadName(std::string_view name) { threadName = name; }

const std::string& ThisThreadName() {
    if (threadName.empty()) {
        threadName = std::this_thread::get_id() == kMainThread ? "main" : "thread-" + std::to_string(++unnamedThreads);
    }
    return threadName;
}

}  // namespace tarnex
