#pragma once

#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class BootstrapId;
class Bootstrapper;
class EntityRevealer;
class GameLifeCycle;
class Health;
class ShipPlacementChecker;
class StarManager;
class Team;
class WinConditionLogic;

/// Turns damage to a ship into stars for the other side, and its destruction into their win.
class ShipHealth : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ShipHealth>& type);

private:
    void OnCreate() override;
    void OnHealthChanged(float newHealth);
    [[nodiscard]] int StarsFor(float healthRatio) const;

    /// Fractions of the full health.
    float oneStarThreshold = 0;
    float twoStarThreshold = 0;
    Ref<Health> healthComponent;
    Ref<Team> teamComponent;
    Ref<StarManager> starManager;
    Ref<WinConditionLogic> winConditionLogic;
    Ref<GameLifeCycle> lifeCycle;
    int awardedStars = 0;
};

/// Ties a ship to the match: counts it as placed, reveals it with the last ship, and starts it with the battle.
class ShipSync : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ShipSync>& type);

    /// Runs once on each peer.
    void EnableOnMatchStart();

private:
    void OnStart() override;
    void OnReveal();
    void RpcEnableOnMatchStart() { EnableOnMatchStart(); }

    EmptyEvent onMatchStart;
    std::vector<Ref<Managed>> enableMatchStart;
    Ref<BootstrapId> visualID;
    Ref<Bootstrapper> boot;
    Ref<EntityRevealer> revealer;
    Ref<ShipPlacementChecker> shipChecker;
    Ref<GameLifeCycle> gameLifeCycle;
    bool ranEnabled = false;
    bool enabledHere = false;
};

}  // namespace tarnex
