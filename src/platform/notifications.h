#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/delegate.h"

namespace tarnex {

/// Stands in for a phone's local notifications. The schedule is kept with the preferences and can be read; nothing
/// ever pops up.
class LocalNotifications {
public:
    struct Entry {
        int number = 0;
        std::int64_t dueUtcSeconds = 0;
        std::string title;
        std::string message;

        void Fields(auto&& field) { field("number", number)("due", dueUtcSeconds)("title", title)("message", message); }
    };

    /// Gives the notification's number, which is never 0.
    static int Schedule(std::int64_t delaySeconds, std::string title, std::string message);
    static void Cancel(int number);
    static void CancelAll();
    /// Removes those that are due, and so count as displayed.
    static void ClearDisplayed();
    /// Those that aren't due yet.
    [[nodiscard]] static std::vector<Entry> Scheduled();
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
