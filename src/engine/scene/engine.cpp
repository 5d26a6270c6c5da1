#include "engine/scene/engine.h"

#include <atomic>
#include <limits>

#include "base/clock.h"
#include "base/preferences.h"
#include "base/wake_up.h"
#include "engine/scene/content.h"
#include "engine/scene/idle_sleep.h"
#include "engine/scene/scene_state.h"

namespace tarnex {
namespace {

constexpr int kDefaultFrameRate = 60;

std::atomic<bool> quitRequested = false;
std::atomic<int> exitStatus = 0;
bool quitting = false;
bool isPaused = false;
bool isFocused = true;
int targetFrameRate = kDefaultFrameRate;
double clockSpeed = 1;

/// What the game keeps on the device reaches the disk within about this many seconds of a change, so that a game
/// that is killed or crashes loses little. Saving writes only when something changed.
constexpr double kPreferenceSaveInterval = 1;
double lastPreferenceSave = -std::numeric_limits<double>::infinity();

void SavePreferences() {
    const double now = SceneState::Get().realNow;
    if (now - lastPreferenceSave < kPreferenceSaveInterval) return;
    lastPreferenceSave = now;
    Preferences::Save();
}

const FrameTask kSavePreferences(Phase::Send, &SavePreferences);
// The clocks start again from nought.
const FrameTask kForgetPreferenceSave(Phase::Reset,
                                      [] { lastPreferenceSave = -std::numeric_limits<double>::infinity(); });

}  // namespace

float Time::Now() { return static_cast<float>(SceneState::Get().now); }
float Time::Delta() { return SceneState::Get().delta; }
float Time::RealNow() { return static_cast<float>(SceneState::Get().realNow); }
float Time::RealDelta() { return SceneState::Get().realDelta; }
std::int64_t Time::FrameCount() { return SceneState::Get().frameCount; }
float Time::Scale() { return SceneState::Get().timeScale; }
void Time::SetScale(float scale) { SceneState::Get().timeScale = std::max(scale, 0.0F); }

RunFlags& Engine::Flags() {
    static RunFlags flags;
    return flags;
}

Signal<>& Engine::On(Phase phase) {
    static auto& signals = *new std::array<Signal<>, static_cast<std::size_t>(Phase::Reset) + 1>;
    return signals[static_cast<std::size_t>(phase)];
}

void Engine::Step(double realSeconds) { SceneState::Get().Step(realSeconds); }

int Engine::Run() {
    double last = Clock::Monotonic();
    double nextFrame = last;
    while (!quitRequested) {
        const double start = Clock::Monotonic();
        Step((start - last) * clockSpeed);
        last = start;
        if (targetFrameRate <= 0) continue;
        // Aiming at a fixed grid keeps the rate exact, but a late frame isn't made up for.
        const double finished = Clock::Monotonic();
        nextFrame = std::max(nextFrame + 1 / (targetFrameRate * clockSpeed), finished);
        if (const double idle = IdleSleep::Seconds(); idle > 0 && !quitRequested) {
            WakeUp::Wait(idle);
            // Woken early, it still keeps to the frame rate.
            Clock::Sleep(nextFrame - Clock::Monotonic());
            continue;
        }
        Clock::Sleep(nextFrame - finished);
    }
    // A desktop game that closes goes to the background for good: what is done on a pause, such as setting
    // reminders, must be done now too. A game that was minimised first hears no second pause.
    SetPaused(true);
    quitting = true;
    SceneState::Get().BroadcastQuit();
    Reset();
    return exitStatus;
}

void Engine::Quit(int exitCode) {
    exitStatus = exitCode;
    quitRequested = true;
    WakeUp::Raise();
}

bool Engine::QuitRequested() { return quitRequested; }
bool Engine::IsQuitting() { return quitting; }

void Engine::SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }
int Engine::TargetFrameRate() { return targetFrameRate; }

void Engine::SetClockSpeed(double factor) {
    Check(factor > 0, "The clock must run forward.");
    clockSpeed = factor;
}

void Engine::SetPaused(bool paused) {
    if (std::exchange(isPaused, paused) != paused) SceneState::Get().BroadcastPause(paused);
}

void Engine::SetFocused(bool focused) {
    if (std::exchange(isFocused, focused) != focused) SceneState::Get().BroadcastFocus(focused);
}

bool Engine::IsPaused() { return isPaused; }
bool Engine::IsFocused() { return isFocused; }

void Engine::Reset() {
    SceneState::Get().Reset();
    quitRequested = quitting = isPaused = false;
    isFocused = true;
    targetFrameRate = kDefaultFrameRate;
}

void IdleSleep::Allow(bool allowed) { SceneState::Get().idleSleepAllowed = allowed; }
bool IdleSleep::Allowed() { return SceneState::Get().idleSleepAllowed; }
void IdleSleep::KeepAwake() { SceneState::Get().NoteChange(); }

double IdleSleep::Seconds() {
    const SceneState& scene = SceneState::Get();
    if (!scene.idleSleepAllowed || !scene.WasQuiet()) return 0;
    return std::min(scene.SecondsUntilDue() / clockSpeed, kHeartbeatSeconds);
}

void Scenes::Load(std::string_view name) {
    Check(Content::FindFile("scenes/" + std::string(name) + ".json"), "There is no scene " + std::string(name) + ".");
    SceneState::Get().RequestScene(std::string(name));
}

void Scenes::Load(int index) { Load(Content::Project()["scenes"][index].AsString()); }
bool Scenes::IsLoadPending() { return SceneState::Get().pendingScene.has_value(); }
const std::string& Scenes::CurrentName() { return SceneState::Get().sceneName; }

int Scenes::CurrentIndex() {
    const std::vector<Json>& scenes = Content::Project()["scenes"].Items();
    const auto found = std::ranges::find(scenes, CurrentName(), &Json::AsString);
    return found == scenes.end() ? -1 : static_cast<int>(found - scenes.begin());
}

Signal<std::span<const Ref<Object>>>& Scenes::OnBuilt() {
    static auto& signal = *new Signal<std::span<const Ref<Object>>>;
    return signal;
}

Signal<>& Scenes::OnLoaded() {
    static auto& signal = *new Signal<>;
    return signal;
}

std::span<Object* const> Scenes::Roots() { return SceneState::Get().roots; }

}  // namespace tarnex
