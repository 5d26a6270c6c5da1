/*
 * Counts log lines for the whole process in one atomic, so threads share it without a lock.
 */
#include "base/rate_limit.h"

#include <atomic>

namespace tarnex {
namespace {

std::atomic<long> sharesTaken = 0;

}  // namespace

bool LogLimit::TakeShare() { return sharesTaken.fetch_add(1, std::memory_order_relaxed) < kProcessShare; }

void LogLimit::RefillShare() { sharesTaken = 0; }

}  // namespace tarnex
