/*
 * Plays tweens by turning a point in time into a value and writing it, and nests tweens in
 * sequences that place their steps on one clock. Handles and the list of running tweens share a
 * TweenState, so the state lasts as long as either holds it. AdvanceAll adds the frame's time to
 * elapsed and gives what lies past the delay to Drive, which goes through MoveTo, ShowInCycle and
 * Show; Show writes the value and sends the steps through MoveTo in turn. Once a tween has become
 * a step, AdvanceAll stops driving it and drops it from the list, and its sequence moves it
 * instead.
 */
#include "engine/animation/tween.h"

#include "engine/scene/engine.h"

namespace tarnex {

/// A tween of one value, a sequence of steps, or a callback in a sequence (a step of no length and no value).
struct TweenState {
    enum class Status { Active, Completed, Killed };

    struct Step {
        float start = 0;
        std::shared_ptr<TweenState> tween;
    };

    Ref<Referable> target;
    float duration = 0, delay = 0, timeScale = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // AdvanceAll applies unscaled, paused, timeScale and delay to the tweens it drives, not to
    // steps. A step's delay counts once, when Insert adds it to the start.
    bool unscaled = false, paused = false, isSequence = false, isStep = false;
    Callback<> onComplete, onUpdate;

    std::function<Vec4()> get;
    std::function<void(Vec4)> set;
    // Empty until the first Show reads it. It is kept from then on, so later loops start from the
    // same value.
    std::optional<Vec4> from;
    Vec4 to;
    Easing easing;

    /// In order of their start.
    std::vector<Step> steps;
    // Where Join puts its step: the sequence's duration as it stood before the last append.
    float lastAppendTime = 0;

    Status status = Status::Active;
    // elapsed includes the delay. shownTime is the time last given to Show, within one cycle, and
    // decides whether the steps go forward or back.
    double elapsed = 0, shownTime = 0;
    std::int64_t cycle = 0;
    // begun is cleared again when a rewind goes past the step's start; moving is set while Drive
    // runs.
    bool begun = false, moving = false;

    // The duration becomes infinite when an endless step is inserted, which makes the sequence
    // endless too.
    bool IsEndless() const { return loops < 0 || std::isinf(duration); }
    float Total() const { return IsEndless() ? kInfinity : duration * static_cast<float>(loops); }
    // A dead target counts as killed at once, even while status still says Active. A target that
    // was never set doesn't count, so a sequence can live without one.
    bool IsKilled() const { return status == Status::Killed || (target.IsSet() && !target); }
    bool IsActive() const { return status == Status::Active && !IsKilled(); }

    /// Whether `test` holds for any value tween in this one.
    template <class Test>
    bool AnyValue(const Test& test) const {
        if (set) return test(*this);
        return std::ranges::any_of(steps, [&](const Step& step) { return step.tween->AnyValue(test); });
    }

    /// A sequence that still has values to move, but nothing left to move them on.
    bool IsOrphaned() const {
        if (!isSequence) return false;
        // An endless sequence will replay its completed steps, so it lasts while one value tween
        // is not killed. A finite one is judged by the unfinished steps: if those were killed by
        // hand, none is Active and the sequence plays on in silence.
        if (IsEndless()) {
            return AnyValue([](const TweenState&) { return true; }) &&
                   !AnyValue([](const TweenState& value) { return !value.IsKilled(); });
        }
        return AnyValue([](const TweenState& value) { return value.status == Status::Active; }) &&
               !AnyValue([](const TweenState& value) { return static_cast<bool>(value.target); });
    }

    void Kill() {
        status = Status::Killed;
        for (const Step& step : steps) {
            // Completed steps keep their status, so their handles still report completion.
            if (step.tween->status == Status::Active) step.tween->Kill();
        }
    }

