#pragma once

#include "tutorial/battle/tutorial_base.h"

namespace tarnex {

/// The first battle: placing and firing a tower, the area of influence, a lantern and the enemy ship. The script places
/// both ships and plays the opponent's two lanterns.
class PlacementTutorial : public TutorialBase {
public:
    static void Describe(Type<PlacementTutorial>& type);

    static constexpr int Turret1BuildIconId = 0;
    static constexpr int Turret2BuildIconId = 1;
    static constexpr int Lantern1BuildIconId = 2;

private:
    void BindContentIds() override;
    Sequence StartTutorial() override;
    /// The opponent's two lanterns, the second once the first is built; it ends once the second is placed.
    Sequence PlaceTheComputersLanterns();
    /// A lantern of the opponent's that stays lit, for as long as the player takes, until something hits it; a hit on
    /// `target` marks the cannon lesson done. None when the drop is refused.
    Ref<Object> PlaceComputersLantern(const Ref<Object>& spot, bool target);
    /// Until the player's shot has hit the second lantern, sending another when it is lost unhit.
    Sequence WaitForTheShot();

    Ref<Object> playerShipPlacement;
    Ref<Object> playerTurretPlacement;
    Ref<Object> playerLanternPlacement;
    Ref<Object> playerTurretPlacement2;
    Ref<Object> aiShipPlacement;
    Ref<Object> aiLanternPlacement1;
    Ref<Object> aiLanternPlacement2;
    Ref<ContentId> welcomeId;
    Ref<ContentId> objectiveId;
    Ref<ContentId> aoiId;
    Ref<ContentId> buildTurretId;
    Ref<ContentId> fireTurretId;
    Ref<ContentId> buildLanternId;
    Ref<ContentId> buildTurretId2;
    Ref<ContentId> endScreenId;

    Ref<Object> aiShip;
    Ref<Object> playerShip;
    Ref<Object> aiLantern1;
    Ref<Object> aiLantern2;
    bool targetHit = false;
    Ref<Object> turret;
    Ref<Object> turret2;
};

}  // namespace tarnex
