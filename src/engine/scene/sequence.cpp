/*
 * Runs coroutines that can nest, without recursion. A SequenceState owns the outermost frame as
 * root, and leaf names the innermost one, which is to be resumed next. Start runs a sequence to
 * its first wait and then puts it in the waiting list, and the scene's Step calls ResumeDue at set
 * points to continue those whose wait is over. Ending, stopping and failing all lead to Release,
 * which destroys the root and what is nested in it, but never while the coroutine is executing.
 */
#include "engine/scene/sequence.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "engine/scene/scene_state.h"

namespace tarnex {
namespace {

/// Sums of single-precision frame times fall just short of round deadlines.
constexpr double kClockTolerance = 1e-6;

// Holds a share of each state, so a sequence runs on even when nobody keeps its handle.
std::vector<std::shared_ptr<SequenceState>>& Waiting() {
    static auto& waiting = *new std::vector<std::shared_ptr<SequenceState>>;
    return waiting;
}

}  // namespace

Sequence Sequence::promise_type::get_return_object(const char* function) {
    kind = function;
    return Sequence(Frame::from_promise(*this));
}

void Sequence::promise_type::FinalAwaiter::await_suspend(Frame frame) noexcept {
    // The outermost frame has no parent, so leaf becomes null, which tells Execute that the
    // sequence has ended. The finished frame stays suspended, so its failure can still be read.
    frame.promise().state->leaf = frame.promise().parent;
}

Sequence::~Sequence() {
    if (frame) frame.destroy();
}

std::string_view Sequence::Kind() const { return frame ? frame.promise().kind : ""; }

// Entering and leaving a nested sequence both go through the loop in Execute, which keeps the stack flat at every
// optimisation level.
void Sequence::await_suspend(Frame parent) {
    promise_type& promise = frame.promise();
    promise.parent = parent;
    // Each level takes the state from the one above, and Start sets it on the outermost.
    promise.state = parent.promise().state;
    promise.state->leaf = frame;
}

void Sequence::await_resume() const {
    // Throws inside the awaiting sequence, which may catch it. Otherwise the failure climbs level
    // by level to Execute, which logs it.
    if (frame && frame.promise().failure) std::rethrow_exception(frame.promise().failure);
}

// Recorded as a frame wait plus a pointer, which IsDue uses to ask KeepWaiting.
void CustomWait::await_suspend(Sequence::Frame frame) { frame.promise().state->Suspend(frame, NextFrame(), this); }

void TimedWait::await_suspend(Sequence::Frame frame) const { frame.promise().state->Suspend(frame, *this, nullptr); }

bool SequenceHandle::IsRunning() const { return state && !state->ended; }

std::string_view SequenceHandle::Kind() const { return state ? state->kind : ""; }

void SequenceHandle::Stop() const {
    // The handle may live in the very frame that Stop destroys, so a local copy keeps the state
    // alive until it returns.
    if (const std::shared_ptr<SequenceState> held = state) held->Stop();
}

SequenceHandle StartUnhosted(Sequence sequence) { return SequenceState::Start(std::move(sequence), nullptr); }

SequenceHandle SequenceState::Start(Sequence sequence, Component* host) {
    if (!sequence) return {};
    // A refused sequence is destroyed without having run, and the caller gets an empty handle.
    if (host && (host->IsDestroyed() || !host->GetObject().ActiveInHierarchy())) {
        EngineLog::Write(LogKind::Warning, "The sequence " + std::string(sequence.Kind()) + " wasn't started, as " +
                                               host->ToString() + " is inactive.");
        return {};
    }
    const auto state = std::make_shared<SequenceState>();
    state->kind = sequence.Kind();
    state->root = std::move(sequence);
    state->leaf = state->root.frame;
    state->leaf.promise().state = state.get();
    state->host = host;
    if (host) {
        std::erase_if(host->hostedSequences, [](const auto& other) { return other->ended; });
        host->hostedSequences.push_back(state);
    }
    // Runs up to the first wait before Start returns. A sequence that never waits doesn't enter
    // the waiting list.
    state->Execute();
    if (!state->ended) Waiting().push_back(state);
    return SequenceHandle(state);
}

void SequenceState::Suspend(Sequence::Frame frame, TimedWait timed, CustomWait* custom) {
    const SceneState& scene = SceneState::Get();
    leaf = frame;
    wait = timed;
    customWait = custom;
    waitingSince = scene.frameCount;
    // Only the two clock waits read this: Seconds(2.5) begun at 10 is due at 12.5.
    deadline = (timed.kind == TimedWait::Kind::RealSeconds ? scene.realNow : scene.now) + timed.seconds;
}

void SequenceState::Execute() {
    SceneState::Get().NoteChange();
    executing = true;
    Sequence::Frame resumed;
    // If A awaits B, leaf changes to B and the loop goes on. When B waits for time, leaf stays B
    // and the loop stops. When B ends, leaf is A again, which resumes at once.
    do {
        resumed = leaf;
        resumed.resume();
    } while (leaf && leaf != resumed);
    executing = false;

    if (!leaf) {
        ended = true;
        try {
            root.await_resume();
        } catch (...) {
            LogCurrentException(std::string(kind) + (host ? " of " + host->ToString() : ""));
        }
    }
    if (ended) Release();
}

void SequenceState::Stop() {
    ended = true;
    // A running frame can't be destroyed, so a sequence that stops itself is only marked, and
    // Execute or Resume releases it afterwards.
    if (!executing) Release();
}

void SequenceState::Release() {
    leaf = nullptr;
    customWait = nullptr;
    // root is empty before the frame is destroyed on return, so a destructor in it that calls Stop
    // again finds nothing left to destroy.
    const Sequence finished = std::move(root);
}

bool SequenceState::IsDue(TimedWait::Kind moment) {
    // A fixed-step or end-of-frame wait needs only its own moment, so one begun in a fixed step
    // can end in the next step of the same frame.
    if (moment != TimedWait::Kind::Frame) return wait.kind == moment;
    const SceneState& scene = SceneState::Get();
    // A wait never ends in the frame that it began in, so Seconds(0) resumes one frame later.
    if (waitingSince == scene.frameCount) return false;
    switch (wait.kind) {
        case TimedWait::Kind::Frame: return !customWait || !customWait->KeepWaiting();
        case TimedWait::Kind::Seconds: return scene.now + kClockTolerance >= deadline;
        case TimedWait::Kind::RealSeconds: return scene.realNow + kClockTolerance >= deadline;
        default: return false;
    }
}

void SequenceState::Resume(TimedWait::Kind moment) {
    bool due = false;
    // A custom wait lives in the sequence's frame, and its test may stop the sequence.
    executing = true;
    try {
        due = IsDue(moment);
    } catch (...) {
        LogCurrentException("a wait of " + std::string(kind));
        // A condition that throws ends the sequence, as it can't be resumed past an unanswered
        // wait.
        ended = true;
    }
    executing = false;
    if (ended) {
        Release();
    } else if (due) {
        Execute();
    }
}

void SequenceState::ResumeDue(TimedWait::Kind moment) {
    auto& waiting = Waiting();
    // Sequences started during the loop are added past count and wait for the next call. Ended
    // ones are erased only afterwards, which keeps the indexes right.
    for (std::size_t i = 0, count = waiting.size(); i < count; ++i) {
        if (!waiting[i]->ended) waiting[i]->Resume(moment);
    }
    std::erase_if(waiting, [](const auto& state) { return state->ended; });
}

double SequenceState::SecondsUntilDue() {
    const SceneState& scene = SceneState::Get();
    double seconds = std::numeric_limits<double>::infinity();
    for (const auto& state : Waiting()) {
        if (state->ended) continue;
        switch (state->wait.kind) {
            case TimedWait::Kind::Frame:
                if (!state->customWait) return 0;
                break;
            case TimedWait::Kind::RealSeconds: seconds = std::min(seconds, state->deadline - scene.realNow); break;
            case TimedWait::Kind::Seconds:
                // With a deadline of 12, a clock at 10 and a timeScale of 0.5, this gives 4 real
                // seconds. At a timeScale of 0 the wait can't come due and is left out.
                if (scene.timeScale > 0) seconds = std::min(seconds, (state->deadline - scene.now) / scene.timeScale);
                break;
            default: return 0;
        }
    }
    return std::max(seconds, 0.0);
}

void SequenceState::StopAll() {
    // The list is emptied first, so anything that a destructor starts can't disturb the loop.
    for (const auto& state : std::exchange(Waiting(), {})) state->Stop();
}

}  // namespace tarnex
