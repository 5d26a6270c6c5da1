#pragma once

#include "tutorial/battle/tutorial_base.h"

namespace tarnex {

/// The battle in which the player first meets the computer's own play: the script only shows where the ship and the
/// first lantern go, holds the opponent back until then, and speaks once the opponent's ship is down.
class AITutorial : public TutorialBase {
public:
    static void Describe(Type<AITutorial>& type);

    static constexpr int ShipBuildIconId = 0;
    static constexpr int LanternBuildIconId = 1;
    static constexpr int TurretBuildIconId = 2;

private:
    void BindContentIds() override;
    Sequence StartTutorial() override;
    void RpcDisableShipBlockers();
    /// Shows how to build a gun and hit the opponent's ship with it, which the player can then keep doing.
    Sequence TeachTheGun(Ref<Object> target);
    /// Shows the next gun whenever one is lost. It runs beside the script's wait for the ship's death, which alone
    /// decides when the script goes on.
    Sequence TeachGuns(Ref<Object> target);
    /// Takes away whatever a gun lesson that was cut short still shows.
    void EndGunLesson(const Ref<Object>& target);
    Ref<Object> turret;
    enum class GunLesson { None, Card, Shot };
    GunLesson gunLesson = GunLesson::None;

    Ref<Object> playerShipPlacement;
    Ref<Object> playerLanternPlacement;
    /// Where the hand shows the first gun, which it then aims at the opponent's ship.
    Ref<Object> playerTurretPlacement;
    /// Stand in the field while the ships are placed.
    Ref<Object> shipBlockers;
    Ref<ContentId> endScreenId;
};

}  // namespace tarnex
