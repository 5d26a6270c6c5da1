/*
 * Reads the machine's clocks, or the newest ManualClock if there is one, and converts between
 * milliseconds since 1970 and calendar fields. Every reading and Sleep look at the shared
 * `manualClock` first. ManualClocks nest, each putting its predecessor back, so they must be
 * destroyed in the reverse order of their creation. The calendar half works through std::tm, and
 * parsing relies on the round trip from fields to milliseconds and back.
 */
#include "base/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "base/strings.h"

namespace tarnex {
namespace {

std::atomic<ManualClock*> manualClock = nullptr;

// Rounds down where plain division rounds towards zero: -1 by 1000 gives 0 - 1 = -1. `by` must be
// positive.
std::int64_t FloorDivide(std::int64_t value, std::int64_t by) { return value / by - (value % by < 0); }

CalendarTime ToCalendar(std::int64_t milliseconds, std::tm* (*convert)(const std::time_t*, std::tm*)) {
    const std::time_t seconds = FloorDivide(milliseconds, 1000);
    std::tm parts{};
    convert(&seconds, &parts);
    // std::tm counts years from 1900 and months from 0. The remainder is lifted into 0..999 to
    // match the floored seconds: -1 ms is second -1 and millisecond 999.
    return {parts.tm_year + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            parts.tm_sec,
            static_cast<int>((milliseconds % 1000 + 1000) % 1000)};
}

/// With the weekday filled in and every field in range.
std::tm Normalize(const CalendarTime& time) {
    std::tm parts{.tm_sec = time.second,
                  .tm_min = time.minute,
                  .tm_hour = time.hour,
                  .tm_mday = time.day,
                  .tm_mon = time.month - 1,
                  .tm_year = time.year - 1900};
    // Called for its side effect: it rewrites `parts` in place. Milliseconds take no part in the
    // carrying.
    timegm(&parts);
    return parts;
}

// This and TakeDigits leave `text` as it was when they fail, so a caller can try something else at
// the same place.
bool TakeChar(std::string_view& text, char wanted) {
    if (!text.starts_with(wanted)) return false;
    text.remove_prefix(1);
    return true;
}

bool TakeDigits(std::string_view& text, std::size_t count, int& value) {
    // With nothing but digits the search gives npos, which is larger than any count.
    if (text.size() < count || text.find_first_not_of("0123456789") < count) return false;
    value = *ParseInt(text.substr(0, count));
    text.remove_prefix(count);
    return true;
}

bool TakeTimeOfDay(std::string_view& text, CalendarTime& time) {
    if (!TakeDigits(text, 2, time.hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, time.minute)) return false;
    // Seconds may be left out, but a second colon demands them.
    if (TakeChar(text, ':') && !TakeDigits(text, 2, time.second)) return false;
    if (TakeChar(text, '.')) {
        // ".25" adds 200 and 50. After three digits the weight is 0, so finer digits are consumed
        // without effect.
        for (int digit, weight = 100; TakeDigits(text, 1, digit); weight /= 10) time.millisecond += digit * weight;
    }
    return true;
}

// Minutes ahead of UTC: "+05:30" gives 330, "-0800" gives -480, and "+05" gives 300 because the
// minutes stay 0.
std::optional<int> ZoneMinutes(std::string_view text) {
    if (text.empty() || text == "Z") return 0;
    const int sign = TakeChar(text, '+') ? 1 : TakeChar(text, '-') ? -1 : 0;
    int hours = 0, minutes = 0;
    if (sign == 0 || !TakeDigits(text, 2, hours)) return std::nullopt;
    TakeChar(text, ':');
    TakeDigits(text, 2, minutes);
    if (!text.empty()) return std::nullopt;
    return sign * (hours * 60 + minutes);
}

}  // namespace

double Clock::Monotonic() {
    if (const ManualClock* manual = manualClock) return manual->monotonic;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::UtcMilliseconds() {
    if (const ManualClock* manual = manualClock) return FloorDivide(manual->utcMicroseconds, 1000);
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::UtcSeconds() { return FloorDivide(UtcMilliseconds(), 1000); }

void Clock::Sleep(double seconds) {
    if (seconds <= 0) return;
    if (ManualClock* manual = manualClock) return manual->Advance(seconds);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Rounding up keeps monotonic time from stepping back when this clock takes over. The exchange
// comes last, so other threads see the clock only once its times are set.
ManualClock::ManualClock(std::int64_t utcMilliseconds)
    : monotonic(std::ceil(Clock::Monotonic())),
      utcMicroseconds(utcMilliseconds * 1000),
      previous(manualClock.exchange(this)) {}

ManualClock::~ManualClock() { manualClock = previous; }

void ManualClock::Advance(double seconds) {
    monotonic += seconds;
    // Kept in microseconds so that short steps add up: two of 0.0004 s make 800, where whole
    // milliseconds would lose both.
    utcMicroseconds += std::llround(seconds * 1e6);
}

CalendarTime CalendarTime::Utc(std::int64_t utcMilliseconds) { return ToCalendar(utcMilliseconds, gmtime_r); }
CalendarTime CalendarTime::Local(std::int64_t utcMilliseconds) { return ToCalendar(utcMilliseconds, localtime_r); }

std::int64_t CalendarTime::ToUtcMilliseconds() const {
    std::tm parts = Normalize(*this);
    return timegm(&parts) * 1000 + millisecond;
}

int CalendarTime::Weekday() const { return Normalize(*this).tm_wday; }

std::string CalendarTime::Format(std::string_view pattern) const {
    const std::tm parts = Normalize(*this);
    char text[256];
    // Filled in before strftime sees the pattern, as "%f" isn't one of its own.
    const std::string format = ReplaceAll(pattern, "%f", Printf("%03d", millisecond));
    // A result too long for the buffer comes back empty, since strftime then returns 0.
    return {text, std::strftime(text, sizeof text, format.c_str(), &parts)};
}

std::string FormatIsoTime(std::int64_t utcMilliseconds) {
    return CalendarTime::Utc(utcMilliseconds).Format("%04Y-%m-%dT%H:%M:%S.%fZ");
}

std::optional<std::int64_t> ParseIsoTime(std::string_view text, Zoneless zoneless) {
    CalendarTime time;
    if (!TakeDigits(text, 4, time.year) || !TakeChar(text, '-') || !TakeDigits(text, 2, time.month) ||
        !TakeChar(text, '-') || !TakeDigits(text, 2, time.day)) {
        return std::nullopt;
    }
    if ((TakeChar(text, 'T') || TakeChar(text, ' ')) && !TakeTimeOfDay(text, time)) return std::nullopt;
    // Local time applies only when nothing follows the date and time; a "Z" or an offset wins over
    // `zoneless`.
    const bool local = text.empty() && zoneless == Zoneless::Local;
    const std::optional<int> zone = ZoneMinutes(text);
    // Every field out of range carries over here, so the comparison below also refuses 24:00 and a
    // second of 60.
    const std::int64_t milliseconds = time.ToUtcMilliseconds();
    // A date that doesn't exist, such as 30 February, comes back as another.
    if (!zone || CalendarTime::Utc(milliseconds) != time) return std::nullopt;
    if (local) {
        std::tm parts = Normalize(time);
        // Lets mktime work out whether daylight saving applies at that moment; Normalize leaves 0,
        // which means it doesn't.
        parts.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&parts)) * 1000 + time.millisecond;
    }
    // 12:00+02:00 has a zone of 120, so 7,200,000 ms come off and leave 10:00 UTC.
    return milliseconds - *zone * 60'000LL;
}

}  // namespace tarnex
