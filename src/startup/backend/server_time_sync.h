#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class VersionedCloudScript;
struct ExecuteCloudScriptResult;
struct PlayFabError;

/// Keeps the metagame's clock on the backend's time, whatever the device's clock says.
class ServerTimeSync : public ZBBehaviour {
public:
    static void Describe(Type<ServerTimeSync>& type);

private:
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnPlayerLogin();
    void StartSyncing();
    Sequence SyncTime();
    void LoadTime();
    void Success(const ExecuteCloudScriptResult& result);
    void Error(const PlayFabError& error);

    float serverTimeCheckTime = 60;
    std::optional<float> lastSuccessfulTimeSync;
    Ref<VersionedCloudScript> versionedCloudScript;
    bool timeLoadInProgress = false;
};

}  // namespace tarnex
