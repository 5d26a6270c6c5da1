#pragma once

#include <string>
#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "services/spawning.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

class ContentId;
class StatTable;

/// One kind of match.
class GameMode : public ZBScriptableObject {
public:
    static void Describe(Type<GameMode>& type);

    /// What the matchmaker and the server know the mode by.
    std::string Id;
    int Players = 2;
    /// What the battle scene spawns for this mode.
    std::vector<PrefabSpawnEntry> Prefabs;
    Ref<ContentId> LoadingMessageId;
    bool EnabledAnalytics = false;
    /// The numbers at the top of every stat chain of the match.
    Ref<StatTable> GameStats;
    bool SupportsCanceling = false;
    bool InstantlyLoadAssetBundles = false;
    bool RequireAllAssetsDownloaded = false;
    bool AllowMapSelection = false;
    bool GenerateAiName = false;
    bool EnableChat = false;
    bool DoFastEntrance = false;
    bool ShowBattleMessage = false;
    bool ShowInactiveTurretNotifications = false;
    bool ShowLeagueInLoadingScreen = false;
    bool DoMusic = false;
};

class ScriptableGameModeArray final : public ScriptableArray<GameMode> {};
using GameModeEvent = SerializableEvent<Ref<GameMode>>;
using EngineEvent_GameMode = WiredEvent<Ref<GameMode>>;

/// Holds the mode of one match. A client makes it in the menu, and it survives into the battle.
class GameModeSync : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<GameModeSync>& type);

    /// None until it is decided.
    [[nodiscard]] const Ref<tarnex::GameMode>& GameMode() const { return gameMode; }
    /// The server keeps its first decision.
    void SetGameMode(const Ref<tarnex::GameMode>& mode);
    void SetGameMode(std::string_view id);
    /// None for an unknown id.
    [[nodiscard]] Ref<tarnex::GameMode> FindGameMode(std::string_view id) const;
    [[nodiscard]] bool IsTutorial() const { return gameMode && gameMode == tutorialMode; }

    OneTimeEvent<Ref<tarnex::GameMode>> OnGameModeDecided;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<tarnex::GameMode> gameMode;
    std::vector<Ref<tarnex::GameMode>> gameModes;
    Ref<tarnex::GameMode> tutorialMode;
};

}  // namespace tarnex
