/*
 * Holds the client at the loading gate after login until the version table shows whether this
 * build may play. LoadVersionMatrix fills GameVersion and waits for its outcome, and
 * OnLoadSucceeded then chooses between a maintenance notice, a forced upgrade, an optional upgrade
 * and going straight on. Finish opens the gate through Ready; maintenance and a forced upgrade
 * don't lead there. A failed load shows a dialog whose callback starts the load again.
 */
#include "startup/backend/version_manager.h"

#include "base/child_process.h"
#include "metagame/analytics/bi_manager.h"
#include "startup/login/player_login.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

// Shared by EvaluateClientVersion and Finish, so that the start and the end of the step carry the
// same name.
constexpr const char* kInitStep = "VersionDataLoad";

}  // namespace

TARNEX_REGISTER(VersionManager);

void VersionManager::Describe(Type<VersionManager>& type) {
    type.Field<&VersionManager::googlePlayLink>("googlePlayLink")
        .Field<&VersionManager::dataLoadTimeout>("dataLoadTimeout")
        .Field<&VersionManager::cloudScriptMode>("cloudScriptMode")
        .Field<&VersionManager::cloudScriptVersionOverride>("cloudScriptVersionOverride")
        .Field<&VersionManager::serverVersionOverride>("serverVersionOverride")
        .SingletonRef<&VersionManager::biManager>("biManager");
}

void VersionManager::OnCreate() {
    LoadingBlocker::OnCreate();
    // Others can find the manager from here on, well before the version is known. Whoever needs
    // `Current` has to wait for OnReady as well.
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
    GetComponent<PlayerLogin>()->OnPlayerLogin += {this, &VersionManager::EvaluateClientVersion};
}

void VersionManager::EvaluateClientVersion() {
    biManager->RecordGameInitStepStart(kInitStep);
    StartSequence(LoadVersionMatrix());
}

// Repeats the load without recording another step start, so one init step covers the failed tries
// too.
void VersionManager::OnRetryRequest() { StartSequence(LoadVersionMatrix()); }

Sequence VersionManager::LoadVersionMatrix() {
    using enum VersionMatrix::LoadState;
    StartTimer();
    const float startTime = Time::RealNow();
    // A fresh table keeps the flags, `Current` and error text of an earlier try out of this one.
    GameVersion = {};
    GameVersion.InitiateLoadFromPlayFab();
    co_await Until([&] { return GameVersion.Status() != LOADING || Time::RealNow() - startTime > dataLoadTimeout; });

    if (GameVersion.Status() == SUCCESS) {
        biManager->RecordLoadingTime("VersionData", Time::RealNow() - startTime);
        OnLoadSucceeded();
    } else {
        // A status that is still LOADING here means that the wait above ended by dataLoadTimeout,
        // which leaves no message of its own.
        OnLoadFailed(GameVersion.Status() == ERROR ? GameVersion.ErrorMessage() : "request timed out");
    }
}

void VersionManager::OnLoadFailed(const std::string& reason) {
    LogError("VERSION LOAD FAIL: %", reason);
    ShowInformationModal(InformationModalType::VersionDataLoadFailure, {{this, &VersionManager::OnRetryRequest}});
}

void VersionManager::OnLoadSucceeded() {
    std::optional<VersionEntry>& current = GameVersion.Current;
    if (current) LogInfo("Version matrix loaded correctly: %, server %", current->version, current->compatibleServer);

    const Callback<> upgrade(this, &VersionManager::OnInitiateUpgrade);
    // Maintenance is tested first and so wins over any upgrade. `current` is empty when an upgrade
    // is required, since Select returns before setting it.
    if (current && current->downForMaintenance) {
        LogInfo("Current version is down for maintinence");
        ShowInformationModal(InformationModalType::DownForMaintenance, {});
    } else if (GameVersion.RequiresUpgrade) {
        // Has to be tested before NewVersionAvailable: Select sets both flags for a client that is
        // too old, and the optional dialog would let it through to Finish.
        LogInfo("Existing client requires an upgrade");
        ShowInformationModal(InformationModalType::ForceClientUpgrade, {upgrade});
    } else if (GameVersion.NewVersionAvailable) {
        LogInfo("New client release available, show warning");
        ShowInformationModal(InformationModalType::ClientUpgradeAvailable,
                             {upgrade, Callback<>(this, &VersionManager::Finish)});
    } else {
        if (Engine::Flags().development && !serverVersionOverride.empty()) {
            LogInfo("Overriden Compatible Server to %", serverVersionOverride);
            // `current` holds a value here: the load succeeded and no upgrade is required, so
            // Select found this client's row.
            current->compatibleServer = serverVersionOverride;
        }
        Finish();
    }
}

void VersionManager::OnInitiateUpgrade() {
    LogInfo("Trigger navigation to the Platform store to the games homepage");
    if (!googlePlayLink.empty()) OpenLink(googlePlayLink);
    // The offer has closed and the gate is still shut, so without this the player would be left with no way on.
    if (!GameVersion.RequiresUpgrade) OnLoadSucceeded();
}

void VersionManager::Finish() {
    biManager->RecordGameInitStepEnd(kInitStep);
    Ready();
}

}  // namespace tarnex
