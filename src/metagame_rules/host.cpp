/*
 * Connects the rules to the hooks, log sinks and clock of the program that runs them, and holds
 * the checked arithmetic they share. Time is the device's clock plus an offset that SetServerTime
 * stores. Conversions to int end in WholeToInt, which raises an error instead of wrapping.
 */
#include "metagame_rules/host.h"

#include <cmath>
#include <limits>

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {
namespace {

/// The seconds that a request may take, on top of the time that an action waits in the queue.
constexpr std::int64_t kTransitAllowance = 30;

template <class Function>
const Function& Bound(const Function& hook) {
    Check(hook, "The metagame's host hooks and log sinks must be bound before its rules run");
    return hook;
}

int WholeToInt(double whole) {
    // Must come before the cast, which is undefined for a double outside int's range. NaN fails
    // both comparisons and is rejected too.
    Check(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max(),
          "The number does not fit 32 bits");
    return static_cast<int>(whole);
}

}  // namespace

// Roll(3, 3) gives 3 without needing the hook.
int Host::Roll(int min, int max) { return min < max ? Bound(Random)(min, max) : min; }

void Logger::LogInfo(const std::string& text) { Bound(EvtLogInfo)(text); }

void Logger::LogWarning(const std::string& text) { Bound(EvtLogWarning)(text); }

void Logger::LogError(const std::string& text) { Bound(EvtLogError)(text); }

void Logger::LogException(const std::string& text, const std::exception& exception) {
    Bound(EvtLogException)(text, exception);
}

void Logger::Assert(bool condition, const std::string& message) {
    if (condition) return;
    LogError("ASSERTION FAILED: " + message);
    Fail("ASSERTION FAILED");
}

int TimeUtil::GetTime() { return MathI::Narrow(GetLocalUTCNow() + serverOffset); }

// If the server says 1000 while the device reads 940, the offset is 60, and GetTime gives 1010
// once the device reads 950.
void TimeUtil::SetServerTime(int serverUTCseconds) { serverOffset = std::int64_t{serverUTCseconds} - GetLocalUTCNow(); }

int TimeUtil::GetLocalUTCNow() {
    return Host::DeviceTime ? Host::DeviceTime() : GetLocalUTCNow(std::chrono::system_clock::now());
}

int TimeUtil::GetLocalUTCNow(std::chrono::system_clock::time_point time) {
    return MathI::Round(std::chrono::duration<double>(time.time_since_epoch()).count());
}

bool TimeUtil::TimeIsApproximately(const Player& player, int time) {
    // The bound is exclusive: with an ActionSendInterval of 60, a gap of 89 seconds passes and 90
    // does not.
    return std::abs(std::int64_t{time} - GetTime()) < player.TitleData->Config.ActionSendInterval + kTransitAllowance;
}

// Widening first matters for the lowest int, whose magnitude exceeds the int range: Narrow then
// throws instead of the negation overflowing.
int MathI::Abs(int x) { return Narrow(std::abs(std::int64_t{x})); }

int MathI::Round(double x) { return WholeToInt(std::nearbyint(x)); }

int MathI::Ceiling(double x) { return WholeToInt(std::ceil(x)); }

int MathI::Narrow(std::int64_t x) { return WholeToInt(static_cast<double>(x)); }

int PremiumUtil::BuyTime(const Player& player, double seconds) {
    const MetagameConfig& config = player.TitleData->Config;
    // TimeBuyInterval is in minutes. With an interval of 10 and 5 gems a step, 601 seconds come to
    // just over one interval, are rounded up to 2 and cost 10 gems.
    const std::int64_t intervals = MathI::Ceiling(seconds / 60 / config.TimeBuyInterval);
    return MathI::Narrow(intervals * config.TimeBuyPremiumPerInterval);
}

Json CloudScriptRequest::ToJson() const { return Json::Object({{"Platform", Platform}, {"Version", Version}}); }

}  // namespace tarnex::TarnexMetagame
