/*
 * Runs a whole offline match for tests, first as the server and then, if wanted, as one of its
 * clients. Start builds the arena, joins both teams and begins the match; from then on Step
 * advances the engine and records what each connection sends out, frame by frame. BecomeClient
 * tears that world down and makes Step feed one team's recorded mail into a fresh client instead.
 * The helpers for placing, building, aiming and firing act on the server's objects, so they belong
 * before that switch.
 */
#include "support/battle_world.h"

#include "base/files.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/health.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/camera_manager.h"
#include "battle/presentation/match_entrance.h"
#include "battle/presentation/star_count_display.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/missiles/missile_drawer.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics.h"
#include "engine/scene/content.h"
#include "engine/scene/templates.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/title_content.h"
#include "server/computer_player.h"

namespace tarnex {

namespace {

constexpr const char* kServices = R"({"children": {
    "Localization": {"extends": "Ui/Localization"},
    "Services": {"components": {
        "TimerUtility": {}, "GameConfiguration": {}, "AssetManager": {}, "SkinManager": {"allSkins": "AllSkins"},
        "PlayerLogin": {"enabled": false}}},
    "Cards": {"components": {"StatRegistry": {}, "EntityDB": {}, "PlayerEntityDecks": {}}}
}})";

// The terrain's LeagueMapSelector is set to null, since Start names the map itself.
constexpr const char* kScene = R"({"children": {
    "Clock": {"components": {"App": {}, "FramerateManager": {}, "PoolManager": {}}},
    "Match": {"components": {
        "NetObject": {}, "GameLifeCycle": {}, "PlayerSpawner": {}, "ShipPlacementChecker": {"enabled": false},
        "StarManager": {}, "WinConditionLogic": {}}},
    "Builders": {"extends": "Battle/Builders"},
    "Notices": {"extends": "Battle/Notices"},
    "Camera": {"extends": "Parts/Overlay", "components": {"Camera": {"main": true, "size": 34}}},
    "Terrain": {"extends": "Battle/Terrain", "components": {"LeagueMapSelector": null}},
    "Entities": {"extends": "Battle/Entities"},
    "Spells": {"extends": "Battle/Spells"}
}})";

// Loaded once per process and shared by all worlds, so it must stay unchanged.
const TarnexMetagame::TitleContent& Shipped() {
    static const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
    return content;
}

// The services are created before the arena is loaded and have to survive that change of scene.
void AddServices() { Instantiate(Templates::Parse(kServices, "Services"))->KeepAcrossScenes(); }

template <class T>
Ref<T> Service() {
    return Singletons::MainInstance().Get<T>();
}

}  // namespace

// Copies the shipped title data, so that Tune affects this world alone.
BattleWorld::BattleWorld() : title(std::make_shared<TarnexMetagame::TitleData>(Shipped().title)) {}

// The engine is reset while the players, the cache and the extra content still exist, because
// members are destroyed only after this body.
BattleWorld::~BattleWorld() {
    Engine::Reset();
    Content::SetRoots({Paths::Content()});
}

// Accounts and battle decks are made from this table when players join, so tuning belongs before
// Start.
void BattleWorld::Tune(const std::string& card, const std::string& stat, float value) {
    title->EntityStats.At(card).Set(stat, {value});
}

void BattleWorld::AddScene() {
    WriteFileAtomically(extraContent.Path() / "scenes/Arena.json", kScene, FileKind::Derived);
    // Adds to the existing roots rather than replacing them, since the scene extends shipped
    // templates.
    std::vector<std::filesystem::path> roots = Content::Roots();
    roots.push_back(extraContent.Path());
    Content::SetRoots(std::move(roots));
}

// The player list and the stat cache come first because Join fills them. The frame after the
// change of scene lets the arena appear, as Join looks up its PlayerSpawner.
void BattleWorld::Start(const std::string& map) {
    AddScene();
    NetServer::StartOffline();
    AddServices();
    players = std::make_unique<PlayFabPlayers>();
    cache = std::make_unique<GameDataCache>(
        GameDataCache::PlayerDefinitions(),
        std::make_shared<StatCollection>(Assets::Load<StatTable>("Data/GameStats")->Values(), nullptr));
    NetServer::ChangeScene("Arena");
    Step();

    for (const TeamID team : {kLeft, kRight}) Join(team);
    Service<MapSelector>()->ServerSetMap(map);
    Step(3);
    Service<GameLifeCycle>()->RaiseOnMatchStart();
    Step();
}

std::shared_ptr<TarnexMetagame::Player> BattleWorld::NewAccount(TeamID team) const {
    const auto account = TarnexMetagame::Player::New(Shipped().newAccount, title);
    account->AccountInfo.PlayFabId = team == kLeft ? "LEFT" : "RIGHT";
    account->Init();
    // Grants one of every card that has stats, so that tests can use cards outside the small deck
    // given below.
    for (const auto& [card, stats] : title->EntityStats) account->GrantItem(card, 1, "Test");
    ComputerPlayer::GiveDeck(*account, {"basic-turret-building", "machine-gun-building"});
    return account;
}

