#pragma once

#include <optional>
#include <string>

#include "battle/match/telemetry/rolling_average.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Where a fleet of servers would send its metrics.
class StatsdClientManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<StatsdClientManager>& type);

    /// Makes a text fit to be one step of a metric's name.
    [[nodiscard]] static std::string DotCleanup(std::optional<std::string> text);

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::string statsdHostname;
    int statsdPort = 0;
    std::string statsdPrefix;
    bool statsdTcp = false;
    int statsdMaxUdpSize = 0;
};

/// One metric of the server. There is no metrics service to send it to, so it goes to the log.
struct StatsdReportFloatInterval {
    static void Describe(Type<StatsdReportFloatInterval>& type);

    void SetReporting(bool report) { reporting = report; }
    /// For the component that holds this to run.
    Sequence StartReporter();

    std::string statsdSuffix;
    float reportingInterval = 10;
    float ReportedValue = 0;
    std::string prefix;
    bool reporting = true;
};

/// Measures the server's frames per second.
class TickMonitor : public ZBBehaviour {
public:
    static void Describe(Type<TickMonitor>& type);

private:
    void OnStart() override;
    Sequence CountTicks();

    float updateInterval = 1;
    StatsdReportFloatInterval reporter;
};

}  // namespace tarnex
