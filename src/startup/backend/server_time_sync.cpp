/*
 * Asks the backend for its time after login and hands the answer to the metagame's clock. OnStart
 * waits for the login, OnPlayerLogin for the version manager, and then SyncTime calls LoadTime in
 * an endless loop. Coming back from a pause calls LoadTime as well. timeLoadInProgress keeps two
 * requests from overlapping, so both Success and Error have to clear it.
 */
#include "startup/backend/server_time_sync.h"

#include "battle/match/app.h"
#include "metagame_rules/host.h"
#include "startup/backend/version_manager.h"
#include "startup/backend/versioned_cloud_script.h"
#include "startup/login/player_login.h"

namespace tarnex {

TARNEX_REGISTER(ServerTimeSync);

void ServerTimeSync::Describe(Type<ServerTimeSync>& type) {
    type.Field<&ServerTimeSync::serverTimeCheckTime>("serverTimeCheckTime")
        .SingletonRef<&ServerTimeSync::versionedCloudScript>("versionedCloudScript");
}

void ServerTimeSync::OnStart() {
    // A game server never asks for the time.
    if (!App::IsServer()) Singletons().Get<PlayerLogin>()->OnPlayerLogin += {this, &ServerTimeSync::OnPlayerLogin};
}

void ServerTimeSync::OnPause(bool paused) {
    if (!paused && lastSuccessfulTimeSync) LoadTime();
}

void ServerTimeSync::OnPlayerLogin() {
    Singletons().Depend<VersionManager>(
        this, [this](Ref<VersionManager> manager) { manager->OnReady += {this, &ServerTimeSync::StartSyncing}; });
}

void ServerTimeSync::StartSyncing() { StartSequence(SyncTime()); }

Sequence ServerTimeSync::SyncTime() {
    while (true) {
        LoadTime();
        co_await Seconds(serverTimeCheckTime);
    }
}

void ServerTimeSync::LoadTime() {
    if (timeLoadInProgress) {
        LogWarning("time load already in progress");
        return;
    }
    // With the default of 60, a sync that succeeded 20 seconds ago stops the request here. A
    // failed load leaves lastSuccessfulTimeSync alone, so it doesn't delay the next try.
    if (lastSuccessfulTimeSync && Time::Now() - *lastSuccessfulTimeSync < serverTimeCheckTime) return;

    // Set before the call, so that an answer that came at once would still clear it.
    timeLoadInProgress = true;
    versionedCloudScript->ExecuteCloudScript({.FunctionName = "getTime"}, {this, &ServerTimeSync::Success},
                                             {this, &ServerTimeSync::Error});
}

void ServerTimeSync::Success(const ExecuteCloudScriptResult& result) {
    // A function that threw on the backend arrives here too, and the clock then keeps its earlier
    // setting.
    if (result.Error || !result.FunctionResult.IsInt()) {
        Error({.ErrorMessage = result.Error ? result.Error->Message : "The answer holds no time."});
        return;
    }
    TarnexMetagame::TimeUtil::SetServerTime(static_cast<int>(result.FunctionResult.AsInt64()));
    lastSuccessfulTimeSync = Time::Now();
    timeLoadInProgress = false;
}

void ServerTimeSync::Error(const PlayFabError& error) {
    LogError("Failed to load time : %", error.ToJson());
    timeLoadInProgress = false;
}

}  // namespace tarnex
