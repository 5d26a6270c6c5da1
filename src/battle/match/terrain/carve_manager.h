#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class ObjectPoolQueue;
class PoolId;
class TerrainManager;
class Texture;

/// One change of the ground: a crater, or a new land block.
struct LandChangeCommand {
    enum class Kind { Stamp, Spawn };

    [[nodiscard]] std::string ToString() const;

    Kind kind = Kind::Stamp;
    Vec2 Position;
    /// A stamp's radius, or a land block's scale.
    float Size = 0;
    std::string DebugDetails;
    /// Whether the work may be spread over threads and frames.
    bool Threaded = true;
};

/// Changes the ground on every peer, one command at a time, in the server's order.
class CarveManager : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<CarveManager>& type);

    /// The command that is being executed, or the last one.
    static inline std::optional<LandChangeCommand> DebugCurrentStamp;

    /// Cuts a crater that is `radius` ACROSS, unless no ground is near. A connected client's calls of these two do
    /// nothing: it applies only what the server sends.
    void Stamp(Vec2 position, float radius, std::string debugDetails, bool threaded = true);
    void SpawnLandBlock(Vec2 position, float scale, std::string debugDetails);
    void AddCommand(LandChangeCommand command);

    /// Server: replays the match's commands to a client that has returned. Asking again sends nothing.
    void SendStateTo(const ConnectionPtr& connection);

    /// Whether commands are waiting or being executed.
    [[nodiscard]] bool IsBusy() const { return executed < allCommands.size(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    bool OnCheckObserver(const ConnectionPtr& connection) override;

    void OnReconnect(const Ref<Object>& playerObject);
    void RpcStamp(Vec2 position, float radius, bool threaded);
    void RpcSpawnLandBlock(Vec2 position, float scale);

    void Issue(LandChangeCommand command);
    void SendCommand(const ConnectionPtr& connection, const LandChangeCommand& command, bool threaded);
    Sequence ExecuteCommands(std::size_t end);
    Sequence ExecuteStamp(LandChangeCommand command);
    void ExecuteSpawn(const LandChangeCommand& command);
    void CharGround(Vec2 position, Vec2 size);

    LayerMask stampMask;
    LayerMask worldMask;
    Ref<Object> landBuilderLandPrefab;
    Ref<Texture> stampTexture;
    Ref<PoolId> charredGroundId;
    Ref<TerrainManager> terrain;

    /// The whole match, for a player who rejoins. Those from `executed` on are the queue.
    std::vector<LandChangeCommand> allCommands;
    std::size_t executed = 0;
    SequenceHandle run;
    /// They joined after the first command, and get none until they have had all the earlier ones.
    std::vector<ConnectionPtr> awaitingReplay;
    int sortingOrder = 1;
    Ref<ObjectPoolQueue> pool;
};

}  // namespace tarnex