// Stats are cached before the deck that needs them is loaded. The connection gets its user object
// before the player is spawned, and the team and entry are set on the player before the spawn as
// well.
void BattleWorld::Join(TeamID team) {
    const auto account = NewAccount(team);
    const auto entry = std::make_shared<PlayerEntry>(account->AccountInfo.PlayFabId, account);
    players->Players.push_back(entry);
    const StatCollectionPtr stats = cache->Players.Add(entry->PlayFabId(), {*entry, cache->Stats}).Stats;
    Service<EntityDB>()->LoadPlayerBattleDeck(*entry, stats, *title);
    for (const auto& [id, card] : Service<EntityDB>()->PlayerEntities().At(entry->PlayFabId())) {
        // Fills in only those cards that the deck loading left without battle stats.
        if (!card->BattleStats()) card->LoadBattleStats(stats);
    }

    entry->Connection = NetServer::ConnectOffline();
    entry->UserObject = Instantiate(Templates::Load("Battle/User"));
    entry->UserObject->GetComponent<Team>()->SetTeamIdentifier(team);
    NetServer::SetPlayer(entry->Connection, entry->UserObject);

    const Ref<Object> player = Instantiate(Templates::Load("Battle/Player"));
    player->GetComponent<Team>()->SetTeamIdentifier(team);
    player->GetComponent<PlayerID>()->SetPlayerEntry(entry);
    player->GetComponent<PlayerID>()->SetPlayer(player);
    NetServer::Spawn(player);
    entry->Spawn(player);
    entry->UserObject->GetComponent<PlayerReference>()->SetPlayer(player);
    Service<PlayerSpawner>()->OnPlayerSpawned.Fire(player);
    // The mail starts with one empty batch for each frame already past, so that an index into it
    // equals a frame number. A team joining at frame 1 gets an empty batch 0, and its first real
    // batch lands at 1.
    participants.Add(team, {entry, player, {frame, std::vector<Mailbox::Packet>()}});
}

// Without an inbox this records: the engine steps, then each side's outgoing packets are stored
// under the current frame. With an inbox it replays: the packets stored for the frame are
// delivered before the engine steps. Frames beyond the recording simply run without mail.
void BattleWorld::Step(int frames) {
    for (; frames > 0; --frames, ++frame) {
        if (inbox && frame < participants.At(replayed).mail.size()) {
            for (const Mailbox::Packet& packet : participants.At(replayed).mail[frame]) inbox->Accept(packet.bytes);
        }
        Engine::Step(1.0 / kFramesPerSecond);
        if (inbox) continue;
        for (auto& [team, side] : participants) side.mail.push_back(side.entry->Connection->Mail().TakeOutgoing());
    }
}

// Tests the condition before the first step and again after the last. A limit of three frames
// means three steps and up to four tests, and a limit of zero still tests once.
bool BattleWorld::WaitFor(const std::function<bool()>& condition, float seconds) {
    for (int frames = RoundToInt(seconds * kFramesPerSecond); !condition(); Step()) {
        if (frames-- == 0) return false;
    }
    return true;
}

// Leaves out shots whose drawer is only simulating; a shot without a drawer is kept.
std::vector<Ref<MissileCollision>> BattleWorld::FlyingShots() {
    std::vector<Ref<MissileCollision>> shots = Scenes::FindAll<MissileCollision>();
    std::erase_if(shots, [](const Ref<MissileCollision>& shot) {
        const Ref<MissileDrawer> drawer = shot->GetComponent<MissileDrawer>();
        return drawer && drawer->Simulating;
    });
    return shots;
}

Ref<Object> BattleWorld::PlayerOf(TeamID team) const { return participants.At(team).player; }

// Drops a tiny circle from y 40 down to -40 and adds height to the point it hits. Only the Terrain
// layer counts, so buildings in the way are ignored.
Vec2 BattleWorld::OnGround(float x, float height) {
    std::array<CastHit, 1> ground;
    const int count = Physics::CircleCast({x, 40}, 0.01f, Vec2::Down(), 80, LayerMask::Of({"Terrain"}), ground);
    Check(count == 1, "There is no ground there.");
    return {x, ground[0].point.y + height};
}

// Returns an entity that has been placed but may still be building; Build also waits for it to
// finish.
Ref<Object> BattleWorld::Place(TeamID team, const std::string& card, Vec2 position) {
    const auto spawner = PlayerOf(team)->GetComponent<EntitySpawner>();
    const Ref<Object> entity = spawner->SpawnEntity(spawner->GetEntityForId(card), position);
    Step(2);
    entity->GetComponent<BuildTimer>()->Place(position);
    Step(2);
    return entity;
}

Ref<Object> BattleWorld::Build(TeamID team, const std::string& card, Vec2 position) {
    const Ref<Object> entity = Place(team, card, position);
    Check(WaitFor([&] { return entity->GetComponent<BuildTimer>()->FinishedBuilding(); }), card + " was never built.");
    Step(2);
    return entity;
}