    /// Moves to `time` after the delay, through every loop on the way. Callbacks run only when going forward.
    void MoveTo(double time, bool forward) {
        if (IsKilled()) return;
        begun = true;
        const bool atEnd = time >= Total();
        const bool cycles = duration > 0 && !std::isinf(duration);
        // The zero-based loop that `time` falls in. With a duration of 2 and 3 loops, time 5 gives
        // loop 2, shown at 5 - 2 * 2 = 1; time 6 is the end, and stays in loop 2 instead of
        // opening a fourth.
        const std::int64_t wanted = !cycles ? 0
                                    : atEnd ? loops - 1
                                            : static_cast<std::int64_t>(std::max(0.0, time) / duration);
        while (cycle != wanted && !IsKilled()) {
            const bool later = cycle < wanted;
            ShowInCycle(later ? duration : -1, forward);
            cycle += later ? 1 : -1;
            // A restart silently rewinds the steps, which makes completed ones active again for
            // the next pass. Yoyo needs no jump, as its next pass sets out from this end.
            if (loopType == LoopType::Restart) Show(later ? -1 : duration, false);
        }
        ShowInCycle(atEnd ? duration : cycles ? time - static_cast<double>(cycle) * duration : time, forward);
        if (IsKilled()) return;
        if (forward) Call(onUpdate);
        if (IsKilled()) return;
        // Set before onComplete runs, so the callback already sees the tween as complete. The
        // check above keeps a kill from onUpdate from being overwritten here.
        status = atEnd ? Status::Completed : Status::Active;
        if (atEnd && forward) Call(onComplete);
    }

    /// The entry point for whoever drives this tween. A failure kills it, and a callback cannot re-enter it.
    void Drive(double time) {
        if (std::exchange(moving, true)) return;
        try {
            MoveTo(time, true);
        } catch (...) {
            LogCurrentException("tween");
            Kill();
        }
        moving = false;
    }

private:
    static void Call(const Callback<>& callback) {
        try {
            callback();
        } catch (...) {
            LogCurrentException("tween callback");
        }
    }

    void ShowInCycle(double time, bool forward) {
        const bool reversed = loopType == LoopType::Yoyo && cycle % 2 == 1;
        if (!reversed) return Show(time, forward);
        // A return pass mirrors the time: with a duration of 2, 0.5 shows 1.5. Its end maps to -1
        // rather than 0, so that steps of no length at the very start are undone too.
        Show(time >= duration ? -1 : duration - time, false);
    }

    /// A negative time is just before the start, where even steps of no length have not happened.
    void Show(double time, bool callbacks) {
        if (IsKilled()) return;
        if (set) {
            if (!from) from = get();
            const float progress = easing.Evaluate(static_cast<float>(time), duration);
            set(progress == 1 ? to : LerpUnclamped(*from, to, progress));
        }
        if (time >= std::exchange(shownTime, time)) {
            ShowStepsForward(time, callbacks);
        } else {
            ShowStepsBackward(time);
        }
    }

    void ShowStepsForward(double time, bool callbacks) {
        // By index and by copy, since a callback may add steps.
        for (std::size_t i = 0; i < steps.size() && steps[i].start <= time && !IsKilled(); ++i) {
            const Step step = steps[i];
            // Completed steps wait for a rewind to make them active again, so a callback runs once
            // per pass.
            if (step.tween->status != Status::Active) continue;
            // Judged on the sequence's clock, so that rounding cannot leave a step just short of its end.
            const bool over = time >= step.start + step.tween->Total();
            step.tween->MoveTo(over ? step.tween->Total() : time - step.start, callbacks);
        }
    }

