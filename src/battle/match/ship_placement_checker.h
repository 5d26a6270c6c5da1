#pragma once

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class GameLifeCycle;
class GameMode;

/// Counts the placed ships on the server, and starts the battle with the last.
class ShipPlacementChecker : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<ShipPlacementChecker>& type);

    /// Ignored on clients.
    void ShipPlaced();
    [[nodiscard]] int PlacedCount() const { return placedCount; }

    void SendStateTo(const ConnectionPtr& connection);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Sequence StartBattle();

    void RpcClearDisplay();
    void RpcDoBattleMessage();

    int placedCount = 0;
    Ref<GameMode> mode;
    Ref<GameLifeCycle> gameLifeCycle;
    /// Whether there is a pause between the last ship and the start.
    bool doCount = true;
};

}  // namespace tarnex
