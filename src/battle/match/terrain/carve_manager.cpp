/*
 * Applies changes to the ground, stamps that cut and blocks that add, one after another in the
 * order of `allCommands`. `Issue` sends a command to the observers and appends it to that list; on
 * a client the RPCs do the appending. `OnFrame` starts a run over the commands not yet executed,
 * and each stamp is finished before the next command begins. The list is also the history that
 * `SendStateTo` replays to a connection that missed it, so executed commands stay in it.
 */
#include "battle/match/terrain/carve_manager.h"

#include "battle/entities/players/player_id.h"
#include "battle/match/app.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/match/terrain/carve_collider.h"
#include "battle/match/terrain/terrain_manager.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_client.h"
#include "engine/physics/physics.h"
#include "services/pools.h"

namespace tarnex {
namespace {

constexpr float kDecalScale = 0.8f;

bool Holds(const std::vector<ConnectionPtr>& connections, const ConnectionPtr& connection) {
    return std::ranges::find(connections, connection) != connections.end();
}

}  // namespace

std::string LandChangeCommand::ToString() const {
    // `Size` is a radius for a stamp and a scale for a spawned block.
    const bool stamp = kind == Kind::Stamp;
    return (stamp ? "Stamp at " : "Spawn at ") + tarnex::ToString(Position) +
           (stamp ? " with radius " : " with scale ") + LogValue(Size).Text() + " = " + DebugDetails;
}

TARNEX_REGISTER(CarveManager);

void CarveManager::Describe(Type<CarveManager>& type) {
    type.Field<&CarveManager::stampMask>("stampMask")
        .Field<&CarveManager::worldMask>("worldMask")
        .Field<&CarveManager::landBuilderLandPrefab>("landBuilderLandPrefab")
        .Field<&CarveManager::stampTexture>("stampTexture")
        .Field<&CarveManager::charredGroundId>("charredGroundId")
        .SingletonRef<&CarveManager::terrain>("terrain")
        .Method<&CarveManager::Stamp>("Stamp")
        .Method<&CarveManager::SpawnLandBlock>("SpawnLandBlock");
    Networked(type)
        .Rpc<&CarveManager::RpcStamp>("RpcStamp", 511132822)
        .Rpc<&CarveManager::RpcSpawnLandBlock>("RpcSpawnLandBlock", 3570884788);
}

void CarveManager::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
    Singletons().Depend<PlayerSpawner>(this, [this](Ref<PlayerSpawner> spawner) {
        spawner->OnPlayerReconnected += {this, &CarveManager::OnReconnect};
    });
}

void CarveManager::OnStart() {
    if (App::IsServer()) return;
    Singletons().Depend<PoolManager>(this, [this](Ref<PoolManager> pools) { pool = pools->GetPool(charredGroundId); });
}

void CarveManager::OnDestroy() {
    // The switch is static and outlives this object, and a run that is cut short does not reach
    // its own reset.
    CarvePolygonCollider::SetDoThreadedCarve(true);
    Singletons().Withdraw(this);
}

void CarveManager::Stamp(Vec2 position, float radius, std::string debugDetails, bool threaded) {
    // On the server, a stamp that touches nothing in `worldMask` is dropped here, before it is
    // sent or becomes part of the history.
    if (App::IsServer() && !Physics::AnyInCircle(position, radius, worldMask)) return;
    Issue({LandChangeCommand::Kind::Stamp, position, radius, std::move(debugDetails), threaded});
}

void CarveManager::SpawnLandBlock(Vec2 position, float scale, std::string debugDetails) {
    Issue({LandChangeCommand::Kind::Spawn, position, scale, std::move(debugDetails)});
}

// Appends directly, because `Issue` does nothing on a client.
void CarveManager::RpcStamp(Vec2 position, float radius, bool threaded) {
    AddCommand({LandChangeCommand::Kind::Stamp, position, radius, "RPC", threaded});
}

void CarveManager::RpcSpawnLandBlock(Vec2 position, float scale) {
    AddCommand({LandChangeCommand::Kind::Spawn, position, scale, "RPC"});
}

void CarveManager::AddCommand(LandChangeCommand command) { allCommands.push_back(std::move(command)); }

void CarveManager::Issue(LandChangeCommand command) {
    // A client changes the ground only through the RPCs, which keeps it to the server's order.
    if (NetClient::Active()) return;
    if (Spawned()) {
        for (const ConnectionPtr& observer : GetComponent<NetObject>()->Observers()) {
            // A connection that awaits the replay gets nothing live, as the replay will contain
            // this command too. If it joins after three commands and a fourth is issued, the
            // replay sends all four, each once and in order.
            if (!Holds(awaitingReplay, observer)) SendCommand(observer, command, command.Threaded);
        }
    }
    AddCommand(std::move(command));
}

