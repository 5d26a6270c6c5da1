/*
 * Schedules local reminders, keeps a record of them in the preferences and hands out a locally
 * made push token. Where a systemd user manager and a desktop notification service are found, each
 * reminder also becomes a timer there; elsewhere it is only recorded. That choice is made once per
 * process, and scheduling and cancelling both follow it. The number that Schedule returns links a
 * record to its timer, because the unit's name is built from it.
 */
#include "platform/notifications.h"

#include <filesystem>

#include "base/child_process.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/json_record.h"
#include "base/log.h"
#include "base/preferences.h"
#include "base/random.h"
#include "base/strings.h"

namespace tarnex {
namespace {

constexpr const char* kScheduleKey = "platform-notifications";
constexpr const char* kLastNumberKey = "platform-last-notification";
constexpr const char* kTokenKey = "platform-push-token";
constexpr const char* kInstallationKey = "platform-reminder-installation";
constexpr std::string_view kUnitPrefix = "tarnex-reminder-";
constexpr const char* kAppName = "Tarnex";
constexpr double kCommandSeconds = 5;

using Entries = std::vector<LocalNotifications::Entry>;

// Before anything is stored, the default "[]" reads as an empty list.
Entries Load() { return json_record::Read<Entries>(Json::Parse(Preferences::GetString(kScheduleKey, "[]"))); }

void Store(const Entries& entries) { Preferences::SetString(kScheduleKey, json_record::Write(entries).Dump()); }

// Gives this set of preferences its own tag, made on first use: the first 12 of the 32 hex digits
// of a UUID. Unit names carry it, so cancelling everything leaves the timers of other profiles
// alone. Changing a stored tag would cut existing timers off from Cancel and CancelAll.
std::string Installation() {
    if (!Preferences::HasKey(kInstallationKey)) {
        std::string id = NewUuid();
        std::erase(id, '-');
        Preferences::SetString(kInstallationKey, id.substr(0, 12));
    }
    return Preferences::GetString(kInstallationKey);
}

/// Runs a program to its end and gives what it printed, or none when it can't be started, fails or hangs.
std::optional<std::string> Run(const std::vector<std::string>& command) {
    // A fresh name for each run keeps the outputs of simultaneous commands apart.
    const std::filesystem::path output = std::filesystem::temp_directory_path() / ("tarnex-" + NewUuid() + ".out");
    std::optional<int> exitCode;
    try {
        ChildProcess child(command, output);
        exitCode = child.Wait(kCommandSeconds);
        // No exit code after five seconds means that the program still runs, so it is stopped and
        // counts as failed.
        if (!exitCode) child.Stop(0);
    } catch (const Failure&) {
    }
    const std::optional<std::string> printed = ReadFile(output);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    // An empty optional also differs from 0, so this one test covers a program that didn't start,
    // one that hung and one that failed.
    if (exitCode != 0) return std::nullopt;
    // Success without output gives an empty string, which callers can tell from the failure above.
    return printed.value_or("");
}

bool UserManagerRuns() {
    const std::optional<std::string> state = Run({"systemctl", "--user", "is-system-running"});
    if (!state) {
        // A degraded manager answers with a failing code, and still runs timers.
        const std::optional<std::string> shown = Run({"systemctl", "--user", "show", "--property=SystemState"});
        // Other states, such as "starting" or "stopping", don't count as running.
        return shown && (shown->find("=running") != std::string::npos || shown->find("=degraded") != std::string::npos);
    }
    return true;
}

bool NotificationServiceFound() {
    // The first method lists the names now on the bus, the second those it can start on demand, so
    // a notification service that isn't running yet is found too.
    for (const char* method : {"ListNames", "ListActivatableNames"}) {
        const std::optional<std::string> names = Run({"busctl", "--user", "--", "call", "org.freedesktop.DBus",
                                                      "/org/freedesktop/DBus", "org.freedesktop.DBus", method});
        // The quotes are part of the search, so a longer name that merely begins the same way
        // doesn't match.
        if (names && names->find("\"org.freedesktop.Notifications\"") != std::string::npos) return true;
    }
    return false;
}

/// The service manager reads "$NAME" in a command as a variable, and "$$" as "$".
std::string Literal(const std::string& text) { return ReplaceAll(text, "$", "$$"); }

void RunOrWarn(const std::vector<std::string>& command) {
    // Names only the program, which keeps the reminder's title and message out of the log.
    if (!Run(command)) EngineLog::Warning("The desktop did not take the reminder command: " + command.front());
}

}  // namespace

int LocalNotifications::Schedule(std::int64_t delaySeconds, std::string title, std::string message) {
    const int number = Preferences::GetInt(kLastNumberKey) + 1;
    // The counter is saved before the number is used, and CancelAll leaves it alone, so a number
    // held from an earlier reminder doesn't come to mean a newer one.
    Preferences::SetInt(kLastNumberKey, number);
    if (ChosenDelivery() == Delivery::Desktop) {
        // Must precede the push below, which moves the title and message away. A refused command
        // only warns, and the reminder is recorded all the same.
        RunOrWarn(DesktopScheduleCommand(UnitName(number), delaySeconds, title, message));
    }
    Entries entries = Load();
    entries.push_back({number, Clock::UtcSeconds() + delaySeconds, std::move(title), std::move(message)});
    Store(entries);
    return number;
}

void LocalNotifications::Cancel(int number) {
    Entries entries = Load();
    std::erase_if(entries, [&](const Entry& entry) { return entry.number == number; });
    Store(entries);
    // A reminder that has been shown has no timer left to stop, so a refusal here means nothing.
    if (ChosenDelivery() == Delivery::Desktop) (void)Run(DesktopCancelCommand({UnitName(number)}));
}

void LocalNotifications::CancelAll() {
    // Drops the whole record, including entries already due, but keeps the installation tag that
    // the cancel pattern below needs.
    Preferences::DeleteKey(kScheduleKey);
    if (ChosenDelivery() == Delivery::Desktop) (void)Run(DesktopCancelCommand({}));
}

// Writes back just the reminders still to come, which drops the due ones from the record.
void LocalNotifications::ClearDisplayed() { Store(Scheduled()); }

Entries LocalNotifications::Scheduled() {
    Entries entries = Load();
    // A reminder due this very second counts as shown. The filter works on a loaded copy, so the
    // stored record keeps its due entries until ClearDisplayed.
    std::erase_if(entries, [](const Entry& entry) { return entry.dueUtcSeconds <= Clock::UtcSeconds(); });
    return entries;
}

LocalNotifications::Delivery LocalNotifications::ChosenDelivery() {
    // Kept for the life of the process, because detection can run four commands of up to five
    // seconds each. A service that appears later is not noticed until the next start.
    static const Delivery chosen = DetectDelivery();
    return chosen;
}

LocalNotifications::Delivery LocalNotifications::DetectDelivery() {
    // Without a user manager the bus is not asked at all, which saves up to two commands.
    return UserManagerRuns() && NotificationServiceFound() ? Delivery::Desktop : Delivery::Recorded;
}

// Number 7 gives the prefix, the 12-digit tag and "-7". DesktopCancelCommand relies on this form
// for its pattern, so the two must change together.
std::string LocalNotifications::UnitName(int number) {
    return std::string(kUnitPrefix) + Installation() + "-" + std::to_string(number);
}

// Builds a command in two parts: systemd-run with its timer options, then the busctl call that the
// timer will run. A delay of 0 or less becomes "1s". Only the title and message go through
// Literal, so "$5 off" is passed as "$$5 off" and shown as written. The values after the signature
// must match it in order; the two "0" after the message are the lengths of the empty action and
// hint lists, and "-1" leaves the display time to the desktop.
std::vector<std::string> LocalNotifications::DesktopScheduleCommand(const std::string& unit, std::int64_t delaySeconds,
                                                                    const std::string& title,
                                                                    const std::string& message) {
    // The timer belongs to the service manager, so the reminder comes whether or not the game still runs. "--" keeps
    // a text that starts with a dash from being read as an option.
    return {"systemd-run",
            "--user",
            "--quiet",
            "--collect",
            "--unit=" + unit,
            "--on-active=" + std::to_string(std::max<std::int64_t>(delaySeconds, 1)) + "s",
            "--timer-property=AccuracySec=1s",
            "--",
            "busctl",
            "--user",
            "--",
            "call",
            "org.freedesktop.Notifications",
            "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications",
            "Notify",
            "susssasa{sv}i",
            kAppName,
            "0",
            "",
            Literal(title),
            Literal(message),
            "0",
            "0",
            "-1"};
}

// Stops timers, not the services they would start, so a reminder that is already being shown isn't
// interrupted. An empty list means every timer of this installation, matched by a pattern, so a
// caller with nothing to cancel must not pass one.
std::vector<std::string> LocalNotifications::DesktopCancelCommand(const std::vector<std::string>& units) {
    std::vector<std::string> command{"systemctl", "--user", "stop", "--"};
    if (units.empty()) command.push_back(std::string(kUnitPrefix) + Installation() + "-*.timer");
    for (const std::string& unit : units) command.push_back(unit + ".timer");
    return command;
}

void PushMessaging::RequestToken() {
    // Made once and then kept, so later requests report the same token.
    if (!Preferences::HasKey(kTokenKey)) Preferences::SetString(kTokenKey, "local-" + NewUuid());
    // Fires on every request, also when the token already existed, so a listener must be attached
    // before the call.
    TokenReceived.FireIsolated(Preferences::GetString(kTokenKey));
}

}  // namespace tarnex
