#pragma once

#include "foundation/zb_behaviour.h"
#include "platform/playfab_http.h"

namespace tarnex {

class VersionManager;

/// The one road to the backend's functions. Calls wait for the version check, and carry the client's version.
class VersionedCloudScript : public ZBBehaviour, public Singleton {
public:
    using ResultCallback = Callback<const ExecuteCloudScriptResult&>;
    using ErrorCallback = Callback<const PlayFabError&>;

    static void Describe(Type<VersionedCloudScript>& type);

    /// A function that ran and threw still answers through `resultCallback`, with `Error` set. The result's
    /// `FunctionResult` is JSON, which the caller reads as its own record.
    void ExecuteCloudScript(ExecuteCloudScriptRequest request, ResultCallback resultCallback = {},
                            ErrorCallback errorCallback = {}, std::string customData = {},
                            HttpHeaders extraHeaders = {});

    /// Fills an empty "Platform" and "Version" in the JSON of a `CloudScriptRequest`, and makes one of null. Any other
    /// parameter stays as it is.
    [[nodiscard]] Json ApplyTitleDataVersion(Json parameter) const;
    void SetVersion(ExecuteCloudScriptRequest& request) const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Initialize();
    void WhenVersionIsReady(Callback<> callback);
    void LogRequestResult(const ExecuteCloudScriptResult& result, const ResultCallback& callback) const;
    void LogRequestError(const ExecuteCloudScriptRequest& request, const PlayFabError& error,
                         const ErrorCallback& callback) const;

    Ref<VersionManager> versionManager;
};

}  // namespace tarnex
