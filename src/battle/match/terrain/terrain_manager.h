#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Takes a position and a radius in the world. Zero for both means that the whole terrain is new.
using TerrainChange = Callback<Vec2, float>;

/// Tells the battle that the ground, or something that stands on it, has changed.
class TerrainManager : public ZBBehaviour, public Singleton {
public:
    void RaiseOnTerrainChanged(Vec2 position, float radius) { OnTerrainChanged.FireIsolated(position, radius); }

    Signal<Vec2, float> OnTerrainChanged;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace tarnex
