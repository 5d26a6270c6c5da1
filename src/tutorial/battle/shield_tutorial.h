#pragma once

#include "tutorial/battle/tutorial_base.h"

namespace tarnex {

/// The second battle: energy and card costs, the shield, the laser, a lantern and the final attack. The script places
/// the opponent's ship, lantern and laser, and fires the laser.
class ShieldTutorial : public TutorialBase {
public:
    static void Describe(Type<ShieldTutorial>& type);

    static constexpr int ShipBuildIconId = 0;
    static constexpr int ShieldBuildIconId = 1;
    static constexpr int LaserBuildIconId = 2;
    static constexpr int LanternBuildIconId = 3;
    static constexpr int TurretBuildIconId = 4;
    /// Between the opponent's shots, once the player has a shield.
    static constexpr float kLaserPeriod = 7;
    /// How far the shield may point away from the laser and still be raised.
    static constexpr float kAimBufferDegrees = 40;

    [[nodiscard]] const Ref<Object>& AiLaser() const { return aiLaser; }

private:
    void BindContentIds() override;
    Sequence StartTutorial() override;
    Sequence AILaserShooting(Ref<Object> laser);

    Ref<Object> playerShipPlacement;
    Ref<Object> playerShieldPlacement;
    Ref<Object> playerLaserPlacement;
    Ref<Object> playerLanternPlacement;
    Ref<Object> playerTurretPlacement;
    Ref<Object> aiShipPlacement;
    Ref<Object> aiLanternPlacement;
    Ref<Object> aiTurretPlacement;
    Ref<ContentId> unitEnergyId;
    Ref<ContentId> energyBarId;
    Ref<ContentId> buildShieldId;
    Ref<ContentId> activateShieldId;
    Ref<ContentId> buildLaserId;
    Ref<ContentId> buildLanternId;
    Ref<ContentId> destroyShipId;
    Ref<ContentId> endScreenId;

    Ref<Object> aiShip;
    Ref<Object> aiLaser;
    Ref<Object> playerShield;
    Ref<Object> playerLaser;
    Ref<Object> playerLantern;
    Ref<Object> playerTurret;
};

}  // namespace tarnex
