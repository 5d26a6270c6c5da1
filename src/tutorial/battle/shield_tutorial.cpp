/*
 * Drives its battle as one long coroutine on the server, in rounds: push lines, wait until the
 * client reports them shown, have one card played, then wait for a tower to fire or fall. Two side
 * sequences run beside it. One builds the opponent's lantern and laser while the energy lines are
 * read, and the other keeps that laser firing until it is gone. The steps hand towers to each
 * other through the member references, which the placing callbacks fill.
 */
#include "tutorial/battle/shield_tutorial.h"

#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

#include "battle/towers/abilities/ability_manager.h"

namespace tarnex {
namespace {

Vec2 At(const Ref<Object>& object) { return object->Position().XY(); }

}  // namespace

TARNEX_REGISTER(ShieldTutorial);

void ShieldTutorial::Describe(Type<ShieldTutorial>& type) {
    type.Field<&ShieldTutorial::playerShipPlacement>("playerShipPlacement")
        .Field<&ShieldTutorial::playerShieldPlacement>("playerShieldPlacement")
        .Field<&ShieldTutorial::playerLaserPlacement>("playerLaserPlacement")
        .Field<&ShieldTutorial::playerLanternPlacement>("playerLanternPlacement")
        .Field<&ShieldTutorial::playerTurretPlacement>("playerTurretPlacement")
        .Field<&ShieldTutorial::aiShipPlacement>("aiShipPlacement")
        .Field<&ShieldTutorial::aiLanternPlacement>("aiLanternPlacement")
        .Field<&ShieldTutorial::aiTurretPlacement>("aiTurretPlacement")
        .Field<&ShieldTutorial::unitEnergyId>("unitEnergyId")
        .Field<&ShieldTutorial::energyBarId>("energyBarId")
        .Field<&ShieldTutorial::buildShieldId>("buildShieldId")
        .Field<&ShieldTutorial::activateShieldId>("activateShieldId")
        .Field<&ShieldTutorial::buildLaserId>("buildLaserId")
        .Field<&ShieldTutorial::buildLanternId>("buildLanternId")
        .Field<&ShieldTutorial::destroyShipId>("destroyShipId")
        .Field<&ShieldTutorial::endScreenId>("endScreenId");
}

// A line's id follows from its place in this order, and server and client each build the list for
// themselves, so swapping two calls on one side alone would show the wrong text.
void ShieldTutorial::BindContentIds() {
    RegisterContentId(energyBarId, false, DialogPosition::Middle, pomrickNeutral);
    RegisterContentId(unitEnergyId, false, DialogPosition::Middle, pomrickNeutral);
    RegisterContentId(buildShieldId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(activateShieldId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(buildLaserId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(buildLanternId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(destroyShipId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(endScreenId, false, DialogPosition::Top, pomrickVictory);
}

Sequence ShieldTutorial::AILaserShooting(Ref<Object> laser) {
    // The wait comes first, so the opening shot falls 7 seconds after the start and the next at
    // 14. The laser may go down during a wait, and Activate asserts on a missing one, hence the
    // test between the two.
    while (true) {
        co_await Seconds(kLaserPeriod);
        if (!laser) co_return;
        Activate(laser);
    }
}

Sequence ShieldTutorial::StartTutorial() {
    const Ref<Object> player = RealPlayer();
    co_await WaitForCanPlaceShip();

    aiShip = PlaceEntity(AIPlayer(), "ship-building", aiShipPlacement);
    co_await TeachCard(
        {.cardId = "ship-building", .spot = At(playerShipPlacement), .buildIconId = ShipBuildIconId, .darken = false});

    // All five slots start locked, and each lesson opens the one it needs. Slot 1 serves three of
    // them: the shield is played from it, then the two cards queued here, laser and basic turret,
    // follow into it in that order.
    StackHand(player, {"laser-building", "basic-turret-building"},
              {"shield-building", "machine-gun-building", "shield-building", "laser-building"}, 0);
    co_await WaitForMatchStart();

    SetEarningEnergy(player, false);
    co_await WaitForCards();

    PushDialog(energyBarId);
    PushDialog(unitEnergyId);
    FlushDialogs();
    SetBlockInput(true);
    AOIDarken(true);
    aiLaser = nullptr;
    // Runs beside the energy lines, so the opponent's building time passes while the player reads.
    // The handle is kept because the laser's first shot further down must wait for it.
    const SequenceHandle aiPlacing = StartSequence(
        BuildInTurn(AIPlayer(), {{"lantern-building", aiLanternPlacement}, {"laser-building", aiTurretPlacement}},
                    [this](const Ref<Object>& laser) { aiLaser = laser; }));
    co_await WaitForDialog(energyBarId);
    co_await WaitForDialogFinishedScrolling(energyBarId);

    const int energyBarArrow = ShowArrow(ArrowPosition::CurrentEnergyBar);
    SetEarningEnergy(player, true);
    co_await Seconds(5);

    HideArrow(energyBarArrow);
    NextDialog();
    co_await WaitForDialog(unitEnergyId);
    co_await WaitForDialogFinishedScrolling(unitEnergyId);

    // Slot 1 holds the shield, whose cost the arrow points at. It is open only for these five
    // seconds, and input stays blocked throughout.
    SetCardLock(player, 1, false);
    const int costArrow = ShowArrow(ArrowPosition::FirstCardEnergyCost);
    co_await Seconds(5);

    SetCardLock(player, 1, true);
    HideArrow(costArrow);
    NextDialog();
    co_await WaitForAllDialogsDone();

    AOIDarken(false);
    // BuildInTurn calls back only after its last building has finished, so from here aiLaser is
    // set unless the placing was refused, which the assertion catches.
    co_await SequenceHandle(aiPlacing);

    Assert(aiLaser, "AI turret didn't spawn.");
    SetBlockInput(false);
    co_await Seconds(0.25f);
    SetAim(aiLaser, Vec2(-5, -1));
    co_await Seconds(0.25f);
    Activate(aiLaser);
    co_await Seconds(2);

    PushDialog(buildShieldId);
    PushDialog(activateShieldId);
    PushDialog(buildLaserId);
    FlushDialogs();
    co_await WaitForDialog(buildShieldId);
    co_await WaitForDialogFinishedScrolling(buildShieldId);

    playerShield = nullptr;
    co_await TeachCard({.cardId = "shield-building",
                        .spot = At(playerShieldPlacement),
                        .buildIconId = ShieldBuildIconId,
                        .slot = 1,
                        .relock = true},
                       [this](const Ref<Object>& placed) { playerShield = placed; });

    Assert(playerShield);
    const Vec2 towardsLaser = (At(aiLaser) - At(playerShield)).Normalized();
    playerShield->GetComponent<AbilityManager>()->DoAimEnforcement(towardsLaser, kAimBufferDegrees);
    NextDialog();
    // The pull goes the opposite way to the shot. With the laser at (10, 0) and the shield at the
    // origin, towardsLaser is (1, 0) and the hand drags to (-5, 0).
    ShowPointer(playerShield, At(playerShield) + towardsLaser * -5);
    co_await WaitForActivation(playerShield);

    HidePointer();
    // Starts only after the shield has been used once. The handle isn't kept, as the loop ends by
    // itself when the laser is gone.
    StartSequence(AILaserShooting(aiLaser));
    NextDialog();
    co_await WaitForDialogFinishedScrolling(buildLaserId);

    playerLaser = nullptr;
    co_await TeachCard({.cardId = "laser-building",
                        .spot = At(playerLaserPlacement),
                        .buildIconId = LaserBuildIconId,
                        .slot = 1,
                        .relock = true},
                       [this](const Ref<Object>& placed) { playerLaser = placed; });

    ShowPointer(playerLaser, At(playerLaser) + Vec2(-5, -3));
    ShowTarget(aiLaser, TargetScale::Default);
    co_await WaitForActivation(playerLaser);

    HidePointer();
    // Their laser may take more than one shot, and until it falls every card is locked: the line that says to fire
    // until it falls stays up all that time, so that the player is never left with nothing to do and nothing said.
    co_await WaitForDead(aiLaser);
    NextDialog();
    // The next lines make a list of their own, once the client has closed this one.
    co_await WaitForAllDialogsDone();

    PushDialog(buildLanternId);
    PushDialog(destroyShipId);
    FlushDialogs();
    co_await WaitForDialogFinishedScrolling(buildLanternId);

    playerLantern = nullptr;
    co_await TeachCard({.cardId = "lantern-building",
                        .spot = At(playerLanternPlacement),
                        .buildIconId = LanternBuildIconId,
                        .slot = 0},
                       [this](const Ref<Object>& placed) { playerLantern = placed; });
    co_await WaitForBuilt(playerLantern);

    NextDialog();
    co_await WaitForDialogFinishedScrolling(destroyShipId);

    playerTurret = nullptr;
    co_await TeachCard({.cardId = "basic-turret-building",
                        .spot = At(playerTurretPlacement),
                        .buildIconId = TurretBuildIconId,
                        .slot = 1},
                       [this](const Ref<Object>& placed) { playerTurret = placed; });

    // Slots 0 and 1 were opened by the lantern and turret lessons, so with 2 to 4 the rest of the
    // hand is opened for the attack.
    for (int slot = 2; slot < 5; ++slot) SetCardLock(player, slot, false);
    ShowPointer(playerTurret, At(playerTurret) - Vec2(5, 0));
    ShowTarget(aiShip, TargetScale::Ship);
    co_await WaitForActivation(playerTurret);

    HidePointer();
    NextDialog();
    co_await WaitForDead(aiShip);

    HideTarget(aiShip);
    PushDialog(endScreenId);
    FlushDialogs();
}

}  // namespace tarnex
