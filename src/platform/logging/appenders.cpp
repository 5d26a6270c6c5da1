/*
 * Renders logging events as text by a pattern, and prepares the file that a run writes them to.
 * The constructor creates the folder, shifts older logs along and only then opens the new file.
 * Format walks the pattern from left to right and lets Convert supply the text of each conversion.
 */
#include "platform/logging/appenders.h"

#include <cctype>

#include "base/clock.h"
#include "base/strings.h"

namespace tarnex {
namespace {

// Cuts the longest accepted prefix off `text` and returns it; both views point into the caller's
// string.
template <class Predicate>
std::string_view TakeWhile(std::string_view& text, Predicate accepts) {
    const std::string_view taken(text.begin(), std::ranges::find_if_not(text, accepts));
    text.remove_prefix(taken.size());
    return taken;
}

std::string Convert(std::string_view conversion, std::string_view option, const LoggingEvent& event) {
    if (conversion == "date") return CalendarTime::Local(event.utcMilliseconds).Format("%Y-%m-%d %H:%M:%S,%f");
    if (conversion == "thread") return event.threadName;
    if (conversion == "level") return std::string(event.Level.name);
    if (conversion == "logger") return event.loggerName;
    if (conversion == "message") return event.RenderedMessage;
    if (conversion == "property") return event.Properties.Get(option);
    // An unknown conversion stays visible: "%foo" comes out as "%foo".
    return conversion == "n" ? "\n" : "%" + std::string(conversion);
}

void RollOver(const std::filesystem::path& file, int maxBackups) {
    const auto numbered = [&](int number) {
        if (number == 0) return file;
        return file.parent_path() / (file.stem().string() + "." + std::to_string(number) + file.extension().string());
    };
    // Something like /dev/stdout is written to, never moved.
    if (!is_regular_file(symlink_status(file))) return;
    // Counts down so that each file moves into a place already vacated. With two backups,
    // "name.1.log" becomes "name.2.log", replacing the oldest, and then "name.log" becomes
    // "name.1.log".
    for (int number = maxBackups; number > 0; --number) {
        if (exists(numbered(number - 1))) rename(numbered(number - 1), numbered(number));
    }
}

}  // namespace

std::string PatternLayout::Format(const LoggingEvent& event) const {
    std::string line;
    std::string_view rest = pattern;
    while (true) {
        line += TakeWhile(rest, [](char c) { return c != '%'; });
        if (rest.empty()) return line;
        rest.remove_prefix(1);
        // No digits means width 0, which pads nothing. A negative width pads on the right, so
        // "%-5level" turns INFO into "INFO ".
        const int width =
            ParseInt(TakeWhile(rest, [](unsigned char c) { return c == '-' || std::isdigit(c); })).value_or(0);
        // Takes every letter that follows, so text can't directly follow a conversion: "%nfoo" is
        // read as the unknown "nfoo".
        const std::string_view conversion = TakeWhile(rest, [](unsigned char c) { return std::isalpha(c); });
        std::string_view option;
        // Without a closing brace the option stays empty and the "{" is printed as ordinary text.
        if (const std::size_t end = rest.find('}'); rest.starts_with('{') && end != rest.npos) {
            option = rest.substr(1, end - 1);
            rest.remove_prefix(end + 1);
        }
        line += Printf("%*s", width, Convert(conversion, option, event).c_str());
    }
}

RollingFileAppender::RollingFileAppender(const std::filesystem::path& file, int maxBackups, PatternLayout layout)
    : layout(std::move(layout)) {
    // A bare file name has no parent path, so it is made absolute first.
    create_directories(absolute(file).parent_path());
    // Must come before the open, which truncates an existing file.
    RollOver(file, maxBackups);
    stream.open(file);
    Check(stream.is_open(), "Can't write the log file " + file.string());
}

}  // namespace tarnex
