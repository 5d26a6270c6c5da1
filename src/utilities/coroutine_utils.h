#pragma once

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Animator;

/// Waits that ask at once and then every frame, so one that is already over costs no frame.
class CoroutineUtils {
public:
    template <class Predicate>
    static Sequence WaitFor(Predicate predicate) {
        co_await Until(std::move(predicate));
    }
    template <class... Args>
    static Sequence WaitForFired(OneTimeEvent<Args...>& event);
    static Sequence ZBWaitForCompletion(Tween tween) { co_await tween; }
    [[nodiscard]] static bool ZBIsComplete(const Tween& tween) { return !tween.IsActive(); }
    static Sequence WaitForSeconds(float seconds);
    static Sequence WaitForSecondsRealtime(float seconds);
};

/// Waits for a condition, but gives up after `time` seconds of game time and then calls `onFail`.
class CoroutineTimeout final : public CustomWait {
public:
    CoroutineTimeout(float time, std::function<bool()> completed, std::function<void()> onFail = {});

    bool KeepWaiting() override;
    [[nodiscard]] bool Failed() const { return failed; }

private:
    std::function<bool()> completed;
    std::function<void()> onFail;
    float timeoutTime;
    bool failed = false;
};

/// Waits, in real time, for as long as a clip lasts; not at all for an unknown one.
class WaitForAnimation final : public CustomWait {
public:
    WaitForAnimation(const Ref<Animator>& animator, std::string_view clipName);

    bool KeepWaiting() override { return Time::RealNow() < waitTime; }

private:
    float waitTime;
};

/// Waits for the next fire of any kind of event. The wait owns its subscription, so either may go first.
class WaitForEvent final : public CustomWait, public Referable {
public:
    template <class Event>
    explicit WaitForEvent(Event& event) {
        event.Add(this, &WaitForEvent::OnFired);
    }
    WaitForEvent(const WaitForEvent&) = delete;

    bool KeepWaiting() override { return !fired; }

private:
    void OnFired() { fired = true; }

    bool fired = false;
};

/// A one-time event calls a late subscriber at once, so the same wait serves.
using WaitForOneTimeEvent = WaitForEvent;

template <class... Args>
Sequence CoroutineUtils::WaitForFired(OneTimeEvent<Args...>& event) {
    WaitForOneTimeEvent wait(event);
    co_await wait;
}

/// A long-lived host for sequences. The newest one takes those that are started from then on.
class PermaRoutine final : public ZBBehaviour {
public:
    static SequenceHandle Start(Sequence routine);
    static void Stop(const SequenceHandle& handle) { handle.Stop(); }

private:
    void OnCreate() override;

    static inline Ref<PermaRoutine> instance;
};

}  // namespace tarnex
