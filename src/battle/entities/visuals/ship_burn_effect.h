#pragma once

#include "battle/entities/bootstrapper.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class WorldSkeleton;

/// The fire on a ship during the overtime burn.
class ShipBurnEffect : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ShipBurnEffect>& type);

    /// On the server it tells the clients, which light the fire.
    void ShowEffect();

private:
    void OnStart() override;
    void OnMatchEnd();
    void RpcShowEffect() { ShowEffect(); }

    Ref<BootstrapId> visualId;
    Ref<Object> fireEffectPrefab;
    Ref<Bootstrapper> boot;
    Ref<WorldSkeleton> fg;
    Ref<WorldSkeleton> bg;
};

/// The flames in front of the ship and those behind it.
class ShipBurnSpineWrapper : public ZBBehaviour {
public:
    static void Describe(Type<ShipBurnSpineWrapper>& type);

    Ref<WorldSkeleton> FG;
    Ref<WorldSkeleton> BG;
};

}  // namespace tarnex
