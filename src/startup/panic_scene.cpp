/*
 * Tears the running game down and starts it again from scene 0. One sequence, begun when the scene
 * starts, releases assets, records the restart, empties the registries, destroys the active
 * objects and loads the scene. Assets and analytics come first because both are reached through
 * the singletons that are cleared next. Exceptions from asset clean-up, analytics and audio are
 * logged, so that they can't stop the restart.
 */
#include "startup/panic_scene.h"

#include "battle/entities/asset_manager.h"
#include "metagame/analytics/bi_manager.h"
#include "services/audio/audio_manager.h"
#include "startup/backend/playfab_www.h"
#include "startup/game_restart_manager.h"
#include "utilities/activator.h"
#include "utilities/scene_elements.h"

namespace tarnex {
namespace {

constexpr float kSettleSeconds = 1;
constexpr std::string_view kCameraName = "RestartSceneCamera";

// Lists parents before their children. An inactive object is skipped with everything under it, so
// an active child of an inactive parent isn't found.
void CollectActive(std::span<Object* const> objects, std::vector<Ref<Object>>& found) {
    for (Object* object : objects) {
        if (!object->ActiveSelf()) continue;
        found.emplace_back(object);
        CollectActive(object->Children(), found);
    }
}

}  // namespace

TARNEX_REGISTER(PanicScene);

void PanicScene::Describe(Type<PanicScene>& type) {
    type.Field<&PanicScene::DetailedLogging>("DetailedLogging")
        .Field<&PanicScene::RestartPauseTime>("RestartPauseTime");
}

void PanicScene::OnStart() { StartSequence(AnnihilateTheGameWorld()); }

Sequence PanicScene::AnnihilateTheGameWorld() {
    CleanUpAssets();
    co_await NextFrame();
    ClearRegistries();
    // In real time, since a battle may have been left with its clock slowed or stopped.
    co_await RealSeconds(kSettleSeconds);
    DestroyObjects();
    co_await RealSeconds(RestartPauseTime);
    StartOver();
}

void PanicScene::CleanUpAssets() {
    LogStep("Clean up asset bundles and open assets");
    try {
        if (const auto assets = Singletons().TryGet<AssetManager>()) assets->CleanUp();
    } catch (const std::exception& error) {
        LogInfo("%", error);
    }
    Assets::UnloadUnused();
}

void PanicScene::ClearRegistries() {
    try {
        const auto manager = Singletons().TryGet<GameRestartManager>();
        if (const auto analytics = Singletons().TryGet<BIManager>()) {
            // With no manager to ask, the restart is recorded as a GameError.
            analytics->RecordGameRestart(manager ? manager->LastRestartCause : RestartCause::GameError);
        }
    } catch (const std::exception& error) {
        LogInfo("%", error);
    }
    LogStep("Reset Singleton System");
    Singletons::MainInstance().Clear();
    SceneElements::Clear();
    ActivationWrapper::Reset();
    Activator::Reset();
}

void PanicScene::DestroyObjects() {
    LogStep("Find All game objects and destroy them");
    std::vector<Ref<Object>> objects;
    CollectActive(Scenes::Roots(), objects);
    LogStep("% active game objects found", objects.size());
    int destroyed = 0;
    for (const Ref<Object>& object : objects) {
        // Spares this object's own tree, which is running the sequence, and the tree of the
        // restart camera.
        if (&object->Root() == &GetObject() || object->Root().Name() == kCameraName) continue;
        LogStep("Destroying %", object->Name());
        Destroy(object);
        ++destroyed;
    }
    LogStep("% objects destoryed", destroyed);
    LogStep("Force garbage collection");
    Assets::UnloadUnused();
}

void PanicScene::StartOver() {
    // Static, so it would outlive the scene load and carry over into the new start.
    PlayFabWww::CriticalShutdown = false;
    try {
        AudioManager::StopAll();
    } catch (const std::exception& error) {
        LogError("Error stopping audio: %", error);
    }
    // A clock that a battle left slowed or stopped mustn't carry over either.
    Time::SetScale(1);
    Scenes::Load(0);
}

}  // namespace tarnex
