#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnex {

/// The machine's clocks, unless a ManualClock stands in for them. Safe on any thread.
class Clock {
public:
    /// Seconds since some fixed moment; never goes back.
    static double Monotonic();
    // Since 1970-01-01 00:00 UTC.
    static std::int64_t UtcMilliseconds();
    static std::int64_t UtcSeconds();
    /// A ManualClock is advanced instead of waited for.
    static void Sleep(double seconds);
};

/// Replaces both clocks for as long as it lives. They stand still until it is advanced.
class ManualClock {
public:
    static constexpr std::int64_t kDefaultStart = 1'700'000'000'000;

    explicit ManualClock(std::int64_t utcMilliseconds = kDefaultStart);
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock();

    void Advance(double seconds);
    /// Moves the UTC clock alone, as a user setting the date would.
    void SetUtcMilliseconds(std::int64_t milliseconds) { utcMicroseconds = milliseconds * 1000; }

private:
    friend class Clock;
    std::atomic<double> monotonic;
    std::atomic<std::int64_t> utcMicroseconds;
    ManualClock* previous;
};

/// A moment as the calendar names it.
struct CalendarTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    static CalendarTime Utc(std::int64_t utcMilliseconds);
    /// In the machine's time zone.
    static CalendarTime Local(std::int64_t utcMilliseconds);
    /// Reads the fields as UTC. Those out of range carry over, so month 13 is next January.
    std::int64_t ToUtcMilliseconds() const;
    /// 0 is Sunday.
    int Weekday() const;
    /// As strftime, and "%f" is the three digits of the milliseconds.
    std::string Format(std::string_view pattern) const;

    bool operator==(const CalendarTime&) const = default;
};

/// "2024-02-29T13:05:09.250Z".
std::string FormatIsoTime(std::int64_t utcMilliseconds);
enum class Zoneless { Utc, Local };
/// A date, then optionally a time after "T" or a space, a fraction, and "Z" or an offset. Without a zone it is read as
/// UTC, or as the machine's local time.
std::optional<std::int64_t> ParseIsoTime(std::string_view text, Zoneless zoneless = Zoneless::Utc);

}  // namespace tarnex
