#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/managed.h"

namespace tarnex {

struct SequenceState;

/// A timed sequence: a coroutine that `co_await`s the waits below, another Sequence, or a SequenceHandle. It does
/// nothing until it is started or awaited. Take parameters by value, and don't write one as a capturing lambda.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type() = default;
        /// A method's sequence pins its component, wherever it is hosted.
        template <class Self, class... Rest>
            requires std::is_convertible_v<Self*, const Managed*>
        explicit promise_type(Self& self, Rest&...) : pin(const_cast<Managed*>(static_cast<const Managed*>(&self))) {}

        struct FinalAwaiter : std::suspend_always {
            void await_suspend(Frame frame) noexcept;
        };

        Sequence get_return_object(const char* function = __builtin_FUNCTION());
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        Pin<Managed> pin;
        const char* kind = "";
        SequenceState* state = nullptr;
        Frame parent;
        std::exception_ptr failure;
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
    Sequence& operator=(Sequence other) noexcept {
        std::swap(frame, other.frame);
        return *this;
    }
    ~Sequence();

    explicit operator bool() const { return static_cast<bool>(frame); }
    /// The plain name of the function that made it, such as "Blink".
    [[nodiscard]] std::string_view Kind() const;

    bool await_ready() const { return !frame || frame.done(); }
    void await_suspend(Frame parent);
    void await_resume() const;

private:
    friend struct SequenceState;
    explicit Sequence(Frame frame) : frame(frame) {}

    Frame frame;
};

/// Holds a sequence while `KeepWaiting` is true. It is asked at once, and then once per frame.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;

    bool await_ready() { return !KeepWaiting(); }
    void await_suspend(Sequence::Frame frame);
    void await_resume() const {}
};

/// A wait for the clock or a point in the frame. It is a plain value, so it can be kept and shared.
struct TimedWait {
    enum class Kind { Frame, EndOfFrame, FixedStep, Seconds, RealSeconds };

    Kind kind = Kind::Frame;
    float seconds = 0;

    bool operator==(const TimedWait&) const = default;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Frame frame) const;
    void await_resume() const {}
};

[[nodiscard]] constexpr TimedWait NextFrame() { return {}; }
[[nodiscard]] constexpr TimedWait EndOfFrame() { return {TimedWait::Kind::EndOfFrame}; }
[[nodiscard]] constexpr TimedWait NextFixedStep() { return {TimedWait::Kind::FixedStep}; }
/// Scaled game time. Even 0 or less resumes on a later frame.
[[nodiscard]] constexpr TimedWait Seconds(float seconds) { return {TimedWait::Kind::Seconds, seconds}; }
[[nodiscard]] constexpr TimedWait RealSeconds(float seconds) { return {TimedWait::Kind::RealSeconds, seconds}; }

/// `co_await Until([&] { return loaded; });` costs no frame when the condition already holds. Capturing by reference
/// is safe here, since the wait lives inside the sequence.
template <class Condition>
class [[nodiscard]] Until final : public CustomWait {
public:
    explicit Until(Condition condition) : condition(std::move(condition)) {}
    bool KeepWaiting() override { return !static_cast<bool>(condition()); }

private:
    Condition condition;
};

/// A started sequence. Awaiting it waits for its end, however that comes; an empty handle counts as ended.
class SequenceHandle final : public CustomWait {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> state) : state(std::move(state)) {}

    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] bool IsEmpty() const { return !state; }
    [[nodiscard]] std::string_view Kind() const;
    /// A sequence that stops itself runs on to its next wait.
    void Stop() const;

    bool operator==(const SequenceHandle& other) const { return state == other.state; }
    bool KeepWaiting() override { return IsRunning(); }

private:
    std::shared_ptr<SequenceState> state;
};

/// Starts a sequence that no component hosts: only its handle or `Engine::Reset` stops it.
SequenceHandle StartUnhosted(Sequence sequence);

}  // namespace tarnex
