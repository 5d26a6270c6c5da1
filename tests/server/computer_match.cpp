/*
 * Sets up a complete battle between two computer players inside the test process and steps it at
 * the fixed frame time. The constructor loads the services and the battle scene, seats both sides,
 * picks mode and map, and spawns the players; after that the battle moves on only through RunUntil
 * and PlayOut. Spawning a player wakes its computer and subscribes to its dropped cards, which is
 * how the tallies fill. The sides are told apart by the ids "LEFT" and "RIGHT".
 */
#include "server/computer_match.h"

#include "base/files.h"
#include "battle/entities/entity.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/towers/abilities/ability_manager.h"
#include "engine/net/net_manager.h"
#include "engine/scene/content.h"
#include "metagame_rules/title_content.h"
#include "server/ai/computer_opponent.h"
#include "server/battle_data_loader.h"

namespace tarnex {

namespace {

/// The server without its lobby, its ports and its reports.
constexpr const char* kServices = R"({"children": {
    "GameMode": {"extends": "Matchmaking/GameMode"},
    "Server": {"components": {
        "TimerUtility": {}, "PermaRoutine": {}, "BattleDataLoader": {}, "AssetManager": {},
        "SkinManager": {"allSkins": "AllSkins"}, "StatRegistry": {}, "EntityDB": {}, "PlayerEntityDecks": {}}}
}})";
constexpr float kFrame = Time::kFixedStep;
constexpr float kLongestMatch = 330;

// Loaded once per process and shared by all matches; Seat copies the title before an account gets
// it.
const TarnexMetagame::TitleContent& Shipped() {
    static const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
    return content;
}

template <class T>
Ref<T> Service() {
    return Singletons::MainInstance().Get<T>();
}

}  // namespace

const TarnexMetagame::TitleData& ComputerMatch::Title() { return Shipped().title; }

LerpedAIDifficulty ComputerMatch::AtRating(int rating) {
    return LerpedAIDifficulty::ForRating(Title().AIDifficulties, rating);
}

// The random seed is set before anything else runs, so the draws made in setup depend on it too.
// The seats and the game mode must come before LoadBattleData, which takes the list of players and
// the dereferenced mode.
ComputerMatch::ComputerMatch(const std::string& map, const Contestant& left, const Contestant& right,
                             std::uint64_t seed)
    : seeded(seed) {
    LoadScenes();
    // The first to be spawned plays on the right.
    Seat(right, "RIGHT");
    Seat(left, "LEFT");
    Service<GameModeSync>()->SetGameMode("versus");
    Service<BattleDataLoader>()->LoadBattleData(*Service<GameModeSync>()->GameMode(), players->Players);
    Service<MapSelector>()->ServerSetMap(map);
    Check(RunUntil([] { return Service<MapSelector>()->OnMapSpawned.Fired(); }, 5), "The map wasn't spawned.");
    Engine::Step(kFrame);
    Service<GameLifeCycle>()->StartEntrance();
    for (const PlayerEntryPtr& entry : players->Players) Service<PlayerSpawner>()->SpawnPlayer(entry);
    Engine::Step(kFrame);
}

// The engine is reset while players and lifetime still exist, since members are destroyed only
// after this body. The roots then drop the temporary folder, which goes away with extraContent.
ComputerMatch::~ComputerMatch() {
    Engine::Reset();
    Content::SetRoots({Paths::Content()});
}

void ComputerMatch::LoadScenes() {
    WriteFileAtomically(extraContent.Path() / "scenes/Services.json", kServices, FileKind::Derived);
    Content::SetRoots({Paths::Content(), extraContent.Path()});
    App::MarkAsDedicatedServer();
    NetServer::StartOffline();
    players = std::make_unique<PlayFabPlayers>();
    Scenes::Load("Services");
    Engine::Step(kFrame);
    // Without this the change to "Battle" would take the services away with their scene.
    for (Object* root : Scenes::Roots()) root->KeepAcrossScenes();
    NetServer::ChangeScene("Battle");
    Engine::Step(kFrame);
    Engine::Step(kFrame);
}

void ComputerMatch::Seat(const Contestant& contestant, const std::string& id) {
    const auto beginner =
        TarnexMetagame::Player::New(Shipped().newAccount, std::make_shared<TarnexMetagame::TitleData>(Title()));
    beginner->Init();
    const auto account = ComputerPlayer::Make(*beginner, contestant.deck, contestant.difficulty);
    account->AccountInfo.PlayFabId = id;

    const auto entry = players->Players.emplace_back(std::make_shared<PlayerEntry>(id, account));
    entry->IsAi = true;
    // The handler keeps a reference into the entry, so the entry has to stay in Players for as
    // long as it can spawn.
    entry->OnSpawn.Add(&lifetime, [this, &seat = *entry, difficulty = contestant.difficulty](Ref<Object> player) {
        ComputerOpponent::Wake(*seat.UserObject, difficulty);
        Watch(player);
    });
}

void ComputerMatch::Watch(const Ref<Object>& player) {
    const TeamID team = player->GetComponent<Team>()->TeamIdentifier();
    player->GetComponent<EntityHandManager>()->OnEntityDropped.Add(
        &lifetime, [this, team](const Ref<Object>& entity, const EntityPtr& card) {
            // Counts go by card id, so two towers of one kind add to the same number, both here
            // and for their shots.
            ++tallies[team].played[card->ID()];
            if (const Ref<AbilityManager> ability = entity->GetComponent<AbilityManager>()) {
                ability->OnAbilityActivate.Add(&lifetime, [this, team, id = card->ID()] { ++tallies[team].fired[id]; });
            }
        });
}

// The condition is checked before each step and once more after the last: a time worth three
// frames gives three steps and four checks. If it holds at the start, no step is taken.
bool ComputerMatch::RunUntil(const std::function<bool()>& condition, float seconds) {
    for (int frames = RoundToInt(seconds / kFrame); !condition(); Engine::Step(kFrame)) {
        if (frames-- == 0) return false;
    }
    return true;
}

MatchResult ComputerMatch::PlayOut() {
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    Check(RunUntil([&] { return match->OnMatchEnd.Fired(); }, kLongestMatch), "The match didn't end.");
    MatchResult result{.seconds = match->MatchAge(), .overtime = match->OnMatchOvertime.Fired()};
    // The match has already ended here, so the winner gets into result only because a handler
    // added late is still called, before the return.
    match->OnMatchEnd.Add(&lifetime, [&](TeamID winner) { result.winner = winner; });
    return result;
}

// TeamOne is the left side; any other value gives the right one.
Ref<Object> ComputerMatch::UserOf(TeamID team) const {
    return players->GetPlayer(team == TeamID::TeamOne ? "LEFT" : "RIGHT")->UserObject;
}

Ref<Object> ComputerMatch::PlayerOf(TeamID team) const {
    return players->GetPlayer(team == TeamID::TeamOne ? "LEFT" : "RIGHT")->PlayerObject();
}

}  // namespace tarnex
