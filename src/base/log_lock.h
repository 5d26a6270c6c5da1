#pragma once

#include <mutex>

namespace tarnex {

/// The lock over the engine's log, which calls its listeners while holding it. A log that is fed by those listeners
/// and writes to the engine's log in turn takes this one to keep its own state, so that no two locks are ever taken in
/// opposite orders.
[[nodiscard]] std::unique_lock<std::recursive_mutex> LockEngineLog();

}  // namespace tarnex