void CarveManager::SendCommand(const ConnectionPtr& connection, const LandChangeCommand& command, bool threaded) {
    if (command.kind == LandChangeCommand::Kind::Stamp) {
        SendTo<&CarveManager::RpcStamp>(connection, command.Position, command.Size, threaded);
    } else {
        SendTo<&CarveManager::RpcSpawnLandBlock>(connection, command.Position, command.Size);
    }
}

// Besides admitting everyone, this notes who has missed commands. With an empty history there is
// nothing to replay, so a newcomer gets live commands from the start.
bool CarveManager::OnCheckObserver(const ConnectionPtr& connection) {
    const bool newcomer = !Holds(GetComponent<NetObject>()->Observers(), connection);
    if (newcomer && !allCommands.empty() && !Holds(awaitingReplay, connection)) awaitingReplay.push_back(connection);
    return true;
}

void CarveManager::OnReconnect(const Ref<Object>& playerObject) {
    SendStateTo(playerObject->GetComponent<PlayerID>()->PlayerEntry()->Connection);
}

void CarveManager::SendStateTo(const ConnectionPtr& connection) {
    // Only a waiting connection gets the replay, and only once. From here on `Issue` sends to it
    // directly.
    if (std::erase(awaitingReplay, connection) == 0) return;
    // Replayed stamps are sent as not threaded, whatever the command itself says.
    for (const LandChangeCommand& command : allCommands) SendCommand(connection, command, false);
}

void CarveManager::OnFrame() {
    // One run at a time. If two commands arrive while a run works through the first five, it still
    // ends at five, and a later run takes the other two.
    if (IsBusy() && !run.IsRunning()) run = StartSequence(ExecuteCommands(allCommands.size()));
}

Sequence CarveManager::ExecuteCommands(std::size_t end) {
    // `executed` is a member, so the next run goes on where this one ended. It also advances after
    // an error: a failed command is logged and not tried again.
    for (; executed < end; ++executed) {
        // A copy, because the list can grow and move its elements while a stamp is awaited.
        const LandChangeCommand command = allCommands[executed];
        DebugCurrentStamp = command;
        CarvePolygonCollider::SetDoThreadedCarve(command.Threaded);
        try {
            if (command.kind == LandChangeCommand::Kind::Stamp) {
                co_await ExecuteStamp(command);
            } else {
                ExecuteSpawn(command);
            }
        } catch (const std::exception& error) {
            LogError("Error during land change event %: %", command.ToString(), error.what());
        }
    }
    CarvePolygonCollider::SetDoThreadedCarve(true);
}

Sequence CarveManager::ExecuteStamp(LandChangeCommand command) {
    const Vec2 size(command.Size, command.Size);
    const Mat4 matrix = CarveDestructible::CalculateStampMatrix(command.Position, size, 0);
    // Returns when the surfaces hit are finished, colliders included, so that whoever hears of the
    // change below finds the new ground.
    co_await CarveDestructible::StampAll(matrix, stampTexture, 1, command.Position, size, stampMask);
    // A server never fetches the pool in `OnStart`, so it leaves no decals.
    if (pool) CharGround(command.Position, size);
    terrain->RaiseOnTerrainChanged(command.Position, command.Size);
}

void CarveManager::CharGround(Vec2 position, Vec2 size) {
    const Ref<Object> decal = pool->DequeueGameObject();
    decal->SetPosition(position);
    // The decal is smaller than the stamp: a size of 5 gives a scale of 4.
    decal->SetLocalScale({size * kDecalScale, 1});
    // Decals and land blocks draw from the same counter, so a later change gets a higher order
    // than an earlier one, whichever kind it is.
    decal->GetComponent<SpriteRenderer>()->SetSortingOrder(sortingOrder++);
    decal->SetActive(true);
}

void CarveManager::ExecuteSpawn(const LandChangeCommand& command) {
    const Ref<Object> block = Instantiate(landBuilderLandPrefab, command.Position);
    block->GetComponent<MeshRenderer>()->SetSortingOrder(sortingOrder++);
    block->SetLocalScale({command.Size, command.Size, 1});
    terrain->RaiseOnTerrainChanged(command.Position, command.Size);
}

}  // namespace tarnex
