#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Hosts timers on a persistent object, so that they go on when the object that asked is switched off.
class TimerUtility final : public ZBBehaviour, public Singleton {
public:
    /// In game time. For a time of next to nothing, `onComplete` runs inside this call.
    void SetTimer(float time, Callback<> onComplete) { StartSequence(Timer(time, std::move(onComplete))); }

    static Sequence Timer(float time, Callback<> onComplete);
    /// The first call comes one period after the start. It ends with the callback's owner.
    static Sequence RepeatingTimer(float period, Callback<> onRepeat);
    SequenceHandle TimerCoroutine(Sequence routine) { return StartSequence(std::move(routine)); }
    void Stop(const SequenceHandle& handle) { handle.Stop(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Raises an event some time after a moment in its life, on the chosen sides of a match.
class TimedEvent final : public ZBBehaviour {
public:
    enum class CallTime { Never, Create, Enable, Start };

    static void Describe(Type<TimedEvent>& type);

    void SetTimer();
    void RaiseOnEvent() { OnEvent.Fire(); }

    WiredEvent<> OnEvent;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    bool client = false;
    bool server = false;
    CallTime callTime = CallTime::Never;
    float time = 0;
};
TARNEX_ENUM(TimedEvent::CallTime, Never, Create, Enable, Start);

struct HoursMinutesSeconds {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;

    bool operator==(const HoursMinutesSeconds&) const = default;
};

class ZBTimeUtil {
public:
    [[nodiscard]] static constexpr HoursMinutesSeconds GetHMSFromSeconds(std::int64_t seconds) {
        return {static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
                static_cast<int>(seconds % 60)};
    }
};

}  // namespace tarnex
