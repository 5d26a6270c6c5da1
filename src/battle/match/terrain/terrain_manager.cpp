/*
 * Makes the terrain's change signal available as a singleton and raises it for the whole terrain
 * whenever a map has spawned, so listeners needn't watch the map selector.
 */
#include "battle/match/terrain/terrain_manager.h"

#include "battle/match/map/map_selector.h"

namespace tarnex {

TARNEX_REGISTER(TerrainManager);

void TerrainManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    Singletons().Depend<MapSelector>(this, [this](Ref<MapSelector> selector) {
        selector->OnMapSpawned.Add(this, [this](Ref<Object>) { RaiseOnTerrainChanged({}, 0); });
    });
}

void TerrainManager::OnDestroy() { Singletons().Withdraw(this); }

}  // namespace tarnex
