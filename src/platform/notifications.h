#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/delegate.h"

namespace tarnex {

/// A phone's local notifications, on a desktop. The schedule is kept with the preferences and can be read. Where the
/// session has a user service manager and a notification service, each reminder is also handed to a timer of that
/// manager, which shows it at its time whether or not the game still runs; elsewhere nothing pops up.
class LocalNotifications {
public:
    struct Entry {
        int number = 0;
        std::int64_t dueUtcSeconds = 0;
        std::string title;
        std::string message;

        void Fields(auto&& field) { field("number", number)("due", dueUtcSeconds)("title", title)("message", message); }
    };

    enum class Delivery {
        /// Kept in the schedule only.
        Recorded,
        /// Also shown by the desktop at its time.
        Desktop,
    };

    /// Gives the notification's number, which is never 0.
    static int Schedule(std::int64_t delaySeconds, std::string title, std::string message);
    static void Cancel(int number);
    static void CancelAll();
    /// Removes those that are due, and so count as displayed. What the desktop has shown stays until the player
    /// dismisses it.
    static void ClearDisplayed();
    /// Those that aren't due yet.
    [[nodiscard]] static std::vector<Entry> Scheduled();

    /// `DetectDelivery`, looked for once per run.
    [[nodiscard]] static Delivery ChosenDelivery();
    /// Desktop where a user service manager is up and the session bus has a notification service.
    [[nodiscard]] static Delivery DetectDelivery();
    /// The timer's unit, unique to this installation, so that it can be cancelled by name.
    [[nodiscard]] static std::string UnitName(int number);
    /// The program and arguments that hand a reminder to the service manager. No shell reads them.
    [[nodiscard]] static std::vector<std::string> DesktopScheduleCommand(const std::string& unit,
                                                                         std::int64_t delaySeconds,
                                                                         const std::string& title,
                                                                         const std::string& message);
    /// Stops the timers of these units, or of every reminder of this installation for none.
    [[nodiscard]] static std::vector<std::string> DesktopCancelCommand(const std::vector<std::string>& units);
};

/// Stands in for a push-messaging service: it has a token, and hears only what is delivered by hand.
class PushMessaging {
public:
    struct Message {
        struct Notification {
            std::string title;
            std::string body;
        };
        std::string from;
        std::optional<Notification> notification;
    };

    /// Fires `TokenReceived` with this device's token, which is made on first use.
    static void RequestToken();

    static inline Signal<const std::string&> TokenReceived;
    static inline Signal<const Message&> MessageReceived;
};

}  // namespace tarnex
