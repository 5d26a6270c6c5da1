#pragma once

#include "tutorial/battle/tutorial_base.h"

namespace tarnex {

/// The battle in which the player first meets the computer's own play: the script only shows where the ship and the
/// first lantern go, holds the opponent back until then, and speaks once the opponent's ship is down or the battle is
/// over: one line for a win, another for a draw or a loss, after which the battle comes again.
class AITutorial : public TutorialBase {
public:
    static void Describe(Type<AITutorial>& type);

    static constexpr int ShipBuildIconId = 0;
    static constexpr int LanternBuildIconId = 1;

private:
    void BindContentIds() override;
    Sequence StartTutorial() override;
    void RpcDisableShipBlockers();

    Ref<Object> playerShipPlacement;
    Ref<Object> playerLanternPlacement;
    /// Stand in the field while the ships are placed.
    Ref<Object> shipBlockers;
    Ref<ContentId> endScreenId;
    /// Said over a draw or a loss.
    Ref<ContentId> retryId;
};

}  // namespace tarnex
