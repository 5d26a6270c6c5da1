/*
 * Sends cloud script calls to PlayFab with the client's platform, version and script revision
 * filled in. ExecuteCloudScript wraps each call in a closure, which WhenVersionIsReady ties to the
 * OnReady of VersionManager. The version table is read inside that closure, because `Current` is
 * set only by then. Results and errors pass through LogRequestResult and LogRequestError on their
 * way to the caller's callbacks.
 */
#include "startup/backend/versioned_cloud_script.h"

#include "foundation/extensions.h"
#include "platform/playfab_client_api.h"
#include "startup/backend/playfab_data_source.h"
#include "startup/backend/version_manager.h"

namespace tarnex {

TARNEX_REGISTER(VersionedCloudScript);

void VersionedCloudScript::Describe(Type<VersionedCloudScript>& type) {
    type.SingletonRef<&VersionedCloudScript::versionManager>("versionManager");
}

void VersionedCloudScript::OnCreate() {
    ZBBehaviour::OnCreate();
    // Registration waits for the data source setter, so code that depends on this singleton
    // doesn't get it earlier.
    Singletons().Depend<PlayFabDataSourceSetter>(this, &VersionedCloudScript::Initialize);
}

void VersionedCloudScript::OnDestroy() { Singletons().Withdraw(this); }

void VersionedCloudScript::Initialize() {
    Singletons().Register(this);
    // This request is never sent. It goes through SetVersion so that the log shows the same choice
    // that real calls get.
    const auto logRevision = [this] {
        ExecuteCloudScriptRequest request;
        SetVersion(request);
        LogInfo("Using CloudScript version %, %", request.RevisionSelection, request.SpecificRevision);
    };
    WhenVersionIsReady({this, logRevision});
}

void VersionedCloudScript::WhenVersionIsReady(Callback<> callback) {
    // Each call subscribes anew, so this relies on OnReady also running callbacks that are added
    // after it fired.
    Singletons().Depend<VersionManager>(this,
                                        [callback](Ref<VersionManager> manager) { manager->OnReady += callback; });
}

void VersionedCloudScript::ExecuteCloudScript(ExecuteCloudScriptRequest request, ResultCallback resultCallback,
                                              ErrorCallback errorCallback, std::string customData,
                                              HttpHeaders extraHeaders) {
    // Works on copies, since the caller's arguments may be gone when it runs, and is mutable
    // because it fills in its own `request`.
    const auto send = [=, this]() mutable {
        request.FunctionParameter = ApplyTitleDataVersion(request.FunctionParameter);
        SetVersion(request);
        request.GeneratePlayStreamEvent = true;
        // The error handler copies `request` after SetVersion, so its log names the revision that
        // was really asked for.
        PlayFabClientAPI::Call(
            request,
            {this, [=, this](const ExecuteCloudScriptResult& result) { LogRequestResult(result, resultCallback); }},
            {this, [=, this](const PlayFabError& error) { LogRequestError(request, error, errorCallback); }},
            customData, extraHeaders);
    };
    WhenVersionIsReady({this, send});
}

Json VersionedCloudScript::ApplyTitleDataVersion(Json parameter) const {
    // A caller opts in by including either key, even when empty: {"Id": 5} returns untouched,
    // while {"Platform": "", "Version": ""} gets both values. A value that is already filled in
    // stays.
    if (!parameter.IsNull() && !parameter.Has("Platform") && !parameter.Has("Version")) return parameter;
    if (parameter.GetString("Platform").empty()) parameter["Platform"] = VersionMatrix::MyPlatform();
    if (parameter.GetString("Version").empty())
        parameter["Version"] = versionManager->GameVersion.Current.value().version;
    return parameter;
}

void VersionedCloudScript::SetVersion(ExecuteCloudScriptRequest& request) const {
    using enum CloudScriptRevisionOption;
    const CloudScriptRevisionOption mode = versionManager->CloudScriptMode();
    // If the client's row has cloudScript 42, Live sends Specific with 42. Latest leaves
    // SpecificRevision as it came.
    request.RevisionSelection = mode == Latest ? Latest : Specific;
    // "Live" means the revision that the version table gives this client, not whichever the backend calls live.
    if (mode == Live) request.SpecificRevision = versionManager->GameVersion.Current.value().cloudScript;
    if (mode == Specific) request.SpecificRevision = versionManager->CloudScriptSpecificVersion();
}

void VersionedCloudScript::LogRequestResult(const ExecuteCloudScriptResult& result,
                                            const ResultCallback& callback) const {
    const auto line = [](const LogStatement& log) { return "[" + log.Level + "] " + log.Message + "\n"; };
    LogInfo("%: %", result.FunctionName, StringSeparate(result.Logs, line, ", "));
    // The callback also gets results with `Error` set, so callers must look at that before they
    // read FunctionResult.
    callback(result);
    if (const auto& error = result.Error) {
        LogError("CloudScript Error: %: %\n%", error->Error, error->Message, error->StackTrace);
    }
}

void VersionedCloudScript::LogRequestError(const ExecuteCloudScriptRequest& request, const PlayFabError& error,
                                           const ErrorCallback& callback) const {
    if (error.Error == PlayFabErrorCode::CloudScriptNotFound) {
        LogError("Couldn't find cloudscript function % in version %", request.FunctionName, request.SpecificRevision);
    }
    LogError("%", error.GenerateErrorReport());
    callback(error);
}

}  // namespace tarnex
