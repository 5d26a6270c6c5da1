/*
 * Turns a tower's activation into spawned objects and, for towers that shoot, into launched ones.
 * On the server a salvo creates an object a round, gives it the tower's stats and side, spawns it,
 * tells the clients and raises `OnSpawn`. A client repeats the setup and raises the same event
 * when the RPC arrives. `ShootAbility` listens to that event on both sides and gives the object
 * its parent tower, and on the server its velocity.
 */
#include "battle/towers/abilities/spawn_ability.h"

#include "base/random.h"
#include "battle/entities/movement.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/screen_shake.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/missiles/missile_collision.h"
#include "engine/net/net_manager.h"
#include "utilities/game_math.h"

namespace tarnex {

TARNEX_REGISTER(AbilityBase);
TARNEX_REGISTER(SpawnAbility);
TARNEX_REGISTER(ShootAbility);

void AbilityBase::Describe(Type<AbilityBase>& type) { type.ComponentRef<&AbilityBase::manager>("manager"); }

void AbilityBase::OnEnable() { manager->OnAbilityActivate += {this, &AbilityBase::OnAbilityActivate}; }

void AbilityBase::OnDisable() { manager->OnAbilityActivate -= {this, &AbilityBase::OnAbilityActivate}; }

void SpawnAbility::Describe(Type<SpawnAbility>& type) {
    type.Field<&SpawnAbility::OnSpawn>("OnSpawn")
        .Field<&SpawnAbility::lockAimerWhileShooting>("lockAimerWhileShooting")
        .Field<&SpawnAbility::roundDelayArray>("roundDelayArray")
        .Field<&SpawnAbility::prefabToSpawn>("prefabToSpawn")
        .Field<&SpawnAbility::screenShakeIntensity>("screenShakeIntensity")
        .ComponentRef<&SpawnAbility::stats>("stats")
        .ComponentRef<&SpawnAbility::team>("team")
        .ComponentRef<&SpawnAbility::aimer>("aimer")
        .Method<&SpawnAbility::OnAbilityActivate>("OnAbilityActivate");
    Networked(type).Rpc<&SpawnAbility::RpcOnSpawn>("RpcOnSpawn");
}

void SpawnAbility::OnValidate() {
    ZBNetworkBehaviour::OnValidate();
    Assert(prefabToSpawn && prefabToSpawn->GetComponent<NetObject>(), "prefabToSpawn must be a networked template.");
}

void SpawnAbility::OnAbilityActivate() {
    // A client starts no salvo, since its objects reach it through `RpcOnSpawn`.
    if (NetServer::Active()) StartSequence(Salvo());
}

Sequence SpawnAbility::Salvo() {
    if (lockAimerWhileShooting) aimer->SetLocked(true);
    for (const float delay : roundDelayArray) {
        // A zero delay skips the wait, so the round leaves together with the one before. Delays of
        // 0, 0.2 and 0 give one object at once and two after 0.2 seconds.
        if (!Approximately(delay, 0)) co_await Seconds(delay);
        Spawn();
    }
    if (lockAimerWhileShooting) aimer->SetLocked(false);
}

Ref<Object> SpawnAbility::Spawn() {
    // The muzzle is read anew for each round, so an unlocked aimer that turns during the salvo
    // moves the later rounds.
    const Ref<Object> object = Instantiate(prefabToSpawn, aimer->Position());
    // Setup comes before the event, so listeners find stats and side in place. The network spawn
    // comes before the RPC, which refers to the spawned object.
    InitObject(*object);
    NetServer::Spawn(object);
    Send<&SpawnAbility::RpcOnSpawn>(object);
    Announce(object);
    return object;
}

// Also prepares the preview copy in `ArcDrawer`, which thereby flies with the stats of a real
// shot. The object must have both a `StatLoader` and a `Team`.
void SpawnAbility::InitObject(Object& object) {
    object.GetComponent<StatLoader>()->Copy(stats);
    object.GetComponent<Team>()->SetTeamIdentifier(team->Origin()->TeamIdentifier());
}

void SpawnAbility::RpcOnSpawn(const Ref<Object>& spawn) {
    InitObject(*spawn);
    Announce(spawn);
    if (const Ref<ScreenShake> shake = Singletons().TryGet<ScreenShake>()) shake->Shake(screenShakeIntensity);
}

void SpawnAbility::Announce(const Ref<Object>& object) {
    spawnedObjects.push_back(object);
    OnSpawn.Invoke(object);
}

void ShootAbility::Describe(Type<ShootAbility>& type) {
    type.Field<&ShootAbility::offset>("offset")
        .ComponentRef<&ShootAbility::spawn>("spawn")
        .ComponentRef<&ShootAbility::aimer>("aimer")
        .ComponentRef<&ShootAbility::statLoader>("statLoader")
        .Field<&ShootAbility::optionalSpreadStat>("optionalSpreadStat");
}

void ShootAbility::OnStart() { spawn->OnSpawn += {this, &ShootAbility::OnSpawn}; }

void ShootAbility::OnSpawn(Ref<Object> object) {
    InitObject(*object, aimer->Direction(), aimer->Power(), false);
    OnShoot.Fire(object);
}

void ShootAbility::InitObject(Object& object, Vec2 direction, float power, bool simulating) {
    // Set before the early return, because a live missile on a client needs its tower too.
    object.GetComponent<MissileCollision>()->SetParentTower(GetObject());
    const bool isServer = NetServer::Active();
    if (!isServer && !simulating) return;

    // A width of 10 turns the shot by a random angle between -5 and 5 degrees. A client's preview
    // skips this and shows the middle of the scatter.
    if (isServer && optionalSpreadStat) {
        const float halfSpread = statLoader->GetValue(optionalSpreadStat) / 2;
        direction = Rotate(direction, Random::Range(-halfSpread, halfSpread));
    }
    const Ref<Movement> movement = object.GetComponent<Movement>();
    movement->MoveDirection = Aimer::GetOffsetDirection(direction, offset) * power;
    // A live shot was spawned before `OnSpawn` was raised, so its scattered velocity goes out to
    // the clients. The preview copy is only instantiated, and nothing is sent for it.
    if (isServer && movement->Spawned()) movement->Send<&Movement::RpcSetMoveDirection>(movement->MoveDirection);
}

}  // namespace tarnex
