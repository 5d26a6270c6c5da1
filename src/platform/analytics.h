#pragma once

#include <deque>
#include <optional>
#include <string>

#include "base/json.h"

namespace tarnex {

enum class ErrorSeverity { Debug = 1, Info, Warning, Error, Critical };
enum class ResourceFlow { Source, Sink };

struct AnalyticsEvent {
    enum class Kind { Design, Resource, Error, Custom };

    Kind kind = Kind::Design;
    /// The event's name, a resource event's currency, or an error's message.
    std::string name;
    std::optional<float> value{};
    /// Null, or an object of named values.
    Json details{};
};

/// Where both analytics services end: the newest events are kept in memory, and nothing leaves the machine.
class Analytics {
public:
    static constexpr std::size_t kKeptEvents = 1000;

    // The event service.
    static void SetCustomId(std::string id) { customId = std::move(id); }
    static void DesignEvent(std::string name, std::optional<float> value = {});
    static void ResourceEvent(ResourceFlow flow, std::string currency, int amount, std::string_view itemType,
                              std::string_view itemId);
    static void ErrorEvent(ErrorSeverity severity, std::string message);

    // The engine's service.
    static void SetUserId(std::string id) { userId = std::move(id); }
    static void CustomEvent(std::string name, Json details = {});

    /// Oldest first.
    [[nodiscard]] static const std::deque<AnalyticsEvent>& Events() { return events; }
    [[nodiscard]] static const std::string& CustomId() { return customId; }
    [[nodiscard]] static const std::string& UserId() { return userId; }
    static void Clear() { events.clear(); }

private:
    static void Keep(AnalyticsEvent event);

    static inline std::deque<AnalyticsEvent> events;
    static inline std::string customId;
    static inline std::string userId;
};

}  // namespace tarnex