// Splits the velocity, with the direction passed as a unit vector and the speed converted to the
// aimer's own input scale.
void BattleWorld::Aim(const Ref<Object>& tower, Vec2 velocity) {
    const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
    aimer->UpdateAim(velocity.Normalized(), aimer->InputFor(velocity.Length()), true, false, false, Channel::Reliable);
}

// Returns the first object that this activation spawned, or null if the tower has no SpawnAbility
// or nothing appeared at once. With two objects before and three after, the new one is at index 2.
Ref<Object> BattleWorld::Fire(const Ref<Object>& tower, Vec2 velocity) {
    const Ref<SpawnAbility> spawner = tower->GetComponent<SpawnAbility>();
    const std::size_t before = spawner ? spawner->SpawnedObjects().size() : 0;
    Aim(tower, velocity);
    Check(tower->GetComponent<AbilityManager>()->Ready(), "The tower isn't ready.");
    tower->GetComponent<AbilityManager>()->TryActivate();
    return spawner && spawner->SpawnedObjects().size() > before ? spawner->SpawnedObjects()[before] : nullptr;
}

// Gives the launch velocity that hits the target at the given angle, mirrored when the target is
// to the left. The target must lie below the straight line of fire, and the angle can't be
// vertical.
Vec2 BattleWorld::Lob(const Ref<Object>& tower, Vec2 target, float degrees) {
    const Vec2 direction = Vec2::FromAngle(target.x < tower->Position().x ? 180 - degrees : degrees);
    // The starting position depends on the direction, so the direction has to be settled first.
    const Vec2 way = target - tower->GetComponent<Aimer>()->GetStartingPosition(direction);
    // How far gravity must pull the shot below its straight line by the time it reaches the
    // target's x.
    const float drop = way.x * direction.y / direction.x - way.y;
    // The fall is g * t * t / 2 and t is the path length along the line divided by the speed,
    // which is solved for speed here. At 45 degrees, 10 across, level and with gravity 10, the
    // drop is 10 and the speed 14.14 * 0.707 = 10.
    return direction * std::abs(way.x / direction.x) * std::sqrt(StatOf(tower, "ShotGravity") / (2 * drop));
}

// A null entity counts as having no health, so tests can ask about one that is gone.
float BattleWorld::HealthOf(const Ref<Object>& entity) {
    return entity ? entity->GetComponent<HealthProxy>()->Origin()->CurrentHealth() : 0;
}

float BattleWorld::StatOf(const Ref<Object>& entity, std::string_view stat) {
    return entity->GetComponent<StatLoader>()->GetValue(Assets::Load<Stat>(stat));
}

// Needs a match that has been recorded through Start and Step. The participants are kept because
// their mail is what gets replayed, and the frame count returns to zero to match its indexes.
// Batches 0 up to, but not including, untilFrame are delivered.
void BattleWorld::BecomeClient(TeamID team, std::size_t untilFrame) {
    Engine::Reset();
    cache.reset();
    players.reset();
    replayed = team;
    inbox = &NetClient::StartOffline();
    AddServices();
    // Builds the same account that the team had on the server, including any tuned stats.
    ClientPlayerLoader::Publish(NewAccount(team));
    frame = 0;
    Step(static_cast<int>(untilFrame));
}

void BattleWorld::BecomeClientWithView(TeamID team, std::size_t untilFrame) {
    Json scene = Json::ParseAuthored(kScene);
    // Swaps the plain camera node for the full battle view. The file must be rewritten before the
    // replay begins.
    scene["children"]["Camera"] = Json::Object({{"extends", "Battle/View"}});
    WriteFileAtomically(extraContent.Path() / "scenes/Arena.json", scene.Dump(), FileKind::Derived);
    BecomeClient(team, untilFrame);

    // Completes the fade at once instead of letting it play.
    Service<MatchEntranceReference>()->FadeIn().Complete();
    EntranceBottomBarSlideIn::Instance->ShowBottomBar();
    StarCountDisplay::Instance->ShowUI();
    const Ref<CameraManager> rig = Service<CameraManager>();
    rig->CameraZoom->SetToEntranceZoom();
    rig->CameraZoom->SetToNormalZoom();
    // Sets the size straight to the zoom target, so the view doesn't depend on how far a zoom has
    // moved.
    rig->Camera()->size = rig->CameraZoom->ZoomTarget();
    Wait(1);
}

// References don't outlast the switch to a client, so note the id beforehand and pass it to Find
// afterwards.
std::uint32_t BattleWorld::IdOf(const Ref<Object>& object) { return object->GetComponent<NetObject>()->NetId(); }

Ref<Object> BattleWorld::Find(std::uint32_t id) {
    const Ref<NetObject> found = NetObject::Find(id);
    return found ? &found->GetObject() : nullptr;
}

}  // namespace tarnex
