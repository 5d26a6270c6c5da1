#include "events/task_scheduler.h"

namespace tarnex {

TARNEX_REGISTER(TaskScheduler);

SequenceHandle QEBS::Component::StartCoroutine(Sequence routine) {
    if (!routine) return {};
    if (IsDestroyed()) {
        ZBLog::LogError("This was null! Coroutine: %\n%", routine.Kind(), ToString());
        return {};
    }
    const SequenceHandle handle = StartSequence(std::move(routine));
    std::erase_if(coroutines, [](const SequenceHandle& other) { return !other.IsRunning(); });
    return coroutines.emplace_back(handle);
}

void QEBS::Component::StopCoroutineOfType(const Sequence& routine) {
    const auto found = std::ranges::find_if(coroutines, [&](const SequenceHandle& handle) {
        return handle.IsRunning() && handle.Kind() == routine.Kind();
    });
    if (found != coroutines.end()) found->Stop();
}

void QEBS::Component::StopAllCoroutinesOfType(const Sequence& routine) { StopSequences(routine.Kind()); }

Sequence TaskScheduler::CallAfter(float delay, Callback<> call) {
    co_await YieldInstructionCache::WaitForSeconds(delay);
    call();
}

}  // namespace tarnex
