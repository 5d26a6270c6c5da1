#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"

namespace tarnex::TarnexMetagame {

class Player;

enum class Platform { Client = 0, CloudScript = 1 };

/// What differs between the programs that run the rules. Process-wide: bind once, before any thread runs the rules.
struct Host {
    static inline TarnexMetagame::Platform Platform = Platform::Client;
    /// From `min` up to but excluding `max`. Only called with `min < max`.
    static inline std::function<int(int min, int max)> Random;
    /// An analytics event; `data` is an object.
    static inline std::function<void(const std::string& name, const Json& data)> PostEvent;
    /// Optional: replaces the system clock, in Unix seconds.
    static inline std::function<int()> DeviceTime;

    /// `Random`, except that an empty range gives `min`.
    static int Roll(int min, int max);
};

/// The host binds all four sinks before it uses the rules.
struct Logger {
    static inline std::function<void(const std::string&)> EvtLogInfo;
    static inline std::function<void(const std::string&)> EvtLogWarning;
    static inline std::function<void(const std::string&)> EvtLogError;
    static inline std::function<void(const std::string&, const std::exception&)> EvtLogException;

    static void LogInfo(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void LogException(const std::string& text, const std::exception& exception);
    static void Assert(bool condition, const std::string& message);
};

/// The metagame's clock: whole Unix seconds, carried forward from the backend's last word by the device's clock.
class TimeUtil {
public:
    static int GetTime();
    static void SetServerTime(int serverUTCseconds);
    static int GetLocalUTCNow();
    static int GetLocalUTCNow(std::chrono::system_clock::time_point time);
    /// Whether `time` is as near to now as the stamp of an action that waited in the client's queue can be.
    static bool TimeIsApproximately(const Player& player, int time);

private:
    static inline std::int64_t serverOffset = 0;
};

/// Each of these throws when its result does not fit 32 bits.
struct MathI {
    static int Abs(int x);
    /// Halves go to the even neighbour.
    static int Round(double x);
    static int Ceiling(double x);
    static int Narrow(std::int64_t x);
};

struct PremiumUtil {
    /// The gems it costs to skip that much waiting. Every started interval costs a full step.
    static int BuyTime(const Player& player, double seconds);
};

/// The base of every cloud function's parameter.
struct CloudScriptRequest {
    virtual ~CloudScriptRequest() = default;
    virtual Json ToJson() const;

    std::string Platform;
    std::string Version;
};

}  // namespace tarnex::TarnexMetagame
