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

Sequence ShieldTutorial::AIPlaceThings() {
    const Ref<Object> lantern = PlaceEntity(AIPlayer(), "lantern-building", aiLanternPlacement);
    co_await WaitForBuilt(lantern);
    const Ref<Object> laser = PlaceEntity(AIPlayer(), "laser-building", aiTurretPlacement);
    co_await WaitForBuilt(laser);
    aiLaser = laser;
}

Sequence ShieldTutorial::AILaserShooting(Ref<Object> laser) {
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
    ShowPointerFromHand("ship-building", At(playerShipPlacement));
    ShowBuildIcon(At(playerShipPlacement), ShipBuildIconId, false);
    co_await WaitForDropped(player, "ship-building", {});

    HidePointer();
    HideBuildIcon(ShipBuildIconId);
    QueueNextCard(player, "laser-building");
    QueueNextCard(player, "basic-turret-building");
    for (const char* card : {"shield-building", "machine-gun-building", "shield-building", "laser-building"}) {
        QueueHandCard(player, card);
    }
    for (int slot = 0; slot < 5; ++slot) QueueCardLock(player, slot);
    co_await WaitForMatchStart();

    SetEarningEnergy(player, false);
    co_await WaitForCards();

    PushDialog(energyBarId);
    PushDialog(unitEnergyId);
    FlushDialogs();
    SetBlockInput(true);
    AOIDarken(true);
    aiLaser = nullptr;
    const SequenceHandle aiPlacing = StartSequence(AIPlaceThings());
    co_await WaitForDialog(energyBarId);
    co_await WaitForDialogFinishedScrolling(energyBarId);

    const int energyBarArrow = ShowArrow(ArrowPosition::CurrentEnergyBar);
    SetEarningEnergy(player, true);
    co_await Seconds(5);

    HideArrow(energyBarArrow);
    NextDialog();
    co_await WaitForDialog(unitEnergyId);
    co_await WaitForDialogFinishedScrolling(unitEnergyId);

    SetCardLock(player, 1, false);
    const int costArrow = ShowArrow(ArrowPosition::FirstCardEnergyCost);
    co_await Seconds(5);

    SetCardLock(player, 1, true);
    HideArrow(costArrow);
    NextDialog();
    co_await WaitForAllDialogsDone();

    AOIDarken(false);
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

    SetCardLock(player, 1, false);
    ShowPointerFromHand("shield-building", At(playerShieldPlacement));
    AOIDarken(true);
    ShowBuildIcon(At(playerShieldPlacement), ShieldBuildIconId, false);
    playerShield = nullptr;
    co_await WaitForDropped(player, "shield-building", [this](const Ref<Object>& placed) { playerShield = placed; });

    AOIDarken(false);
    HideBuildIcon(ShieldBuildIconId);
    SetCardLock(player, 1, true);
    Assert(playerShield);
    const Vec2 towardsLaser = (At(aiLaser) - At(playerShield)).Normalized();
    playerShield->GetComponent<AbilityManager>()->DoAimEnforcement(towardsLaser, kAimBufferDegrees);
    NextDialog();
    ShowPointer(playerShield, At(playerShield) + towardsLaser * -5);
    co_await WaitForActivation(playerShield);

    HidePointer();
    StartSequence(AILaserShooting(aiLaser));
    NextDialog();
    co_await WaitForDialogFinishedScrolling(buildLaserId);

    SetCardLock(player, 1, false);
    ShowPointerFromHand("laser-building", At(playerLaserPlacement));
    AOIDarken(true);
    ShowBuildIcon(At(playerLaserPlacement), LaserBuildIconId, false);
    playerLaser = nullptr;
    co_await WaitForDropped(player, "laser-building", [this](const Ref<Object>& placed) { playerLaser = placed; });

    AOIDarken(false);
    HideBuildIcon(LaserBuildIconId);
    SetCardLock(player, 1, true);
    ShowPointer(playerLaser, At(playerLaser) + Vec2(-5, -3));
    ShowTarget(aiLaser, TargetScale::Default);
    co_await WaitForActivation(playerLaser);

    HidePointer();
    NextDialog();
    co_await WaitForDead(aiLaser);

    PushDialog(buildLanternId);
    PushDialog(destroyShipId);
    FlushDialogs();
    co_await WaitForDialogFinishedScrolling(buildLanternId);

    SetCardLock(player, 0, false);
    ShowPointerFromHand("lantern-building", At(playerLanternPlacement));
    AOIDarken(true);
    ShowBuildIcon(At(playerLanternPlacement), LanternBuildIconId, true);
    playerLantern = nullptr;
    co_await WaitForDropped(player, "lantern-building", [this](const Ref<Object>& placed) { playerLantern = placed; });

    AOIDarken(false);
    HideBuildIcon(LanternBuildIconId);
    HidePointer();
    co_await WaitForBuilt(playerLantern);

    NextDialog();
    co_await WaitForDialogFinishedScrolling(destroyShipId);

    SetCardLock(player, 1, false);
    ShowPointerFromHand("basic-turret-building", At(playerTurretPlacement));
    AOIDarken(true);
    ShowBuildIcon(At(playerTurretPlacement), TurretBuildIconId, false);
    playerTurret = nullptr;
    co_await WaitForDropped(player, "basic-turret-building",
                            [this](const Ref<Object>& placed) { playerTurret = placed; });

    // Slot 5 was never locked; the client only warns about it.
    for (int slot = 2; slot <= 5; ++slot) SetCardLock(player, slot, false);
    HidePointer();
    AOIDarken(false);
    HideBuildIcon(TurretBuildIconId);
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
