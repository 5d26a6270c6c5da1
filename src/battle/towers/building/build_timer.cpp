/*
 * Runs an entity's way from queued over placed to built. Live is the main sequence on every peer:
 * it waits for the placed flag, then for finishedBuilding, and switches parts and fires events at
 * each step. The server starts the countdown and sends its length, and clients run the same
 * BuildCoroutine from the RPC. Both flags are synced, so Live also gets through on a client that
 * missed the RPCs. Each change of state is reported to the terrain.
 */
#include "battle/towers/building/build_timer.h"

#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/terrain_manager.h"
#include "battle/towers/building/building_offset.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "engine/physics/collider.h"
#include "utilities/activator.h"

namespace tarnex {

TARNEX_REGISTER(BuildTimer);

void BuildTimer::Describe(Type<BuildTimer>& type) {
    type.Field<&BuildTimer::onBuiltBoth>("onBuiltBoth")
        .Field<&BuildTimer::buildTimeStat>("buildTimeStat")
        .Field<&BuildTimer::timerObjectPrefab>("timerObjectPrefab")
        .Field<&BuildTimer::enableAfterPlacing>("enableAfterPlacing")
        .Field<&BuildTimer::enableAfterBuilding>("enableAfterBuilding")
        .ComponentRef<&BuildTimer::stats>("stats")
        .ComponentRef<&BuildTimer::offset>("offset")
        .SingletonRef<&BuildTimer::terrain>("terrain");
    Networked(type)
        .Rpc<&BuildTimer::RpcPlace>("RpcPlace")
        .Rpc<&BuildTimer::RpcBuildCoroutine>("RpcBuildCoroutine")
        .Synced<&BuildTimer::placed>()
        .Synced<&BuildTimer::finishedBuilding>()
        .Synced<&BuildTimer::finishedPlacing>();
}

void BuildTimer::Bootstrap(Bootstrapper&) {
    // The timer object is for display, so the server does without it.
    if (!NetServer::Active() && timerObjectPrefab) Instantiate(timerObjectPrefab, &GetObject());
}

void BuildTimer::Place(Vec2 position) {
    // On a client the RPC ends up in this method again, where the check keeps it from being sent
    // on.
    if (NetServer::Active()) Send<&BuildTimer::RpcPlace>(position);
    GetObject().SetPosition(position);
    // Live waits for this flag, so the position has to be set first.
    placed = true;
}

Sequence BuildTimer::Live() {
    if (const auto collider = GetComponent<Collider>(); collider && !NetServer::Active()) collider->SetEnabled(true);
    GetObject().SetLayer(LayerMask::LayerIndex(kQueuedBuildingLayer));
    NotifyTerrain();

    co_await Until([&] { return placed; });
    finishedPlacing = true;
    Activator::SetActive(&GetObject(), enableAfterPlacing, true);
    GetObject().SetLayer(LayerMask::LayerIndex(kBuildingLayer));
    OnAfterPlaced.Fire();
    NotifyTerrain();
    // Clients don't start a countdown here. Theirs begins with RpcBuildCoroutine, which brings the
    // server's build time.
    if (NetServer::Active()) StartSequence(BuildCoroutine(stats->GetValue(buildTimeStat)));

    // Set by this peer's own countdown or by the synced value, whichever comes first.
    co_await Until([&] { return finishedBuilding; });
    // A client that joined late has had no countdown to do this.
    EnableBuiltParts();
    (NetServer::Active() ? OnBuiltServer : OnBuiltClient).Fire();
    onBuiltBoth.Invoke();
    OnBuiltBothOneTime.Fire();
    NotifyTerrain();
}

Sequence BuildTimer::BuildCoroutine(float time) {
    if (NetServer::Active()) Send<&BuildTimer::RpcBuildCoroutine>(time);
    OnBuildStart.Fire(time);
    NotifyTerrain();
    // With 1 second left and frames of 0.4, the updates report 0.6, 0.2 and -0.2, and then the
    // loop ends. A time of 0 or less skips the loop and finishes at once.
    while (time > 0) {
        time -= Time::Delta();
        OnBuildTimeUpdate.Fire(time, 1);
        co_await NextFrame();
    }
    finishedBuilding = true;
    EnableBuiltParts();
    NotifyTerrain();
}

void BuildTimer::EnableBuiltParts() {
    // Both BuildCoroutine and Live get here. The exchange lets the first call through and makes
    // later ones do nothing.
    if (!std::exchange(builtPartsEnabled, true)) Activator::SetActive(&GetObject(), enableAfterBuilding, true);
}

void BuildTimer::NotifyTerrain() {
    terrain->RaiseOnTerrainChanged(GetObject().Position().XY(), offset->ColliderRadius());
}

}  // namespace tarnex
