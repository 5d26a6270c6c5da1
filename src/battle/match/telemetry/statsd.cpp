/*
 * Writes server metrics to the log at regular intervals. Whoever owns a
 * `StatsdReportFloatInterval` runs its sequence and keeps changing `ReportedValue`; the reporter
 * logs whatever value it finds on waking. `TickMonitor` uses one this way for the server's
 * measured frame rate. `StatsdClientManager` holds connection settings and registers itself as a
 * singleton for as long as it exists.
 */
#include "battle/match/telemetry/statsd.h"

#include "engine/net/net_server.h"

namespace tarnex {
namespace {

constexpr int kTickSamples = 5;

}  // namespace

TARNEX_REGISTER(StatsdClientManager);
TARNEX_REGISTER(TickMonitor);

void StatsdClientManager::Describe(Type<StatsdClientManager>& type) {
    type.Field<&StatsdClientManager::statsdHostname>("statsdHostname")
        .Field<&StatsdClientManager::statsdPort>("statsdPort")
        .Field<&StatsdClientManager::statsdPrefix>("statsdPrefix")
        .Field<&StatsdClientManager::statsdTcp>("statsdTcp")
        .Field<&StatsdClientManager::statsdMaxUdpSize>("statsdMaxUdpSize");
}

std::string StatsdClientManager::DotCleanup(std::optional<std::string> text) {
    if (!text) return "null";
    // Dots separate the parts of a statsd metric name, so "a.b" becomes "a-b" to stay one part.
    std::ranges::replace(*text, '.', '-');
    return *text;
}

void StatsdClientManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void StatsdClientManager::OnDestroy() { Singletons().Remove<StatsdClientManager>(); }

void StatsdReportFloatInterval::Describe(Type<StatsdReportFloatInterval>& type) {
    type.Field<&StatsdReportFloatInterval::statsdSuffix>("statsdSuffix")
        .Field<&StatsdReportFloatInterval::reportingInterval>("reportingInterval");
}

Sequence StatsdReportFloatInterval::StartReporter() {
    if (!NetServer::Active()) {
        ZBLog::LogWarning("Client attempted to log to statsd");
        co_return;
    }
    // Has no end of its own, so it runs until its owner's sequences are stopped. While `reporting`
    // is off it skips the log line but keeps waking.
    while (true) {
        co_await RealSeconds(reportingInterval);
        if (reporting)
            ZBLog::LogInfo("[METRIC] %%%: %", prefix, prefix.empty() ? "" : ".", statsdSuffix, ReportedValue);
    }
}

void TickMonitor::Describe(Type<TickMonitor>& type) {
    type.Field<&TickMonitor::updateInterval>("updateInterval").Field<&TickMonitor::reporter>("reporter");
}

void TickMonitor::OnStart() {
    if (!NetServer::Active()) return;
    StartSequence(CountTicks());
    StartSequence(reporter.StartReporter());
}

Sequence TickMonitor::CountTicks() {
    RollingAverage averageTPS(kTickSamples, static_cast<float>(Engine::TargetFrameRate()));
    // Counted by the frames' numbers rather than by waking for each, so that an idle server can sleep.
    while (IsActiveAndEnabled()) {
        const float start = Time::Now();
        const std::int64_t firstFrame = Time::FrameCount();
        co_await Seconds(updateInterval);
        // Divides by the time that really passed, since the wake-up may come later than asked: 60
        // frames in 2 seconds give 30.
        averageTPS.AddSample(static_cast<float>(Time::FrameCount() - firstFrame) / (Time::Now() - start));
        reporter.ReportedValue = averageTPS.Average();
    }
}

}  // namespace tarnex
