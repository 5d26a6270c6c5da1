#pragma once

#include "metagame_rules/protocol/backend_records.h"
#include "startup/backend/version_matrix.h"
#include "startup/loading/loading_blocker.h"

namespace tarnex {

class BIManager;

TARNEX_ENUM(CloudScriptRevisionOption, Live, Latest, Specific);

/// The gate that lets only a client through which the backend still serves. It shares the login's object.
class VersionManager : public LoadingBlocker, public Singleton {
public:
    static void Describe(Type<VersionManager>& type);

    [[nodiscard]] CloudScriptRevisionOption CloudScriptMode() const { return cloudScriptMode; }
    [[nodiscard]] int CloudScriptSpecificVersion() const { return cloudScriptVersionOverride; }

    /// Its `Current` is set from `OnReady` on.
    VersionMatrix GameVersion;

private:
    void OnCreate() override;
    void EvaluateClientVersion();
    Sequence LoadVersionMatrix();
    void OnLoadFailed(const std::string& reason);
    void OnLoadSucceeded();
    void OnRetryRequest();
    void OnInitiateUpgrade();
    void Finish();

    /// The store page that the upgrade button opens.
    std::string googlePlayLink;
    float dataLoadTimeout = 20;
    CloudScriptRevisionOption cloudScriptMode = CloudScriptRevisionOption::Live;
    int cloudScriptVersionOverride = 0;
    std::string serverVersionOverride;
    Ref<BIManager> biManager;
};

}  // namespace tarnex
