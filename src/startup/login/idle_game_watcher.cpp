/*
 * Measures by the wall clock how long the player has been inactive and restarts the game when a
 * limit is passed. Each unpaused frame either renews the time of the last activity or compares it
 * with the limit. The gap since the previous measured frame then tells whether the player sat in
 * front of an idle game, and gets a prompt, or was away, and gets the restart at once. In the
 * editor a key combination triggers the restart instead.
 */
#include "startup/login/idle_game_watcher.h"

#include "base/clock.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "engine/input/input.h"
#include "localization/localization_manager.h"
#include "platform/native_pop_up.h"
#include "startup/application_life_cycle.h"
#include "startup/game_restart_manager.h"
#include "ui/overlays/loading_screen.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

// The result must stay a double: at this size neighbouring float values are 128 seconds apart.
double WallSeconds() { return static_cast<double>(Clock::UtcMilliseconds()) / 1000; }

}  // namespace

TARNEX_REGISTER(IdleGameWatcher);

void IdleGameWatcher::Describe(Type<IdleGameWatcher>& type) {
    type.Field<&IdleGameWatcher::maxIdleSeconds>("maxIdleSeconds")
        .Field<&IdleGameWatcher::promptTitle>("promptTitle")
        .Field<&IdleGameWatcher::promptBody>("promptBody")
        .Field<&IdleGameWatcher::promptButtonMessage>("promptButtonMessage")
        .SingletonRef<&IdleGameWatcher::lifeCycle>("lifeCycle")
        .SingletonRef<&IdleGameWatcher::loadingScreen>("loadingScreen")
        .Method<&IdleGameWatcher::DoResetNow>("DoResetNow");
}

void IdleGameWatcher::OnCreate() {
    ZBBehaviour::OnCreate();
    // Both start at the present. Left at 0, the first frame would see decades of idling.
    lastFrameTime = lastActivityTime = WallSeconds();
}

void IdleGameWatcher::OnFrame() {
    // The engine steps on while minimised; those frames must count as time away.
    if (Engine::IsPaused()) return;
    const double now = WallSeconds();
    if (!App::IsEditor()) {
        MeasureIdleTime(now);
    } else if (Input::KeyHeld(KeyCode::Control) && Input::KeyDown(KeyCode::F5)) {
        DoReset(false);
    }
    // Must follow MeasureIdleTime, which needs the time of the previous frame.
    lastFrameTime = now;
}

bool IdleGameWatcher::IsPlayerActive() const {
    if (Input::PointerHeld() || Input::PointerDown() || loadingScreen->IsOpen()) return true;
    const auto match = Singletons().TryGet<GameLifeCycle>();
    // A battle counts as activity until its OnMatchEnd has fired. After that the player has to
    // touch the screen.
    return lifeCycle->CurrentState() == ApplicationState::Battle && match && !match->OnMatchEnd.Fired();
}

void IdleGameWatcher::MeasureIdleTime(double now) {
    if (IsPlayerActive()) lastActivityTime = now;
    const double idleSeconds = now - lastActivityTime;
    if (idleSeconds <= maxIdleSeconds) return;

    // With a limit of 300, a gap of 400 seconds between frames means away. Frames 0.02 seconds
    // apart after 301 idle seconds mean present, so the prompt is shown.
    const bool wasAway = now - lastFrameTime > maxIdleSeconds;
    LogInfo("Too much time has elapsed: %. Was unfocused: %", idleSeconds, wasAway);
    // Stops the frame updates, so the prompt is not raised again on the next frame.
    SetEnabled(false);
    DoReset(!wasAway);
}

void IdleGameWatcher::DoReset(bool withModal) {
    if (!withModal) {
        DoResetNow();
    } else if (App::IsEditor() || !NativePopUp::Show) {
        ShowInformationModal(InformationModalType::IdleGameDetected, {{this, &IdleGameWatcher::DoResetNow}});
    } else {
        const Ref<LocalizationManager> localization = Singletons().Get<LocalizationManager>();
        // The alert calls back by name, so "DoResetNow" must match the name given in Describe.
        NativePopUp::CallAlertWithSingleButton(
            localization->GetLocalizedTextString(promptTitle), localization->GetLocalizedTextString(promptBody),
            localization->GetLocalizedTextString(promptButtonMessage), GetObject(), "DoResetNow");
    }
}

void IdleGameWatcher::DoResetNow() {
    Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::IdleGame);
}

}  // namespace tarnex
