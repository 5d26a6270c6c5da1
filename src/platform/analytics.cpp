/*
 * Brings the calls of both services into one event shape and hands them to Keep, which holds a
 * bounded queue in memory.
 */
#include "platform/analytics.h"

namespace tarnex {

void Analytics::DesignEvent(std::string name, std::optional<float> value) {
    Keep({AnalyticsEvent::Kind::Design, std::move(name), value});
}

void Analytics::ResourceEvent(ResourceFlow flow, std::string currency, int amount, std::string_view itemType,
                              std::string_view itemId) {
    // The direction is kept in the details, not in the sign: an amount of 50 with Sink is stored
    // as value 50 and flow "sink".
    Keep({AnalyticsEvent::Kind::Resource, std::move(currency), static_cast<float>(amount),
          Json::Object(
              {{"flow", flow == ResourceFlow::Sink ? "sink" : "source"}, {"itemType", itemType}, {"itemId", itemId}})});
}

void Analytics::ErrorEvent(ErrorSeverity severity, std::string message) {
    // The severity is stored as its enum number, so a Warning has the value 3.
    Keep({AnalyticsEvent::Kind::Error, std::move(message), static_cast<float>(severity)});
}

void Analytics::CustomEvent(std::string name, Json details) {
    Keep({AnalyticsEvent::Kind::Custom, std::move(name), std::nullopt, std::move(details)});
}

void Analytics::Keep(AnalyticsEvent event) {
    // Room is made before adding, so event 1001 pushes out event 1.
    if (events.size() == kKeptEvents) events.pop_front();
    events.push_back(std::move(event));
}

}  // namespace tarnex
