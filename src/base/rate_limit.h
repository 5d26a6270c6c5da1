#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace tarnex {

/// Lets `burst` through at once, and then `perSecond` on average: what one caller may cost. Times are seconds on any
/// clock that never goes back. Not locked.
class RateLimit {
public:
    RateLimit(double perSecond, double burst) : perSecond(perSecond), burst(burst), allowance(burst) {}

    /// Whether one more may go at `now`. If so, it is counted.
    bool Take(double now) {
        Refill(now);
        if (allowance < 1) return false;
        allowance -= 1;
        return true;
    }
    /// How long until `Take` would let one through.
    [[nodiscard]] double SecondsUntilNext(double now) const {
        const double left = AllowanceAt(now);
        return left >= 1 ? 0 : (1 - left) / perSecond;
    }
    /// Whether it is back to a whole burst, and so needn't be kept.
    [[nodiscard]] bool IsFull(double now) const { return AllowanceAt(now) >= burst; }

private:
    [[nodiscard]] double AllowanceAt(double now) const {
        return std::min(burst, allowance + std::max(0.0, now - last) * perSecond);
    }
    void Refill(double now) {
        allowance = AllowanceAt(now);
        last = std::max(last, now);
    }

    double perSecond;
    double burst;
    double allowance;
    double last = 0;
};

/// Lets a few lines of one kind into a log however often they would be written, and says in the next one let through
/// how many it held back, so that no caller can fill the log. Not locked; the share that all of them draw on is.
class LogLimit {
public:
    /// How many lines all the limits of a process let through together before they let none, a quarter of what a
    /// process logs at most (`Logger::kEventBudget`): however many kinds are flooded for however long, the lines that
    /// are never limited still have room.
    static constexpr long kProcessShare = 2500;

    LogLimit(double perSecond = 1, double burst = 5) : limit(perSecond, burst) {}

    /// None when the line is to be held back. Else what to end it with: nothing, or the count of those held back.
    [[nodiscard]] std::optional<std::string> Take(double now) {
        if (!limit.Take(now) || !TakeShare()) {
            ++held;
            return std::nullopt;
        }
        const long before = std::exchange(held, 0);
        return before == 0 ? "" : " (and " + std::to_string(before) + " more like it, not logged)";
    }

    /// Gives the process its whole share again, as a fresh log does.
    static void RefillShare();

private:
    static bool TakeShare();

    RateLimit limit;
    long held = 0;
};

}  // namespace tarnex
