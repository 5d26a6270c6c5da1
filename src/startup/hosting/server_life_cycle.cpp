/*
 * Ends the server process in a fixed order, and gives a server that the backend started a limited
 * time to finish starting. A quit clears the ready flag, tells the network side about an error,
 * fires the cleanup and then the recycle signal, and asks the engine to stop. The deadline is
 * measured in wall time and takes the same quit path, unless initialization is reported first.
 */
#include "startup/hosting/server_life_cycle.h"

#include "battle/match/app.h"
#include "startup/connection/networking_manager.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {
namespace {

const FrameTask kForget(Phase::Reset, [] { ServerLifeCycle::Ready = false; });

}  // namespace

TARNEX_REGISTER(FailsafeKill);

void ServerLifeCycle::ServerQuit(const std::string& reason, const std::string& reasonCode, bool error) {
    // Once a quit has been requested, later calls stop here, so the signals are not fired a second
    // time.
    if (!App::IsServer() || Engine::QuitRequested()) return;
    Ready = false;
    if (error) {
        ZBLog::LogError("Server quitting (%): %", reasonCode, reason);
        if (const auto network = NetworkingManager::Instance()) network->OnServerErrorShutdown.FireIsolated(reason);
    } else {
        ZBLog::LogInfo("Server quitting (%): %", reasonCode, reason);
    }
    OnCleanup.FireIsolated();
    OnRecycle.FireIsolated();
    Engine::Quit(error ? 1 : 0);
}

float ServerLifeCycle::WallTime() {
    const auto& settings = PlayFabServerSettings::Instance;
    // With a ClockSpeed of 2, 60 engine seconds count as 30. Without settings the divisor is 1.
    return Time::RealNow() / (settings ? settings->ClockSpeed : 1);
}

void FailsafeKill::Describe(Type<FailsafeKill>& type) { type.Field<&FailsafeKill::timeout>("timeout"); }

void FailsafeKill::OnCreate() {
    ZBBehaviour::OnCreate();
    const auto& settings = PlayFabServerSettings::Instance;
    // A server without a lobby id gets no deadline and is not registered as a singleton.
    if (!settings || !settings->IsPlayFabServer()) return SetEnabled(false);
    GetObject().KeepAcrossScenes();
    killTime = ServerLifeCycle::WallTime() + timeout;
    Singletons().Register(this);
}

void FailsafeKill::OnFrame() {
    if (ServerLifeCycle::WallTime() <= killTime) return;
    SetEnabled(false);
    ServerLifeCycle::ServerQuit(LogFormatter::Format("Server failed to initialize after % seconds!", timeout),
                                "failed-to-initialize", true);
}

void FailsafeKill::Initialized() {
    LogInfo("Server completely initialized, cancelling failsafe kill.");
    SetEnabled(false);
}

}  // namespace tarnex
