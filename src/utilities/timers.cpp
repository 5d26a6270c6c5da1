/*
 * Runs callbacks after a delay or at a steady period, and raises a component's wired event through
 * such a timer. TimerUtility is available as a singleton from its creation to its destruction.
 * TimedEvent fetches it when a timer is set, so one must exist by then.
 */
#include "utilities/timers.h"

#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

namespace tarnex {

TARNEX_REGISTER(TimerUtility);

void TimerUtility::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void TimerUtility::OnDestroy() { Singletons().Withdraw(this); }

Sequence TimerUtility::Timer(float time, Callback<> onComplete) {
    constexpr float kShortestWait = 0.0001f;
    // Zero, negative and tiny times skip the wait, so the callback runs without suspending.
    if (time > kShortestWait) co_await Seconds(time);
    onComplete();
}

Sequence TimerUtility::RepeatingTimer(float period, Callback<> onRepeat) {
    // The first call comes after one full period. An empty callback ends the sequence at once.
    while (onRepeat) {
        co_await Seconds(period);
        onRepeat();
    }
}

TARNEX_REGISTER(TimedEvent);

void TimedEvent::Describe(Type<TimedEvent>& type) {
    type.Field<&TimedEvent::client>("client")
        .Field<&TimedEvent::server>("server")
        .Field<&TimedEvent::callTime>("callTime")
        .Field<&TimedEvent::time>("time")
        .Field<&TimedEvent::OnEvent>("OnEvent")
        .Method<&TimedEvent::SetTimer>("SetTimer")
        .Method<&TimedEvent::RaiseOnEvent>("RaiseOnEvent");
}

void TimedEvent::OnCreate() {
    ZBBehaviour::OnCreate();
    if (callTime == CallTime::Create) SetTimer();
}

void TimedEvent::OnEnable() {
    // Another enable starts another timer without cancelling an earlier one.
    if (callTime == CallTime::Enable) SetTimer();
}

void TimedEvent::OnStart() {
    if (callTime == CallTime::Start) SetTimer();
}

void TimedEvent::SetTimer() {
    // With both sides wanted and active, there is still just one timer.
    if (!(server && NetServer::Active()) && !(client && NetClient::Active())) return;
    // Pinned, because the event is raised even if this is destroyed in the meantime.
    Singletons().Get<TimerUtility>()->SetTimer(time, Callback<>::Unowned([self = Pin(this)] { self->RaiseOnEvent(); }));
}

}  // namespace tarnex