    void ShowStepsBackward(double time) {
        // Last step first, so that where two steps write one property, the earlier one's value is
        // what remains.
        for (std::size_t i = steps.size(); i-- > 0;) {
            TweenState& step = *steps[i].tween;
            // Leaves alone the steps that haven't begun and those whose end still lies behind
            // `time`.
            if (!step.begun || time >= steps[i].start + step.Total()) continue;
            step.MoveTo(time - steps[i].start, false);
            step.begun = time >= steps[i].start;
        }
    }
};

namespace {

std::vector<std::shared_ptr<TweenState>>& Running() {
    static std::vector<std::shared_ptr<TweenState>> running;
    return running;
}

// Looks for matches from the top down. A match is not searched further, since Kill takes its steps
// along.
void KillByIdentity(const std::shared_ptr<TweenState>& tween, const std::function<bool(const TweenState&)>& matches,
                    bool complete) {
    if (!tween->IsKilled() && matches(*tween)) {
        if (complete && tween->IsActive() && !tween->IsEndless()) tween->Drive(tween->Total());
        // A step is killed even after completing, or a looping sequence would rewind it and play
        // it again.
        if (tween->IsActive() || tween->isStep) tween->Kill();
        return;
    }
    for (std::size_t i = 0; i < tween->steps.size(); ++i) {
        // The copy of the pointer keeps the step alive if a callback changes the list of steps.
        KillByIdentity(std::shared_ptr(tween->steps[i].tween), matches, complete);
    }
}

}  // namespace

Tween Tween::SetEase(Ease ease, float overshoot, float period) const {
    if (state) state->easing = {ease, overshoot, period};
    return *this;
}

// The delay is measured on elapsed, so the time scale stretches it as well.
Tween Tween::SetDelay(float seconds) const {
    if (state) state->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (!state) return *this;
    // 0 becomes 1, and any negative count is endless.
    state->loops = count == 0 ? 1 : count;
    state->loopType = type;
    return *this;
}

Tween Tween::SetTimeScale(float scale) const {
    // Clamped so that elapsed can't run backwards; 0 holds the tween still.
    if (state) state->timeScale = std::max(scale, 0.0f);
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (state) state->unscaled = unscaled;
    return *this;
}

Tween Tween::SetTarget(const Ref<Referable>& target) const {
    // The getter and setter may have captured the target, and are only called while it lives.
    Check(!state || !state->set, "A value's tween keeps the target it was made with");
    if (state) state->target = target;
    return *this;
}

Tween Tween::OnComplete(Callback<> callback) const {
    if (state) state->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(Callback<> callback) const {
    if (state) state->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::Append(const Tween& step) const {
    AppendInterval(0);
    return Join(step);
}

Tween Tween::Join(const Tween& step) const { return Insert(state ? state->lastAppendTime : 0, step); }

Tween Tween::Insert(float time, const Tween& step) const {
    Check(IsActive() && state->isSequence, "Steps can only be added to a sequence that hasn't ended");
    Check(step.IsActive() && !step.state->isStep && step.state != state, "A step must be a tween of its own");
    step.state->isStep = true;
    // Inserted at 1 with a delay of 0.5 and a length of 2, a step starts at 1.5 and makes the
    // sequence at least 3.5 long.
    const float start = std::max(time, 0.0f) + step.state->delay;
    // upper_bound puts a step after those with an equal start, so they run in the order they were
    // added.
    state->steps.insert(std::ranges::upper_bound(state->steps, start, {}, &TweenState::Step::start),
                        {start, step.state});
    state->duration = std::max(state->duration, start + step.state->Total());
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    Check(IsActive() && state->isSequence, "Steps can only be added to a sequence that hasn't ended");
    // Recorded before the duration grows: after a 1 second step, an interval of 0.5 leaves this at
    // 1, and a Join then starts along with the interval.
    state->lastAppendTime = state->duration;
    state->duration += std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::AppendCallback(Callback<> callback) const {
    AppendInterval(0);
    return InsertCallback(state->duration, std::move(callback));
}

Tween Tween::InsertCallback(float time, Callback<> callback) const {
    // This state never enters the running list; the sequence holds it. Its length is 0, so it
    // completes, and calls back, as soon as its start is reached.
    return Insert(time, Tween(std::make_shared<TweenState>()).OnComplete(std::move(callback)));
}

void Tween::Pause() const {
    if (state) state->paused = true;
}

void Tween::Play() const {
    if (state) state->paused = false;
}

void Tween::Complete() const {
    // A copy, since a callback may overwrite this handle.
    const std::shared_ptr<TweenState> held = state;
    // Goes straight to the end even during the delay. From the tween's own callback it does
    // nothing, since Drive doesn't nest.
    if (IsActive() && !held->IsEndless()) held->Drive(held->Total());
}

void Tween::Kill(bool complete) const {
    const Tween held = *this;
    if (complete) held.Complete();
    if (held.IsActive()) held.state->Kill();
}

bool Tween::IsActive() const { return state && state->IsActive(); }
bool Tween::IsPlaying() const { return IsActive() && !state->paused; }
bool Tween::IsComplete() const { return state && state->status == TweenState::Status::Completed; }
float Tween::Duration() const { return state ? state->Total() : 0; }

Tween Tweens::NewSequence() {
    const auto state = Running().emplace_back(std::make_shared<TweenState>());
    state->isSequence = true;
    return Tween(state);
}

Tween Tweens::Start(const Ref<Referable>& target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                    float duration) {
    Check(target, "A tween needs a target");
    const auto state = Running().emplace_back(std::make_shared<TweenState>());
    state->target = target;
    state->get = std::move(get);
    state->set = std::move(set);
    state->to = to;
    state->duration = std::max(0.0f, duration);
    return Tween(state);
}

void Tweens::Kill(const Ref<Referable>& target, bool complete) {
    // A null target could otherwise match sequences that have no target.
    if (!target) return;
    const Ref<Referable> identity = Identity(target);
    const auto matches = [&](const TweenState& tween) { return Identity(tween.target) == identity; };
    // The count is taken first, which spares tweens started by completion callbacks. Steps are
    // reached through their sequence.
    for (std::size_t i = 0, count = Running().size(); i < count; ++i) {
        if (const auto tween = Running()[i]; !tween->isStep && tween->IsActive())
            KillByIdentity(tween, matches, complete);
    }
}

bool Tweens::IsTweening(const Ref<Referable>& target) {
    const Ref<Referable> identity = Identity(target);
    const auto matches = [&](const TweenState& tween) {
        return tween.IsActive() && Identity(tween.target) == identity;
    };
    // AnyValue asks value tweens alone, so a sequence isn't found by its own target. Paused and
    // delayed tweens count.
    return target && std::ranges::any_of(Running(), [&](const auto& tween) { return tween->AnyValue(matches); });
}

void Tweens::AdvanceAll() {
    // Tweens that callbacks start wait for the next frame.
    for (std::size_t i = 0, count = Running().size(); i < count; ++i) {
        TweenState& tween = *Running()[i];
        if (tween.isStep || !tween.IsActive()) continue;
        // Comes before the pause check, so that a paused sequence with nothing left to move ends
        // too.
        if (tween.IsOrphaned()) tween.Kill();
        if (tween.paused) continue;
        tween.elapsed += (tween.unscaled ? Time::RealDelta() : Time::Delta()) * tween.timeScale;
        // Passes on what exceeds the delay: at 0.6 elapsed with a delay of 0.5, the tween starts
        // at 0.1.
        if (tween.elapsed >= tween.delay) tween.Drive(tween.elapsed - tween.delay);
    }
    std::erase_if(Running(), [](const auto& tween) {
        // Turns the death of a target into a real kill, which reaches the steps as well.
        if (tween->IsKilled() && tween->status == TweenState::Status::Active) tween->Kill();
        return tween->isStep || !tween->IsActive();
    });
}

void Tweens::KillAll() {
    // The list is emptied before the kills, and no completion callbacks run.
    for (const auto& tween : std::exchange(Running(), {})) tween->Kill();
}

}  // namespace tarnex
