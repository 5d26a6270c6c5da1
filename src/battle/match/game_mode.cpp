/*
 * Describes the settings of a game mode and keeps the chosen mode in one object that outlives
 * scene changes. A choice made by id is looked up in the configured list and handed to the
 * overload that takes a mode, which stores it and fires OnGameModeDecided.
 */
#include "battle/match/game_mode.h"

#include "battle/match/app.h"
#include "battle/match/stats/stat.h"
#include "localization/localization_ids.h"

namespace tarnex {

TARNEX_REGISTER(GameMode);
TARNEX_REGISTER(ScriptableGameModeArray);
TARNEX_REGISTER(GameModeSync);

void GameMode::Describe(Type<GameMode>& type) {
    type.Field<&GameMode::Id>("Id")
        .Field<&GameMode::Players>("Players")
        .Field<&GameMode::Prefabs>("Prefabs")
        .Field<&GameMode::LoadingMessageId>("LoadingMessageId")
        .Field<&GameMode::EnabledAnalytics>("EnabledAnalytics")
        .Field<&GameMode::GameStats>("GameStats")
        .Field<&GameMode::SupportsCanceling>("SupportsCanceling")
        .Field<&GameMode::InstantlyLoadAssetBundles>("InstantlyLoadAssetBundles")
        .Field<&GameMode::RequireAllAssetsDownloaded>("RequireAllAssetsDownloaded")
        .Field<&GameMode::AllowMapSelection>("AllowMapSelection")
        .Field<&GameMode::GenerateAiName>("GenerateAiName")
        .Field<&GameMode::EnableChat>("EnableChat")
        .Field<&GameMode::DoFastEntrance>("DoFastEntrance")
        .Field<&GameMode::ShowBattleMessage>("ShowBattleMessage")
        .Field<&GameMode::ShowInactiveTurretNotifications>("ShowInactiveTurretNotifications")
        .Field<&GameMode::ShowLeagueInLoadingScreen>("ShowLeagueInLoadingScreen")
        .Field<&GameMode::DoMusic>("DoMusic");
}

void GameModeSync::Describe(Type<GameModeSync>& type) {
    type.Field<&GameModeSync::gameModes>("gameModes").Field<&GameModeSync::tutorialMode>("tutorialMode");
}

void GameModeSync::OnCreate() {
    ZBBehaviour::OnCreate();
    // The object is kept across scenes, so a scene that brings its own copy would make a second
    // one. The registered copy stays, with the mode it holds, and the newcomer destroys its
    // object.
    if (Singletons().IsRegistered<GameModeSync>()) {
        Destroy(&GetObject());
    } else {
        Singletons().Register(this);
        GetObject().KeepAcrossScenes();
    }
}

void GameModeSync::OnDestroy() { Singletons().Withdraw(this); }

void GameModeSync::SetGameMode(const Ref<tarnex::GameMode>& mode) {
    // Once a mode is decided, a server silently ignores further ones, while a client goes on to
    // store the newer.
    if (OnGameModeDecided.Fired() && App::IsServer()) return;
    Assert(mode, "'%' is not a valid game mode!", mode);
    // Stored before the event fires, so listeners that read the mode back already find the new
    // one.
    gameMode = mode;
    OnGameModeDecided.Fire(gameMode);
}

void GameModeSync::SetGameMode(std::string_view id) {
    const Ref<tarnex::GameMode> mode = FindGameMode(id);
    // The lookup comes before the check for a decided mode, so an unknown id fails even on a
    // server that would have ignored the change.
    Assert(mode, "Couldn't find a game mode with the name %", id);
    SetGameMode(mode);
}

Ref<GameMode> GameModeSync::FindGameMode(std::string_view id) const {
    // The first mode with the id wins if two share it; no match gives null, which the caller has
    // to handle.
    const auto found = std::ranges::find_if(gameModes, [id](const auto& mode) { return mode->Id == id; });
    return found == gameModes.end() ? nullptr : *found;
}

}  // namespace tarnex
