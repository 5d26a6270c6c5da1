#pragma once

#include <vector>

#include "battle/entities/bootstrapper.h"
#include "events/serializable_event.h"
#include "foundation/zb_event.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class BuildingOffset;
class Stat;
class StatLoader;
class TerrainManager;

/// Takes an entity from queued (waiting for its drone) over placed to built. The server decides; clients run the same
/// countdown for their displays.
class BuildTimer : public ZBNetworkBehaviour, public IBootstrappable {
    using Filters = ComponentFilters<ObjectBuildingTag>;

public:
    static constexpr std::string_view kBuildingLayer = "Building";
    static constexpr std::string_view kQueuedBuildingLayer = "QueuedBuilding";

    static void Describe(Type<BuildTimer>& type);

    /// Moves the entity to its final position. The countdown follows.
    void Place(Vec2 position);

    [[nodiscard]] bool Placed() const { return placed; }
    [[nodiscard]] bool FinishedPlacing() const { return finishedPlacing; }
    [[nodiscard]] bool FinishedBuilding() const { return finishedBuilding; }

    void Bootstrap(Bootstrapper& boot) override;

    /// With the seconds left, which may end below 0, and a speed of 1.
    Signal<float, float> OnBuildTimeUpdate;
    OneTimeEvent<> OnAfterPlaced;
    /// With the build time. A client that joins later gets neither this nor the updates.
    OneTimeEvent<float> OnBuildStart;
    OneTimeEvent<> OnBuiltClient;
    OneTimeEvent<> OnBuiltServer;
    OneTimeEvent<> OnBuiltBothOneTime;

private:
    void OnStart() override { StartSequence(Live()); }
    Sequence Live();
    Sequence BuildCoroutine(float time);
    void EnableBuiltParts();
    void NotifyTerrain();
    void RpcPlace(Vec2 position) { Place(position); }
    void RpcBuildCoroutine(float time) { StartSequence(BuildCoroutine(time)); }

    EmptyEvent onBuiltBoth;
    Ref<Stat> buildTimeStat;
    Ref<Object> timerObjectPrefab;
    std::vector<Ref<Managed>> enableAfterPlacing;
    std::vector<Ref<Managed>> enableAfterBuilding;
    Ref<StatLoader> stats;
    Ref<BuildingOffset> offset;
    Ref<TerrainManager> terrain;
    bool placed = false;
    bool finishedBuilding = false;
    bool finishedPlacing = false;
    bool builtPartsEnabled = false;
};

}  // namespace tarnex
