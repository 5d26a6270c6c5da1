/*
 * Fetches the player's state from the backend and makes it the game's. Once VersionManager is
 * ready, ClientPlayerLoader calls the cloud script getPlayerData, turns the answer into a Player,
 * has PlayerLoader ready it, publishes it and only then calls Ready. An answer that can't be used
 * is logged and leads to a modal that restarts the game. The player and its event are static, so
 * Forget has to clear them, both on destruction and at the reset phase.
 */
#include "metagame/client_player_loader.h"

#include "base/files.h"
#include "foundation/extensions.h"
#include "foundation/logging/developer_option.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame_rules/host.h"
#include "metagame_rules/title_content.h"
#include "startup/backend/version_manager.h"
#include "startup/backend/versioned_cloud_script.h"
#include "startup/game_restart_manager.h"
#include "startup/login/player_login.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

constexpr const char* kInitStep = "PlayerDataLoad";

const FrameTask kForget(Phase::Reset, &ClientPlayerLoader::Forget);

}  // namespace

TARNEX_REGISTER(PlayerLoader);

void PlayerLoader::Describe(Type<PlayerLoader>& type) { type.Field<&PlayerLoader::localData>("localData"); }

// The local content has to go in before Init, so that Init already works with the replaced title
// data. Without the option, or with it off, the backend's data stays.
void PlayerLoader::LoadPlayer(TarnexMetagame::Player& player) const {
    if (localData && localData->Value()) LoadLocal(player);
    player.Init();
}

void PlayerLoader::LoadLocal(TarnexMetagame::Player& player) {
    const auto local = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
    // Works on a copy, so anyone else who holds the old title data sees no change. Only the
    // entities and their stats are swapped; the rest, such as Crates, is still the backend's.
    auto title = std::make_shared<TarnexMetagame::TitleData>(*player.TitleData);
    title->Entities = local.title.Entities;
    title->EntityStats = local.title.EntityStats;
    player.TitleData = std::move(title);
}

TARNEX_REGISTER(ClientPlayerLoader);

void ClientPlayerLoader::Describe(Type<ClientPlayerLoader>& type) {
    type.ComponentRef<&ClientPlayerLoader::loader>("loader")
        .SingletonRef<&ClientPlayerLoader::login>("login")
        .SingletonRef<&ClientPlayerLoader::versionedCloudScript>("versionedCloudScript")
        .SingletonRef<&ClientPlayerLoader::biManager>("biManager");
}

// Stores the player before the event fires, so that a listener which calls Player() already gets
// it.
void ClientPlayerLoader::Publish(PlayerPtr loaded) {
    player = std::move(loaded);
    OnPlayerLoaded.FireSlowSafe(player);
}

// A fresh event drops the old listeners along with the fact that it fired, so the next load can
// announce its player again.
void ClientPlayerLoader::Forget() {
    player.reset();
    OnPlayerLoaded = {};
}

void ClientPlayerLoader::OnStart() {
    Singletons().Depend<VersionManager>(this, [this](Ref<VersionManager> manager) {
        manager->OnReady += {this, &ClientPlayerLoader::OnVersionLoaded};
    });
}

void ClientPlayerLoader::OnVersionLoaded() {
    StartTimer();
    startTime = Time::RealNow();
    biManager->RecordGameInitStepStart(kInitStep);

    ExecuteCloudScriptRequest request{.FunctionName = "getPlayerData",
                                      .FunctionParameter = TarnexMetagame::CloudScriptRequest().ToJson()};
    request.FunctionParameter.Set("SetupPlayerData", login->NewlyCreated());
    request.Critical = true;
    versionedCloudScript->ExecuteCloudScript(request, {this, &ClientPlayerLoader::OnResult},
                                             {this, &ClientPlayerLoader::OnError});
}

void ClientPlayerLoader::OnResult(const ExecuteCloudScriptResult& result) {
    LogDebug("Loading player '%' from playfab: %", login->PlayfabID(),
             StringSeparate(result.Logs, [](const LogStatement& log) { return log.Message; }, ", "));
    // Stays local until both steps below have succeeded, so a failure halfway never publishes a
    // partly loaded player.
    PlayerPtr loaded;
    try {
        Check(!result.Error && result.FunctionResult.IsObject(), "The answer holds no player.");
        loaded = TarnexMetagame::Player::FromWire(result.FunctionResult);
        loader->LoadPlayer(*loaded);
    } catch (const Failure& failure) {
        // The call itself went through, so the transport offers no restart.
        OnError({.ErrorMessage = failure.what()});
        ShowInformationModal(InformationModalType::CriticalError, {{this, &ClientPlayerLoader::RestartGame}});
        return;
    }
    LogInfo("The player is set.");
    // Listeners run before Ready, so whatever waits for this gate finds the player set and
    // announced.
    Publish(std::move(loaded));
    Ready();
    biManager->RecordLoadingTime(kInitStep, Time::RealNow() - startTime);
    biManager->RecordGameInitStepEnd(kInitStep);
}

// Only logs. OnResult also calls this for an unusable answer, and then shows the modal itself.
void ClientPlayerLoader::OnError(const PlayFabError& error) {
    LogError("Error getting player data! %", error.GenerateErrorReport());
}

void ClientPlayerLoader::RestartGame() {
    Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::GameError);
}

TARNEX_REGISTER(ServerPlayerLoader);

void ServerPlayerLoader::Describe(Type<ServerPlayerLoader>& type) {
    type.Field<&ServerPlayerLoader::statsdSuffix>("statsdSuffix").Field<&ServerPlayerLoader::attempts>("attempts");
}

TARNEX_REGISTER(ClearSingletonsDepends);

// The call names no owner, so it also drops waits that other objects opened before this one was
// created.
void ClearSingletonsDepends::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().ClearDepends();
}

}  // namespace tarnex
