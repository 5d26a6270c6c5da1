/*
 * Tracks the sequences a component starts, so that they can be stopped singly or by kind, and
 * supplies the delayed call behind the scheduler's `Wait`. Starting adds a handle to the
 * component's list, and stopping takes it out.
 */
#include "events/task_scheduler.h"

#include "platform/logging/logger.h"

namespace tarnex {

TARNEX_REGISTER(TaskScheduler);

SequenceHandle QEBS::Component::StartCoroutine(Sequence routine) {
    if (!routine) return {};
    if (IsDestroyed()) {
        ZBLog::LogError("This was null! Coroutine: %\n%", routine.Kind(), CurrentStack());
        return {};
    }
    const SequenceHandle handle = StartSequence(std::move(routine));
    // Finished sequences are cleared out at each start, which keeps the list from growing without
    // end.
    std::erase_if(coroutines, [](const SequenceHandle& other) { return !other.IsRunning(); });
    return coroutines.emplace_back(handle);
}

void QEBS::Component::StopCoroutine(const SequenceHandle& handle) {
    if (handle.IsEmpty()) return;
    handle.Stop();
    std::erase(coroutines, handle);
}

void QEBS::Component::StopCoroutineOfType(const Sequence& routine) {
    if (!routine) return;
    const auto found = std::ranges::find_if(coroutines, [&](const SequenceHandle& handle) {
        return handle.IsRunning() && handle.Kind() == routine.Kind();
    });
    if (found == coroutines.end()) return;
    // Copied first, because erasing invalidates `found`.
    const SequenceHandle stopped = *found;
    coroutines.erase(found);
    stopped.Stop();
}

void QEBS::Component::StopAllCoroutinesOfType(const Sequence& routine) {
    if (!routine) return;
    std::vector<SequenceHandle> matches;
    for (const SequenceHandle& handle : coroutines) {
        if (handle.Kind() == routine.Kind()) matches.push_back(handle);
    }
    // The handles leave the list before the first one stops, so nothing walks it during the stops.
    std::erase_if(coroutines,
                  [&](const SequenceHandle& handle) { return std::ranges::find(matches, handle) != matches.end(); });
    for (const SequenceHandle& handle : matches) handle.Stop();
}

// Both parameters are taken by value, as the sequence outlives the statement that made it.
Sequence TaskScheduler::CallAfter(float delay, Callback<> call) {
    co_await YieldInstructionCache::WaitForSeconds(delay);
    call();
}

}  // namespace tarnex
