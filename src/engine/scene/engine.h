#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace tarnex {

/// The clocks as of the start of the current frame.
class Time {
public:
    static constexpr float kFixedStep = 0.02F;
    static constexpr float kMaxFrameTime = 1.0F / 3;

    /// Scaled seconds since the start, and since the last frame (the fixed step inside OnFixedStep).
    [[nodiscard]] static float Now();
    [[nodiscard]] static float Delta();
    [[nodiscard]] static float RealNow();
    /// Clamped to kMaxFrameTime, which RealNow is not.
    [[nodiscard]] static float RealDelta();
    [[nodiscard]] static std::int64_t FrameCount();
    [[nodiscard]] static float Scale();
    static void SetScale(float scale);
};

/// The points of a frame at which the engine's modules do their work, in order.
enum class Phase {
    Receive,    ///< Network and HTTP results.
    Input,      ///< Pointer events. Then come start, fixed-step and frame hooks, and sequences.
    Animation,  ///< Then come the after-animation and late-frame hooks, and destruction.
    Layout,
    Draw,  ///< Then come the end-of-frame hooks and sequences, and destruction once more.
    Send,
    Reset,  ///< Not part of a frame: `Engine::Reset` has destroyed everything, and modules forget their state.
};

/// What kind of run this is. A program sets these from its build; nothing from outside does.
struct RunFlags {
    bool development = false;
    bool editor = false;
    bool phone = false;
};

class Engine {
public:
    [[nodiscard]] static RunFlags& Flags();

    /// Subscribers are isolated from each other's failures.
    [[nodiscard]] static Signal<>& On(Phase phase);

    /// Runs one frame that took this many real seconds. Tests drive the engine with this.
    static void Step(double realSeconds);
    /// Runs frames by the clock, sleeping between them, until Quit. Then it runs the quit hooks, destroys everything
    /// and gives the exit code.
    static int Run();
    /// Safe to call from a signal handler.
    static void Quit(int exitCode = 0);
    [[nodiscard]] static bool QuitRequested();
    /// True from the quit hooks on.
    [[nodiscard]] static bool IsQuitting();

    /// 0 or less is no limit.
    static void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] static int TargetFrameRate();
    /// Makes Run's clock go this many times faster than the wall's.
    static void SetClockSpeed(double factor);

    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    [[nodiscard]] static bool IsPaused();
    [[nodiscard]] static bool IsFocused();

    /// Destroys every object and sequence, forgets loaded templates and assets of content/assets, and restarts the
    /// clocks.
    static void Reset();
};

/// Subscribes an engine module to a phase from a static initialiser:
/// `const FrameTask kAnimate(Phase::Animation, &AdvanceAll);`
struct FrameTask {
    FrameTask(Phase phase, void (*work)()) { Engine::On(phase).Add(work); }
};

class Scenes {
public:
    /// At the start of the next frame, destroys all that isn't kept across scenes and loads
    /// content/scenes/<name>.json. Indices follow the "scenes" of content/project.json. An unknown scene throws.
    static void Load(std::string_view name);
    static void Load(int index);
    [[nodiscard]] static bool IsLoadPending();
    [[nodiscard]] static const std::string& CurrentName();
    /// -1 for a scene that the project doesn't list.
    [[nodiscard]] static int CurrentIndex();

    /// With the new scene's roots, when they are complete but none of their hooks has run.
    [[nodiscard]] static Signal<std::span<const Ref<Object>>>& OnBuilt();
    /// After all creation, before the first start.
    [[nodiscard]] static Signal<>& OnLoaded();

    [[nodiscard]] static std::span<Object* const> Roots();

    /// The components that are a `T`, on active objects unless asked otherwise. This walks the whole scene.
    template <class T>
    [[nodiscard]] static std::vector<Ref<T>> FindAll(Reach reach = Reach::ActiveChildren) {
        std::vector<Ref<T>> found;
        for (const Object* root : Roots()) {
            if (reach == Reach::ActiveChildren && !root->ActiveSelf()) continue;
            root->ForEachComponent<T>([&](T& component) { found.emplace_back(&component); }, reach);
        }
        return found;
    }
    template <class T>
    [[nodiscard]] static Ref<T> FindFirst(Reach reach = Reach::ActiveChildren) {
        const std::vector<Ref<T>> found = FindAll<T>(reach);
        return found.empty() ? nullptr : found.front();
    }
};

}  // namespace tarnex
