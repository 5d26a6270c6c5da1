/*
 * Waits that compare a clock with an end time worked out beforehand, and the start of sequences on
 * the PermaRoutine created last.
 */
#include "utilities/coroutine_utils.h"

#include "engine/animation/animator.h"

namespace tarnex {

Sequence CoroutineUtils::WaitForSeconds(float seconds) {
    const float end = Time::Now() + seconds;
    co_await Until([end] { return Time::Now() >= end; });
}

Sequence CoroutineUtils::WaitForSecondsRealtime(float seconds) {
    const float end = Time::RealNow() + seconds;
    co_await Until([end] { return Time::RealNow() >= end; });
}

CoroutineTimeout::CoroutineTimeout(float time, std::function<bool()> completed, std::function<void()> onFail)
    : completed(std::move(completed)), onFail(std::move(onFail)), timeoutTime(Time::Now() + time) {}

bool CoroutineTimeout::KeepWaiting() {
    // The condition is asked before the clock, so one that comes true just as the time runs out
    // still counts as success. Once failed is set, later calls stop here and onFail is not called
    // again.
    if (failed || completed()) return false;
    failed = Time::Now() > timeoutTime;
    if (failed && onFail) onFail();
    return !failed;
}

WaitForAnimation::WaitForAnimation(const Ref<Animator>& animator, std::string_view clipName)
    : waitTime(Time::RealNow() + animator->ClipLength(clipName).value_or(0)) {}

TARNEX_REGISTER(PermaRoutine);

void PermaRoutine::OnCreate() {
    ZBBehaviour::OnCreate();
    instance = this;
}

SequenceHandle PermaRoutine::Start(Sequence routine) {
    // A PermaRoutine must have been through OnCreate before the first call.
    Assert(instance, "There is no PermaRoutine to run the sequence on.");
    return instance->StartSequence(std::move(routine));
}

}  // namespace tarnex
